#pragma once

#include <SDL.h>

#include <deque>

namespace quarlen {

// Paces the frame loop. tick() waits for the next frame of the cap (0 means no cap) and records
// the interval since the previous tick, or since construction for the first one.
class FrameClock {
  public:
    FrameClock();

    void tick(int fps_cap);
    // Records one frame interval, in milliseconds, as tick() records the one it measures: tests
    // that need the same frames on every run pin the clock's measurement with it.
    void record(double interval_ms);
    // Last frame interval, in milliseconds.
    double get_time() const { return last_interval_ms_; }
    // Frames per second achieved over the recent ticks.
    double get_fps() const;

  private:
    double now_ms() const;

    double frequency_;
    double previous_tick_ms_;
    double last_interval_ms_ = 0.0;
    std::deque<double> recent_intervals_ms_;
};

}  // namespace quarlen
