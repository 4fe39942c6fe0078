#pragma once

#include "tools/asset_gen/GradientNoise.h"
#include "tools/asset_gen/ImageCanvas.h"

#include <cstdint>

namespace quarlen {

// The two destination planets, 512 × 512 with alpha 0 outside the disc: lit spheres with a soft
// terminator. The Moon has maria, craters and bright ray craters; Mars has rusty plains, dark
// regions, polar caps and a thin glowing atmosphere on its lit limb.
class PlanetArt {
  public:
    static constexpr int SIZE = 512;

    explicit PlanetArt(std::uint32_t seed);

    ImageCanvas render_moon() const;
    ImageCanvas render_mars() const;

  private:
    std::uint32_t seed_;
};

}  // namespace quarlen
