#pragma once

#include "tools/asset_gen/ImageCanvas.h"

#include <cstdint>

namespace quarlen {

// The desktop icon, 256 × 256: a rounded tile of deep space with a faint nebula and stars, the
// energy ring glowing in its middle and the amber crosshair aimed through it. Transparent outside
// the tile's rounded corners.
class IconArt {
  public:
    static constexpr int SIZE = 256;

    explicit IconArt(std::uint32_t seed) : seed_(seed) {}

    ImageCanvas render() const;

  private:
    // The tile: space, nebula and stars, supersampled twice.
    ImageCanvas tile() const;

    std::uint32_t seed_;
};

}  // namespace quarlen
