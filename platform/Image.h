#pragma once

#include "platform/Sdl.h"

#include <string>

namespace quarlen {

// Loads a PNG with its per-pixel alpha, as ARGB8888 with blend mode BLEND. Throws GameError naming
// the file when it is missing or unreadable.
SurfacePtr load_image(const std::string& path);
// Loads an image without alpha, converted to the given pixel format (the frame's, so copies are
// plain copies). Throws GameError naming the file.
SurfacePtr load_image_opaque(const std::string& path, Uint32 pixel_format);
// Readies SDL_image's PNG decoder, which it otherwise readies on first use without guarding
// against other threads: call it before PNGs are loaded on more than one thread. Throws GameError
// when the decoder is missing.
void ready_png_decoding();

}  // namespace quarlen
