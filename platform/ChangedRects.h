#pragma once

#include "platform/TileGrid.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace quarlen {

// What of a frame to show: the tiles a frame changed, joined into few rectangles; when they come
// to more than MAX_RECTS rectangles, bands of tile rows that hold them; the whole frame when the
// bands cover nearly all of it, for the first frame and after whole_next().
class ChangedRects {
  public:
    // Most rectangles handed on for one frame: each costs a call into the window system or the
    // graphics driver, and beyond this many one copy of the whole frame is cheaper.
    static constexpr std::size_t MAX_RECTS = 64;

    // The rectangles of `changed`, a grid over the frame, in frame pixels.
    const std::vector<SDL_Rect>& join(const TileGrid& changed);
    // The next join() gives the whole frame: what shows it may no longer hold what it was given.
    void whole_next() { whole_next_ = true; }
    // What the last join() gave.
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Whether the last join() gave the whole frame.
    bool whole() const { return whole_; }

  private:
    // Joins the changed tiles into rects_, and notes each row's extent; false when they make
    // more than MAX_RECTS.
    bool join_runs(const TileGrid& changed);
    // Replaces rects_ with at most MAX_RECTS bands of tile rows that hold the changed tiles;
    // false when those cover nearly the whole frame.
    bool join_bands(const TileGrid& changed);

    bool whole_next_ = true;
    bool whole_ = false;
    std::vector<SDL_Rect> rects_;
    // Per tile row of the frame being joined, its leftmost and rightmost changed pixel columns.
    std::vector<int> row_left_;
    std::vector<int> row_right_;
};

}  // namespace quarlen
