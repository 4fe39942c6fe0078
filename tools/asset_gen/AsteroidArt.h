#pragma once

#include "tools/asset_gen/ImageCanvas.h"

#include <cstdint>

namespace quarlen {

// Five distinct rocks, 256 × 256 with alpha 0 outside: a lumpy outline, a cratered height field
// lit from the upper left with cast shadows, and grey to brown tones that differ per rock.
class AsteroidArt {
  public:
    static constexpr int SIZE = 256;
    static constexpr int COUNT = 5;

    explicit AsteroidArt(std::uint32_t seed);

    // The rock with the given index, 0 … COUNT − 1.
    ImageCanvas render(int index) const;

  private:
    std::uint32_t seed_;
};

}  // namespace quarlen
