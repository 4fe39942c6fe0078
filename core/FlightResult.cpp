#include "quarlen/flight_result.h"

#include <charconv>
#include <cmath>

namespace quarlen {

namespace {
// The shortest decimal that reads back as the same double, always with a decimal point or an
// exponent, as in 83.5 or 12.0.
std::string shortest_real(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}
}  // namespace

std::string FlightResult::to_string() const {
    if (restart) {
        return std::string("{'restart': ") + (*restart ? "True" : "False") + "}";
    }
    return "{'duration': " + shortest_real(duration.value_or(0.0)) + "}";
}

}  // namespace quarlen
