#pragma once

#include <SDL.h>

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

    // The window the frames are shown in; null for none.
    SDL_Window* window() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
};

}  // namespace quarlen
