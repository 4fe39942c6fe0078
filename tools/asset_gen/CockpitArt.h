#pragma once

#include "core/CockpitPieces.h"
#include "tools/asset_gen/GradientNoise.h"
#include "tools/asset_gen/ImageCanvas.h"

#include <vector>

namespace quarlen {

// The cockpit overlay at 1920 × 1080: window pillars, a thin top frame and a shaded metal dashboard
// whose recessed screens sit exactly under the game's read-outs (laid out for a 1080-pixel-high
// screen, 1.5 times the 720-pixel layout). The windshield stays fully transparent.
class CockpitArt {
  public:
    static constexpr int WIDTH = CockpitPieces::WIDTH;
    static constexpr int HEIGHT = CockpitPieces::HEIGHT;

    explicit CockpitArt(std::uint32_t seed);

    ImageCanvas render() const;

  private:
    // Signed distance to the opaque body (negative inside), in pixels.
    float body_distance(float x, float y) const;
    // Surface height in pixels before the stamped details, for the lighting.
    float base_height(float x, float y) const;
    std::vector<float> height_field() const;
    Rgba albedo(float x, float y, float depth_inside) const;
    void paint_screens(ImageCanvas& canvas) const;
    void paint_lights(ImageCanvas& canvas) const;

    GradientNoise noise_;
};

}  // namespace quarlen
