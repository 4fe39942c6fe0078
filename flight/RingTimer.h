#pragma once

namespace quarlen {

// Seconds of world steps until the next energy ring shows up. It runs only while no ring is out.
struct RingTimer {
    // The first ring of a flight comes after FIRST_MIN_S ... FIRST_MAX_S seconds.
    static constexpr double FIRST_MIN_S = 30.0;
    static constexpr double FIRST_MAX_S = 45.0;
    // A ring picked up is followed by the next after NEXT_MIN_S ... NEXT_MAX_S seconds.
    static constexpr double NEXT_MIN_S = 20.0;
    static constexpr double NEXT_MAX_S = 35.0;

    // The timer of a new flight, drawn at random.
    static RingTimer first();

    // dt seconds of world steps with no ring out; whether a ring is due now.
    bool run(double dt);
    // A ring was picked up: the next one is drawn at random.
    void restart();

    // Seconds left; 0 or less once a ring is due.
    double seconds_left = FIRST_MAX_S;
};

}  // namespace quarlen
