#pragma once

namespace quarlen {

// The distance to the destination and the odometer's shown value, stepped once a world step.
struct Odometer {
    // km/h in one metre per second.
    static constexpr double KMH_PER_METRE_PER_SECOND = 3.6;
    // Share of the way to the distance flown that the shown value covers each world step.
    static constexpr double DISPLAY_EASING = 0.08;

    // A flight starting starting_distance metres from its destination.
    explicit Odometer(double starting_distance);

    // One world step of dt seconds: the remaining distance falls by the readout's display_kmh
    // over dt and again by the ship's speed (world units per frame, counted as metres); once it is
    // 0 the shown value grows by the speed.
    void step(double dt, double display_kmh, double speed);

    // Distance at the start, metres.
    double total_distance;
    // Remaining distance to the destination, metres, never below 0.
    double distance_m;
    // Metres flown.
    double distance_travelled = 0.0;
    // The odometer's shown value, metres.
    double display_travelled = 0.0;
};

}  // namespace quarlen
