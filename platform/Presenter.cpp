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

void Presenter::present() const {
    if (window_ != nullptr && SDL_UpdateWindowSurface(window_) != 0) {
        throw sdl_failure("cannot show the frame", "");
    }
}

}  // namespace quarlen
