#pragma once

namespace quarlen {

// The score counters, which carry over from one travel to the next for as long as the process
// lives: nothing resets them when a travel starts, and only a crash sets them to 0.
struct TravelCounters {
    // Asteroids hit since the last crash.
    long long asteroids_destroyed = 0;
    // Sum of the scores of those hits.
    long long points = 0;
    // Score of the latest hit.
    long long score = 0;
};

// The counters now, read-only: call it between travels (on the thread that runs them).
TravelCounters travel_counters();

}  // namespace quarlen
