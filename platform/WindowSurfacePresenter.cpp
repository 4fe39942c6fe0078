#include "platform/WindowSurfacePresenter.h"

#include "platform/GameError.h"

#include <cstring>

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

bool same_window(const SDL_Event& event, SDL_Window* window) {
    return event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window);
}
}  // namespace

SDL_Window* WindowSurfacePresenter::window_of(const SDL_Surface* screen) {
    for (Uint32 id = 1; id <= MAX_WINDOW_ID; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && has_window_surface(window) &&
            SDL_GetWindowSurface(window) == screen) {
            return window;
        }
    }
    return nullptr;
}

WindowSurfacePresenter::WindowSurfacePresenter(SDL_Window* window)
    : window_(window), frame_(SDL_GetWindowSurface(window)) {
    if (frame_ == nullptr) {
        throw sdl_failure("cannot get the window surface", "");
    }
}

WindowSurfacePresenter::~WindowSurfacePresenter() {
    if (frame_taken_) {
        SDL_FreeSurface(frame_);
    }
}

void WindowSurfacePresenter::show(const TileGrid& changed, FrameClock& clock) {
    if (!window_surface_current()) {
        move_to_window_surface();
    }
    rects_.join(changed);
    place_rects();
    clock.await_deadline();
    if (window_rects_.empty()) {
        return;
    }
    const auto count = static_cast<int>(window_rects_.size());
    if (SDL_UpdateWindowSurfaceRects(window_, window_rects_.data(), count) == 0) {
        return;
    }
    // SDL may have dropped the surface without a change of size (a switch to or from full
    // screen): then the frame goes on, on the window's new surface.
    const GameError failure = sdl_failure("cannot show the frame", "");
    if (!move_to_window_surface()) {
        throw failure;
    }
    rects_.join(changed);
    place_rects();
    if (SDL_UpdateWindowSurface(window_) != 0) {
        throw sdl_failure("cannot show the frame", "");
    }
}

void WindowSurfacePresenter::note(const SDL_Event& event) {
    if (same_window(event, window_) && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        // The window system lost what the window showed: all of it is shown again.
        rects_.whole_next();
    }
}

SDL_Rect WindowSurfacePresenter::window_place() const {
    // The window's size rather than the offset last shown at: after a resize the pointer already
    // moves over the new window, where the next frame is shown.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return SDL_Rect{(width - frame_->w) / 2, (height - frame_->h) / 2, frame_->w, frame_->h};
}

bool WindowSurfacePresenter::window_surface_current() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const SDL_Surface* shown = in_place() ? frame_ : shown_on_;
    return shown->w == width && shown->h == height;
}

bool WindowSurfacePresenter::move_to_window_surface() {
    const bool first_move = in_place();
    SDL_Surface* const was = first_move ? frame_ : shown_on_;
    if (first_move) {
        keep_pixels();
    }
    // A reference of the presenter's own keeps the old surface from being freed, and its address
    // from being taken by the new one, while SDL is asked for the window's surface.
    ++was->refcount;
    SDL_Surface* const now = SDL_GetWindowSurface(window_);
    if (now == was) {
        --was->refcount;
        own_pixels_.reset();
        return false;
    }
    if (first_move) {
        // The flights hold the frame for the rest of the run: the reference stays.
        take_frame();
    } else {
        SDL_FreeSurface(was);
    }
    shown_on_ = now;
    if (shown_on_ == nullptr) {
        throw sdl_failure("cannot get the window surface", "");
    }
    offset_ = SDL_Point{(shown_on_->w - frame_->w) / 2, (shown_on_->h - frame_->h) / 2};
    if (SDL_FillRect(shown_on_, nullptr, SDL_MapRGB(shown_on_->format, 0, 0, 0)) != 0) {
        throw sdl_failure("cannot clear the window", "");
    }
    rects_.whole_next();
    return true;
}

void WindowSurfacePresenter::keep_pixels() {
    // The old surface's pixels may be the window system's buffer, which SDL releases only when
    // asked for the new surface: they still hold the last frame here.
    if ((frame_->flags & SDL_PREALLOC) == 0) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(frame_->pitch) * frame_->h;
    own_pixels_.reset(SDL_SIMDAlloc(bytes));
    if (!own_pixels_) {
        throw GameError("cannot keep the frame: out of memory");
    }
    const std::size_t row_bytes =
        static_cast<std::size_t>(frame_->w) * frame_->format->BytesPerPixel;
    auto* to = static_cast<Uint8*>(own_pixels_.get());
    const auto* from = static_cast<const Uint8*>(frame_->pixels);
    for (int y = 0; y < frame_->h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * frame_->pitch;
        std::memcpy(to + row, from + row, row_bytes);
    }
}

void WindowSurfacePresenter::take_frame() {
    if (own_pixels_) {
        frame_->pixels = own_pixels_.get();
    }
    frame_taken_ = true;
    SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
}

void WindowSurfacePresenter::place_rects() {
    window_rects_.clear();
    if (in_place()) {
        window_rects_ = rects_.rects();
        return;
    }
    for (const SDL_Rect& rect : rects_.rects()) {
        SDL_Rect from = rect;
        SDL_Rect to{rect.x + offset_.x, rect.y + offset_.y, rect.w, rect.h};
        if (SDL_BlitSurface(frame_, &from, shown_on_, &to) != 0) {
            throw sdl_failure("cannot show the frame", "");
        }
        // The blit cut `to` to the window's surface.
        if (to.w > 0 && to.h > 0) {
            window_rects_.push_back(to);
        }
    }
    if (rects_.whole()) {
        // With the black around it.
        window_rects_.assign(1, SDL_Rect{0, 0, shown_on_->w, shown_on_->h});
    }
}

}  // namespace quarlen
