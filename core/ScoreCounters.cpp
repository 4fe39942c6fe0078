/*
 * Holds a single set of score totals, built on the first call and shared by every caller through a
 * reference.
 */
#include "core/ScoreCounters.h"

namespace quarlen {

ScoreCounters& counters() {
    static ScoreCounters process_counters;
    return process_counters;
}

}  // namespace quarlen
