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
    // The icon at a smaller side (pixels), its crosshair drawn bolder the smaller the icon, so
    // that it still shows at 16 pixels rather than averaging away into the tile.
    ImageCanvas render(int side) const;

  private:
    // The tile: space, nebula and stars, supersampled twice.
    ImageCanvas tile() const;
    // The icon at SIZE with the crosshair's lines and outline widened by the weight (1: as drawn).
    ImageCanvas render_weighted(float weight) const;

    std::uint32_t seed_;
};

}  // namespace quarlen
