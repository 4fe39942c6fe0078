#pragma once

#include "platform/Sdl.h"

#include <string>

namespace quarlen {

// The start screen's picture, made from its file for one frame: opaque, in the frame's pixel
// format, covering the frame with its proportions kept (the overflow cut evenly from both sides,
// or from top and bottom), copied plainly. Pixel for pixel what converting the opaque image,
// cover_scale() and converting back give, but its conversions and its scaling run in row bands
// on several cores: it is what the first frame waits for, and at 4K it is the largest picture
// the game makes.
class BackgroundPicture {
  public:
    // Throws GameError naming the file when it cannot be loaded.
    static SurfacePtr make(const std::string& path, int width, int height, Uint32 format);
};

}  // namespace quarlen
