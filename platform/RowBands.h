#pragma once

#include <functional>

namespace quarlen {

// Work over the rows of a large image split into bands, one per core up to a few, run at once on
// threads of their own: for the full-screen pictures made while the game starts, when the other
// cores have nothing to do yet. Each band's work must touch only its own rows of what it writes.
class RowBands {
  public:
    // Most bands, and threads, one call runs.
    static constexpr int MAX_BANDS = 4;

    // Runs work(first, end) over rows [0, rows) split into bands, the first on this thread and
    // the others on threads of their own (on this one too if a thread cannot start), and returns
    // once all are done. The first exception a band threw is thrown here, after every band ended.
    static void run(int rows, const std::function<void(int first, int end)>& work);

    // Bands run(rows) splits rows into on this machine.
    static int band_count(int rows);
};

}  // namespace quarlen
