#pragma once

#include "platform/Sdl.h"

namespace quarlen {

// Keeps a surface locked while its pixels are touched, when SDL requires it (RLE images).
class SurfaceLock {
  public:
    // Throws GameError when SDL cannot lock it.
    explicit SurfaceLock(SDL_Surface* surface);
    ~SurfaceLock();
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

  private:
    SDL_Surface* surface_;
    bool locked_ = false;
};

}  // namespace quarlen
