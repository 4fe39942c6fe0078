#include "platform/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

namespace quarlen {

namespace {
// Number of intervals, and of deadlines, over which the frame rate is measured (half a second
// at 60 Hz).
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

void wait_for_counter(Uint64 target) {
    const double ticks_per_ms = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    bool fine = true;
    for (Uint64 now = SDL_GetPerformanceCounter(); now < target;
         now = SDL_GetPerformanceCounter()) {
        const double remaining = static_cast<double>(target - now) / ticks_per_ms;
        if (remaining > SPIN_MARGIN_MS) {
            // At least a millisecond: a zero delay only yields, and the wait would spin from
            // up to a millisecond further out than the margin.
            SDL_Delay(std::max<Uint32>(1, static_cast<Uint32>(remaining - SPIN_MARGIN_MS)));
        } else if (fine && remaining > FINE_SPIN_MS) {
            fine = sleep_finely(remaining - FINE_SPIN_MS);
        }
    }
}
}  // namespace

FrameClock::Timer FrameClock::performance_timer() {
    return Timer{[] { return SDL_GetPerformanceCounter(); }, SDL_GetPerformanceFrequency(),
                 wait_for_counter};
}

FrameClock::FrameClock(int fps_cap, Timer timer)
    : cap_(std::max(0, fps_cap)), timer_(std::move(timer)), previous_start_(timer_.now()) {}

void FrameClock::tick() {
    const Uint64 now = timer_.now();
    record(static_cast<double>(now - previous_start_) * 1000.0 /
           static_cast<double>(timer_.frequency));
    previous_start_ = now;
}

Uint64 FrameClock::deadline(std::int64_t index) const {
    const auto cap = static_cast<Uint64>(cap_);
    const auto k = static_cast<Uint64>(index);
    // Whole seconds and the frames beyond them apart, so that nothing overflows in a long run.
    return origin_ + k / cap * timer_.frequency + k % cap * timer_.frequency / cap;
}

double FrameClock::periods(Uint64 ticks) const {
    return static_cast<double>(ticks) * cap_ / static_cast<double>(timer_.frequency);
}

void FrameClock::await_deadline(double lead_ms) {
    if (cap_ == 0) {
        return;
    }
    const Uint64 ready = timer_.now();
    if (!paced_) {
        paced_ = true;
        origin_ = ready;
        note_shown(0, 0.0);
        next_ = 1;
        return;
    }
    Uint64 due = deadline(next_);
    if (ready >= due) {
        double late = periods(ready - due);
        if (late > STALL_PERIODS) {
            // The deadlines move on by the whole periods missed, in step with the old ones.
            next_ += static_cast<std::int64_t>(late);
            while (deadline(next_) > ready) {
                --next_;
            }
            due = deadline(next_);
            late = periods(ready - due);
        }
        note_shown(next_, late);
    } else {
        const auto lead = static_cast<Uint64>(std::max(0.0, lead_ms) *
                                              static_cast<double>(timer_.frequency) / 1000.0);
        if (due - ready > lead) {
            timer_.wait_until(due - lead);
        }
        note_shown(next_, 0.0);
    }
    ++next_;
}

void FrameClock::note_shown(std::int64_t deadline_index, double late) {
    recent_shown_.push_back(Shown{deadline_index, late});
    if (recent_shown_.size() > FPS_WINDOW + 1) {
        recent_shown_.pop_front();
    }
}

void FrameClock::record(double interval_ms) {
    last_interval_ms_ = interval_ms;
    recent_intervals_ms_.push_back(last_interval_ms_);
    if (recent_intervals_ms_.size() > FPS_WINDOW) {
        recent_intervals_ms_.pop_front();
    }
}

double FrameClock::get_fps() const {
    if (recent_shown_.size() >= 2) {
        // Deadlines are whole numbers of periods apart, so frames shown on time read the cap
        // exactly, not a hair below it that the counter would truncate.
        const Shown& first = recent_shown_.front();
        const Shown& last = recent_shown_.back();
        const double span =
            static_cast<double>(last.deadline - first.deadline) + (last.late - first.late);
        const auto frames = static_cast<double>(recent_shown_.size() - 1);
        return span > 0.0 ? cap_ * frames / span : cap_;
    }
    if (recent_intervals_ms_.empty()) {
        return 0.0;
    }
    const double total =
        std::accumulate(recent_intervals_ms_.begin(), recent_intervals_ms_.end(), 0.0);
    return total > 0.0 ? 1000.0 * static_cast<double>(recent_intervals_ms_.size()) / total : 0.0;
}

}  // namespace quarlen
