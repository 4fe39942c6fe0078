#pragma once

#include "platform/ChangedRects.h"
#include "platform/Presenter.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace quarlen {

// Shows frames composed straight on a window's surface, copying only the changed rectangles to
// the window (SDL_UpdateWindowSurfaceRects): no renderer, so no vertical sync, and the frame
// clock alone paces the frames. When the window is resized the frame keeps its size and its
// pixels, and is copied to the middle of the window's new surface with black around.
class WindowSurfacePresenter final : public Presenter {
  public:
    // Frames composed on `window`'s surface. Throws GameError when the window has none.
    explicit WindowSurfacePresenter(SDL_Window* window);
    WindowSurfacePresenter(const WindowSurfacePresenter&) = delete;
    WindowSurfacePresenter& operator=(const WindowSurfacePresenter&) = delete;
    ~WindowSurfacePresenter() override;

    // The window of the process whose surface is `screen`; null when no window's is. For a host
    // that passes only the surface.
    static SDL_Window* window_of(const SDL_Surface* screen);

    SDL_Surface* frame() override { return frame_; }
    void show(const TileGrid& changed, FrameClock& clock) override;
    void note(const SDL_Event& event) override;
    const std::vector<SDL_Rect>& last_rects() const override { return rects_.rects(); }
    // The middle of the window at its current size, where the next frame is shown.
    SDL_Rect window_place() const override;

    // Whether frames are still composed on the window's own surface: until the window is resized.
    bool in_place() const { return shown_on_ == nullptr; }
    // Top-left corner of the frame on the window's surface.
    SDL_Point frame_offset() const { return offset_; }

  private:
    struct PixelsDeleter {
        void operator()(void* pixels) const noexcept { SDL_SIMDFree(pixels); }
    };

    // Whether the window's surface is still the one frames are shown on.
    bool window_surface_current() const;
    // Takes the window's new surface, fills it black and shows the whole frame next; the first
    // time, takes the frame over from the window. False when SDL still holds the surface shown on.
    bool move_to_window_surface();
    // Copies the frame's pixels where they belong to the window system, before SDL drops the
    // window's surface.
    void keep_pixels();
    // The frame, which SDL let go with the window's old surface but for the presenter's
    // reference, becomes the presenter's, with the pixels kept.
    void take_frame();
    // Copies the rectangles to show onto the window's surface, and notes where they landed.
    void place_rects();

    SDL_Window* window_;
    // The window's surface as it was when the presenter was made; the presenter's own once taken.
    SDL_Surface* frame_;
    // The frame's pixels, once taken over from the window.
    std::unique_ptr<void, PixelsDeleter> own_pixels_;
    bool frame_taken_ = false;
    // The window's surface the frame is copied to, once the window has been resized.
    SDL_Surface* shown_on_ = nullptr;
    SDL_Point offset_{0, 0};
    ChangedRects rects_;
    // What the last frame updated of the window, in window pixels.
    std::vector<SDL_Rect> window_rects_;
};

}  // namespace quarlen
