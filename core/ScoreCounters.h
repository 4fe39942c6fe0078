#pragma once

namespace quarlen {

// The three counters that outlive every flight: only a crash zeroes them.
struct ScoreCounters {
    // Asteroids hit since the last crash.
    long long asteroids_destroyed = 0;
    // Sum of the scores of those hits.
    long long points = 0;
    // Score of the latest hit.
    long long score = 0;

    void clear() { *this = ScoreCounters{}; }
};

// The process-wide counters.
ScoreCounters& counters();

}  // namespace quarlen
