#pragma once

#include <vector>

namespace quarlen::bench {

// Summary of a series of frame times, milliseconds.
struct FrameStats {
    double median_ms = 0;
    // The 99th percentile by nearest rank: the smallest time at or above 99 % of the frames.
    double p99_ms = 0;
    int frames = 0;

    // Throws std::invalid_argument on an empty series.
    static FrameStats of(std::vector<double> times_ms);
};

}  // namespace quarlen::bench
