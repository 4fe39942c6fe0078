#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>

namespace quarlen {

// Paces the frame loop on absolute deadlines, 1/cap s apart, and measures it. A frame starts with
// tick(), which records the interval since the previous frame started (since construction for the
// first, so that a flight's first frame includes its loading); the presenter calls
// await_deadline() once the frame is composed, just before it shows it.
class FrameClock {
  public:
    // The counter the clock reads and how it waits for a moment of it: SDL's performance counter
    // and real sleeps in the game; a test moves a counter of its own.
    struct Timer {
        std::function<Uint64()> now;
        // Counts a second.
        Uint64 frequency = 1;
        // Returns once now() has reached the count given.
        std::function<void(Uint64)> wait_until;
    };
    static Timer performance_timer();

    // fps_cap: frames a second at most; 0 lifts the cap (tests, the benchmark), and nothing waits.
    explicit FrameClock(int fps_cap = 0, Timer timer = performance_timer());

    // Starts a frame: records the interval since the previous start.
    void tick();
    // Waits until lead_ms before the frame's deadline, at once when that has passed, and notes how
    // late the frame was ready. The first frame shown waits for nothing and sets the deadlines.
    // A presenter whose display waits for its vertical blank leads by one refresh, so the two
    // waits never add up. After a stall of more than STALL_PERIODS the deadlines skip the frames
    // missed rather than rush to catch up.
    void await_deadline(double lead_ms = 0.0);
    // Records one frame interval, in milliseconds, as tick() records the one it measures: tests
    // that need the same frames on every run pin the clock's measurement with it.
    void record(double interval_ms);
    // Last frame interval, in milliseconds.
    double get_time() const { return last_interval_ms_; }
    // Frames a second lately achieved: with a cap, the frames shown over the deadlines they took,
    // so that frames shown on time read exactly the cap; without one, over the recent intervals.
    double get_fps() const;
    // The cap, frames a second; 0 for none.
    int cap() const { return cap_; }

    // Lateness, in frame periods, past which a frame counts as a stall.
    static constexpr double STALL_PERIODS = 2.0;

  private:
    // A frame handed to the presenter: the index of its deadline, and how late it was ready, in
    // frame periods (0 when it waited for its deadline).
    struct Shown {
        std::int64_t deadline;
        double late;
    };

    // Counter value of deadline `index`: exact multiples of the period from the first frame's,
    // so that deadlines average exactly 1/cap s whatever the counter's frequency.
    Uint64 deadline(std::int64_t index) const;
    double periods(Uint64 ticks) const;
    void note_shown(std::int64_t deadline_index, double late);

    int cap_;
    Timer timer_;
    Uint64 previous_start_;
    double last_interval_ms_ = 0.0;
    std::deque<double> recent_intervals_ms_;
    // Counter value of deadline 0, the moment the first frame was shown; set once one was.
    Uint64 origin_ = 0;
    bool paced_ = false;
    // Index of the next frame's deadline.
    std::int64_t next_ = 0;
    std::deque<Shown> recent_shown_;
};

}  // namespace quarlen
