#pragma once

#include "platform/AssetKey.h"
#include "platform/Sdl.h"
#include "platform/WorkQueue.h"

#include <future>

namespace quarlen {

// The start screen's picture, made from its file for one frame: opaque, in the frame's pixel
// format, covering the frame with its proportions kept (the overflow cut evenly from both sides,
// or from top and bottom), copied plainly. Pixel for pixel what converting the opaque image,
// cover_scale() and converting back give, but its conversions and its scaling run in row bands
// on several cores: it is what the first frame waits for, and at 4K it is the largest picture
// the game makes.
class BackgroundPicture {
  public:
    static constexpr const char* PATH = "images/background.png";
    // The file as decoded, kept by the asset store for the pictures made from it.
    static constexpr AssetKey<SurfacePtr> IMAGE_KEY{"background image"};

    // Decodes the file. Throws GameError naming it when it cannot be loaded.
    static SurfacePtr decode();
    // Starts decode() on `queue`'s thread, for a store that does not exist yet: decoding needs
    // neither SDL nor the display, so it can run while they start (see AssetStore::adopt).
    static std::future<SurfacePtr> decode_early(WorkQueue& queue);
    // The picture made from the decoded file for frames of width x height in `format`.
    static SurfacePtr make(SDL_Surface* image, int width, int height, Uint32 format);
};

}  // namespace quarlen
