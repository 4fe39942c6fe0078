#pragma once

#include <SDL.h>

namespace quarlen {

// Shows a finished frame. The flight only knows the window's surface (a host passes nothing
// else), so the window that owns it is looked up among the process's windows; a surface that no
// window owns (tests, benchmarks) is left as it is.
class Presenter {
  public:
    static void present(SDL_Surface* screen);
};

}  // namespace quarlen
