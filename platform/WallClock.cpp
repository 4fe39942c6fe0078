#include "platform/WallClock.h"

#include <chrono>
#include <utility>

namespace quarlen {

namespace {
double system_seconds() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}
}  // namespace

std::function<double()>& WallClock::source() {
    static std::function<double()> current = system_seconds;
    return current;
}

double WallClock::now() {
    return source()();
}

void WallClock::set_source(std::function<double()> new_source) {
    source() = std::move(new_source);
}

void WallClock::reset_source() {
    source() = system_seconds;
}

}  // namespace quarlen
