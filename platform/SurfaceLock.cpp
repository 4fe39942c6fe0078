/*
 * Takes SDL's pixel lock only for surfaces that need it, and remembers doing so, so that
 * destruction undoes exactly that lock.
 */
#include "platform/SurfaceLock.h"

#include "platform/GameError.h"

namespace quarlen {

SurfaceLock::SurfaceLock(SDL_Surface* surface) : surface_(surface) {
    if (SDL_MUSTLOCK(surface_)) {
        if (SDL_LockSurface(surface_) != 0) {
            throw sdl_failure("cannot lock image", "");
        }
        locked_ = true;
    }
}

SurfaceLock::~SurfaceLock() {
    if (locked_) {
        SDL_UnlockSurface(surface_);
    }
}

}  // namespace quarlen
