/*
 * Counts down to a ring and draws the waits at random.
 */
#include "flight/RingTimer.h"

#include "platform/Random.h"

namespace quarlen {

RingTimer RingTimer::first() {
    return RingTimer{.seconds_left = Random::uniform(FIRST_MIN_S, FIRST_MAX_S)};
}

bool RingTimer::run(double dt) {
    seconds_left -= dt;
    // Stays true on later calls until restart().
    return seconds_left <= 0;
}

void RingTimer::restart() {
    seconds_left = Random::uniform(NEXT_MIN_S, NEXT_MAX_S);
}

}  // namespace quarlen
