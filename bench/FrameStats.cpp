/*
 * Reduces a series of frame times to its median, 99th percentile and count, working on its own
 * sorted copy.
 */
#include "bench/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quarlen::bench {

FrameStats FrameStats::of(std::vector<double> times_ms) {
    if (times_ms.empty()) {
        throw std::invalid_argument("no frame times");
    }
    std::sort(times_ms.begin(), times_ms.end());
    const std::size_t n = times_ms.size();
    FrameStats stats;
    stats.frames = static_cast<int>(n);
    // An even count averages the two middle values.
    stats.median_ms = n % 2 == 1 ? times_ms[n / 2] : (times_ms[n / 2 - 1] + times_ms[n / 2]) / 2.0;
    // Nearest rank: the ceil(0.99 n)-th smallest value, counting from 1.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    // For 120 frames the rank is 119, the second slowest; for 50 it is the slowest.
    stats.p99_ms = times_ms[std::clamp<std::size_t>(rank, 1, n) - 1];
    return stats;
}

}  // namespace quarlen::bench
