#pragma once

#include "platform/TileGrid.h"

#include <SDL.h>

#include <vector>

namespace quarlen {

// Shows finished frames in the window whose surface they are drawn on. Built without a window it
// shows nothing: frames drawn on a surface of their own (tests, benchmarks) stay where they are.
class Presenter {
  public:
    Presenter() = default;
    explicit Presenter(SDL_Window* window) : window_(window) {}

    // The presenter of the process's window that owns the surface, or one that shows nothing when
    // no window does. For a host that passes only the surface: looked up once, not every frame.
    static Presenter for_surface(SDL_Surface* screen);

    // Copies the window surface to the window. Throws GameError when SDL cannot.
    void present() const;
    // Copies to the window only the tiles set in `changed`, a grid over the window surface, joined
    // into rectangles; when they come to more than MAX_RECTS rectangles, bands of tile rows that
    // hold them; the whole surface when the bands cover nearly all of it, for this presenter's
    // first frame and after show_whole_next(). Throws GameError when SDL cannot.
    void present(const TileGrid& changed);
    // The next present() shows the whole surface: the window may no longer show what it was last
    // given (it was exposed, or something else drew on the surface).
    void show_whole_next() { whole_next_ = true; }

    // What the last present(changed) copied, in surface pixels, in the order given to SDL. Kept
    // without a window too, so that a frame's changes can be checked anywhere.
    const std::vector<SDL_Rect>& last_rects() const { return last_rects_; }

    // Most rectangles handed to SDL for one frame: each costs a call into the window system, and
    // beyond this many one copy of the whole surface is cheaper.
    static constexpr std::size_t MAX_RECTS = 64;

    // The window the frames are shown in; null for none.
    SDL_Window* window() const { return window_; }

  private:
    // Joins the changed tiles into last_rects_, and notes each row's extent; false when they make
    // more than MAX_RECTS.
    bool join_runs(const TileGrid& changed);
    // Replaces last_rects_ with at most MAX_RECTS bands of tile rows that hold the changed tiles;
    // false when those cover nearly the whole surface.
    bool join_bands(const TileGrid& changed);

    SDL_Window* window_ = nullptr;
    bool whole_next_ = true;
    std::vector<SDL_Rect> last_rects_;
    // Per tile row of the frame being shown, its leftmost and rightmost changed pixel columns.
    std::vector<int> row_left_;
    std::vector<int> row_right_;
};

}  // namespace quarlen
