/*
 * Builds a TravelCounters from three fields of what counters() returns at each call.
 */
#include "quarlen/travel_counters.h"

#include "core/ScoreCounters.h"

namespace quarlen {

TravelCounters travel_counters() {
    const ScoreCounters& now = counters();
    return TravelCounters{now.asteroids_destroyed, now.points, now.score};
}

}  // namespace quarlen
