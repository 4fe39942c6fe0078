#include "platform/ChangedRects.h"

#include <algorithm>

namespace quarlen {

const std::vector<SDL_Rect>& ChangedRects::join(const TileGrid& changed) {
    rects_.clear();
    const SDL_Rect all{0, 0, changed.width(), changed.height()};
    whole_ = whole_next_ || (!join_runs(changed) && !join_bands(changed));
    whole_next_ = false;
    if (whole_) {
        rects_.assign(1, all);
    }
    whole_ = rects_.size() == 1 && SDL_RectEquals(&rects_[0], &all) == SDL_TRUE;
    return rects_;
}

bool ChangedRects::join_runs(const TileGrid& changed) {
    // A run of one tile row that lines up with a rectangle ending on the row above extends it
    // downwards. Both lists hold indices into rects_, in order of x, as runs come.
    std::vector<std::size_t> open_above;
    std::vector<std::size_t> open_here;
    std::size_t next_above = 0;
    int row_y = -1;
    bool fits = true;
    // Each tile row's leftmost and rightmost changed pixel, for bands in case the runs are many.
    row_left_.assign(static_cast<std::size_t>(changed.rows()), changed.width());
    row_right_.assign(static_cast<std::size_t>(changed.rows()), 0);
    changed.for_each_run([&](const SDL_Rect& run) {
        const auto row = static_cast<std::size_t>(run.y / changed.tile());
        row_left_[row] = std::min(row_left_[row], run.x);
        row_right_[row] = std::max(row_right_[row], run.x + run.w);
        if (!fits) {
            return;
        }
        if (run.y != row_y) {
            open_above.swap(open_here);
            open_here.clear();
            next_above = 0;
            row_y = run.y;
        }
        while (next_above < open_above.size() && rects_[open_above[next_above]].x < run.x) {
            ++next_above;
        }
        if (next_above < open_above.size()) {
            SDL_Rect& above = rects_[open_above[next_above]];
            if (above.x == run.x && above.w == run.w && above.y + above.h == run.y) {
                above.h += run.h;
                open_here.push_back(open_above[next_above]);
                return;
            }
        }
        open_here.push_back(rects_.size());
        rects_.push_back(run);
        fits = rects_.size() <= MAX_RECTS;
    });
    return fits;
}

bool ChangedRects::join_bands(const TileGrid& changed) {
    // Too many pieces (stars and debris all over the view): bands of whole tile rows instead,
    // each from the leftmost to the rightmost changed tile of its rows, at most MAX_RECTS of them.
    const int rows = changed.rows();
    const int tile = changed.tile();
    const std::vector<int>& left = row_left_;
    const std::vector<int>& right = row_right_;
    rects_.clear();
    const int rows_per_band =
        (rows + static_cast<int>(MAX_RECTS) - 1) / static_cast<int>(MAX_RECTS);
    long long area = 0;
    for (int first = 0; first < rows; first += rows_per_band) {
        const int end = std::min(rows, first + rows_per_band);
        const auto from = left.begin() + first;
        const int band_left = *std::min_element(from, left.begin() + end);
        const int band_right = *std::max_element(right.begin() + first, right.begin() + end);
        if (band_left >= band_right) {
            continue;
        }
        const int top = first * tile;
        const int bottom = std::min(changed.height(), end * tile);
        SDL_Rect band{band_left, top, band_right - band_left, bottom - top};
        if (!rects_.empty()) {
            SDL_Rect& above = rects_.back();
            if (above.x == band.x && above.w == band.w && above.y + above.h == band.y) {
                above.h += band.h;
                area += static_cast<long long>(band.w) * band.h;
                continue;
            }
        }
        rects_.push_back(band);
        area += static_cast<long long>(band.w) * band.h;
    }
    // Nearly the whole frame: one copy of it costs less than the pieces.
    return area * 10 < static_cast<long long>(changed.width()) * changed.height() * 9;
}

}  // namespace quarlen
