#include "platform/Presenter.h"

#include "platform/GameError.h"

namespace quarlen {

namespace {
// Window ids are small numbers handed out in increasing order, and a game process opens one or
// two windows; the search runs once per run, so a generous bound costs nothing.
constexpr Uint32 MAX_WINDOW_ID = 1024;

// Whether asking the window for its surface leaves the window as it is.
bool has_window_surface(SDL_Window* window) {
#if SDL_VERSION_ATLEAST(2, 28, 0)
    return SDL_HasWindowSurface(window) == SDL_TRUE;
#else
    // A window drawn through a renderer of its own has no surface, and asking it for one would
    // take the renderer away from its owner. A window surface that SDL presents through a renderer
    // (framebuffer acceleration) is the exception: SDL marks that window with its texture data.
    return SDL_GetRenderer(window) == nullptr ||
           SDL_GetWindowData(window, "_SDL_WindowTextureData") != nullptr;
#endif
}
}  // namespace

Presenter Presenter::for_surface(SDL_Surface* screen) {
    for (Uint32 id = 1; id <= MAX_WINDOW_ID; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && has_window_surface(window) &&
            SDL_GetWindowSurface(window) == screen) {
            return Presenter(window);
        }
    }
    return Presenter();
}

void Presenter::present(const TileGrid& changed) {
    last_rects_.clear();
    bool too_many = false;
    if (!whole_next_) {
        // A run of one tile row that lines up with a rectangle ending on the row above extends it
        // downwards. Both lists hold indices into last_rects_, in order of x, as runs come.
        std::vector<std::size_t> open_above;
        std::vector<std::size_t> open_here;
        std::size_t next_above = 0;
        int row_y = -1;
        changed.for_each_run([&](const SDL_Rect& run) {
            if (too_many) {
                return;
            }
            if (run.y != row_y) {
                open_above.swap(open_here);
                open_here.clear();
                next_above = 0;
                row_y = run.y;
            }
            while (next_above < open_above.size() &&
                   last_rects_[open_above[next_above]].x < run.x) {
                ++next_above;
            }
            if (next_above < open_above.size()) {
                SDL_Rect& above = last_rects_[open_above[next_above]];
                if (above.x == run.x && above.w == run.w && above.y + above.h == run.y) {
                    above.h += run.h;
                    open_here.push_back(open_above[next_above]);
                    return;
                }
            }
            open_here.push_back(last_rects_.size());
            last_rects_.push_back(run);
            too_many = last_rects_.size() > MAX_RECTS;
        });
    }
    if (whole_next_ || too_many) {
        last_rects_.assign(1, SDL_Rect{0, 0, changed.width(), changed.height()});
        whole_next_ = false;
        present();
        return;
    }
    if (window_ == nullptr || last_rects_.empty()) {
        return;
    }
    if (SDL_UpdateWindowSurfaceRects(window_, last_rects_.data(),
                                     static_cast<int>(last_rects_.size())) != 0) {
        throw sdl_failure("cannot show the frame", "");
    }
}

void Presenter::present() const {
    if (window_ != nullptr && SDL_UpdateWindowSurface(window_) != 0) {
        throw sdl_failure("cannot show the frame", "");
    }
}

}  // namespace quarlen
