#pragma once

#include "tools/asset_gen/GradientNoise.h"
#include "tools/asset_gen/ImageCanvas.h"

#include <cstdint>

namespace quarlen {

// The start screen's opaque 1920 × 1080 backdrop: deep space crossed by a blue and purple nebula
// with dark dust lanes, thousands of stars, a few glowing ones, and the limb of a dark planet in
// the lower left corner.
class BackgroundArt {
  public:
    static constexpr int WIDTH = 1920;
    static constexpr int HEIGHT = 1080;

    explicit BackgroundArt(std::uint32_t seed);

    ImageCanvas render() const;

  private:
    // Nebula density 0 … 1 at a point given in screen fractions, and its colour.
    Rgba nebula(float u, float v) const;
    // The share of the sky, 0 … 1, inside the nebula's band (stars crowd there).
    float band(float u, float v) const;
    void paint_nebula(ImageCanvas& canvas) const;
    void paint_stars(ImageCanvas& canvas) const;
    void paint_planet(ImageCanvas& canvas) const;

    std::uint32_t seed_;
    GradientNoise noise_;
};

}  // namespace quarlen
