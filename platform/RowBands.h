#pragma once

#include <functional>

namespace quarlen {

// Work over the rows of a large image (or any run of like items) split into bands, one per core up
// to a few, run at once on threads of their own: for what the game makes while it starts, when
// the other cores have little to do yet. Each band's work must write only its own rows.
class RowBands {
  public:
    // Most bands, and threads, one call runs.
    static constexpr int MAX_BANDS = 4;

    // Runs work(first, end) over rows [0, rows) split into bands, the first on this thread and
    // the others on threads of their own (on this one too if a thread cannot start), and returns
    // once all are done. Then the exception of the first band, in row order, that threw one is
    // thrown here.
    static void run(int rows, const std::function<void(int first, int end)>& work);

    // Bands run(rows) splits rows into on this machine.
    static int band_count(int rows);
};

}  // namespace quarlen
