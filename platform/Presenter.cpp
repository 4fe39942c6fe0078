#include "platform/Presenter.h"

namespace quarlen {

namespace {
// Window ids are small, increasing numbers; a game process opens one or two windows.
constexpr Uint32 MAX_WINDOW_ID = 64;

SDL_Window* window_owning(SDL_Surface* screen) {
    for (Uint32 id = 1; id <= MAX_WINDOW_ID; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        // A window drawn through a renderer cannot own a window surface; asking it for one
        // would take the renderer away from its owner.
        if (window == nullptr || SDL_GetRenderer(window) != nullptr) {
            continue;
        }
        if (SDL_GetWindowSurface(window) == screen) {
            return window;
        }
    }
    return nullptr;
}
}  // namespace

void Presenter::present(SDL_Surface* screen) {
    static Uint32 window_id = 0;
    SDL_Window* window = window_id != 0 ? SDL_GetWindowFromID(window_id) : nullptr;
    if (window == nullptr || SDL_GetWindowSurface(window) != screen) {
        window = window_owning(screen);
        window_id = window != nullptr ? SDL_GetWindowID(window) : 0;
    }
    if (window != nullptr) {
        SDL_UpdateWindowSurface(window);
    }
}

}  // namespace quarlen
