#include "platform/FrameClock.h"

#include <numeric>

namespace quarlen {

namespace {
// Number of intervals averaged for the measured frame rate (about half a second at 60 Hz).
constexpr std::size_t FPS_WINDOW = 30;
// Sleep until this close to the deadline, then spin: SDL_Delay overshoots by a fraction of a ms.
constexpr double SPIN_MARGIN_MS = 1.5;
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
        while (now < deadline) {
            const double remaining = deadline - now;
            if (remaining > SPIN_MARGIN_MS) {
                SDL_Delay(static_cast<Uint32>(remaining - SPIN_MARGIN_MS));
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
