#include "platform/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

namespace quarlen {

namespace {
// Number of intervals averaged for the measured frame rate (about half a second at 60 Hz).
constexpr std::size_t FPS_WINDOW = 30;
// Sleep whole milliseconds until this close to the deadline: SDL_Delay overshoots by a fraction
// of a millisecond, more on a busy machine.
constexpr double SPIN_MARGIN_MS = 1.5;
// Within the margin, sleep finely until this close to the deadline, then spin: a spin of the whole
// margin every frame costs a tenth of a core on screens that need next to nothing.
constexpr double FINE_SPIN_MS = 0.1;

// Sleeps about `ms` milliseconds, less than one, where the system's sleep is that fine; returns
// false where it is not (Windows' default timer rounds short sleeps up to many milliseconds).
bool sleep_finely(double ms) {
#ifdef _WIN32
    (void)ms;
    return false;
#else
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    return true;
#endif
}
}  // namespace

FrameClock::FrameClock()
    : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), previous_tick_ms_(now_ms()) {}

double FrameClock::now_ms() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / frequency_;
}

void FrameClock::tick(int fps_cap) {
    double now = now_ms();
    if (fps_cap > 0) {
        const double deadline = previous_tick_ms_ + 1000.0 / fps_cap;
        bool fine = true;
        while (now < deadline) {
            const double remaining = deadline - now;
            if (remaining > SPIN_MARGIN_MS) {
                // At least a millisecond: a zero delay only yields, and the wait would spin from
                // up to a millisecond further out than the margin.
                SDL_Delay(std::max<Uint32>(1, static_cast<Uint32>(remaining - SPIN_MARGIN_MS)));
            } else if (fine && remaining > FINE_SPIN_MS) {
                fine = sleep_finely(remaining - FINE_SPIN_MS);
            }
            now = now_ms();
        }
    }
    record(now - previous_tick_ms_);
    previous_tick_ms_ = now;
}

void FrameClock::record(double interval_ms) {
    last_interval_ms_ = interval_ms;
    recent_intervals_ms_.push_back(last_interval_ms_);
    if (recent_intervals_ms_.size() > FPS_WINDOW) {
        recent_intervals_ms_.pop_front();
    }
}

double FrameClock::get_fps() const {
    if (recent_intervals_ms_.empty()) {
        return 0.0;
    }
    const double total =
        std::accumulate(recent_intervals_ms_.begin(), recent_intervals_ms_.end(), 0.0);
    return total > 0.0 ? 1000.0 * static_cast<double>(recent_intervals_ms_.size()) / total : 0.0;
}

}  // namespace quarlen
