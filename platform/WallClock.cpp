/*
 * Reads time through a stored callable, by default the system clock's fractional seconds since its
 * epoch; with an empty callable, now() throws std::bad_function_call.
 */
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

WallClock::WallClock() : source_(system_seconds) {}

WallClock::WallClock(std::function<double()> source) : source_(std::move(source)) {}

double WallClock::now() const {
    return source_();
}

}  // namespace quarlen
