/*
 * Counts the remaining distance down and derives the flown and shown distances from it.
 */
#include "flight/Odometer.h"

#include <algorithm>

namespace quarlen {

Odometer::Odometer(double starting_distance)
    : total_distance(starting_distance), distance_m(starting_distance) {}

void Odometer::step(double dt, double display_kmh, double speed) {
    distance_m = std::max(0.0, distance_m - display_kmh / KMH_PER_METRE_PER_SECOND * dt);
    distance_m = std::max(0.0, distance_m - speed);
    distance_travelled = total_distance - distance_m;
    if (distance_m > 0) {
        // With 100 m flown and 50 shown, this gives 54.
        display_travelled += (distance_travelled - display_travelled) * DISPLAY_EASING;
    } else {
        // distance_travelled now stays at total_distance, so easing toward it would stall.
        display_travelled += speed;
    }
}

}  // namespace quarlen
