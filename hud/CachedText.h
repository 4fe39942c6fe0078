#pragma once

#include "platform/Sdl.h"

#include <string>

namespace quarlen {

// One text slot of the HUD in a fixed font size and colour. It renders again only when the text
// changes: most read-outs stay the same for many frames, and rendering costs far more than a copy.
class CachedText {
  public:
    // pixel_size: the game font's size, pixels.
    CachedText(int pixel_size, SDL_Color color);

    // The image of the text, anti-aliased with per-pixel alpha.
    SDL_Surface* image(const std::string& text);

  private:
    int pixel_size_;
    SDL_Color color_;
    std::string text_;
    SurfacePtr image_;
};

}  // namespace quarlen
