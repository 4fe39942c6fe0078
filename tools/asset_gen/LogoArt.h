#pragma once

#include "tools/asset_gen/ImageCanvas.h"

#include <string>

namespace quarlen {

// The title logo, 1200 × 360 on a transparent ground: "QUARLEN" in wide-spaced bold letters with a
// chrome blue gradient, a dark outline, a blue glow and a glowing rule beneath.
class LogoArt {
  public:
    static constexpr int WIDTH = 1200;
    static constexpr int HEIGHT = 360;

    // font_path: the TrueType file the letters are cut from.
    explicit LogoArt(std::string font_path);

    // Throws GameError when the font cannot be opened or rendered.
    ImageCanvas render() const;

  private:
    // The letters' coverage, 0 … 1, in the red channel of an image of the logo's size.
    ImageCanvas letter_mask() const;

    std::string font_path_;
};

}  // namespace quarlen
