#pragma once

namespace quarlen {

// The cockpit's km/h readout: a target that follows the speed at once and a shown value that
// lags behind it, stepped once in every flight frame.
struct SpeedReadout {
    // What the readout shows at cruise speed outside the arrival, km/h.
    static constexpr double CRUISE_KMH = 30000;
    // What it shows at top speed, km/h.
    static constexpr double TOP_KMH = 90000;
    // Share of the gap to the target the shown value closes each frame.
    static constexpr double EASING = 0.02;

    // One frame at the speed ratio (0 cruise ... 1 top) with min_kmh, km/h, at cruise speed.
    void follow(double speed_ratio, double min_kmh);

    // Target of the readout, km/h.
    double current_kmh = CRUISE_KMH;
    // Smoothed value shown, km/h; the odometer runs on it.
    double display_kmh = CRUISE_KMH;
};

}  // namespace quarlen
