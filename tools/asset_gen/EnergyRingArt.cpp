#include "tools/asset_gen/EnergyRingArt.h"

#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarlen {

namespace {

constexpr int WORK = EnergyRingArt::SIZE * 2;
constexpr float CENTRE = WORK / 2.0f;
constexpr float PI = 3.14159265f;
constexpr float RING = WORK * 0.30f;  // radius of the main torus

// Angle difference wrapped to −π … π.
float wrapped(float a) {
    return std::remainder(a, 2.0f * PI);
}

float gauss(float offset, float width) {
    return std::exp(-(offset * offset) / (width * width));
}

// Bright nodes on the torus: angle (radians) and strength; unevenly spaced on purpose.
constexpr std::array<std::array<float, 2>, 4> NODES{
    {{0.0f, 1.0f}, {2.2f, 0.65f}, {3.5f, 0.55f}, {4.6f, 0.75f}}};

// Arcs of the outer ring: start and end angles (radians).
constexpr std::array<std::array<float, 2>, 3> ARCS{{{0.3f, 1.9f}, {2.5f, 3.2f}, {3.9f, 5.7f}}};

float arc_mask(float angle) {
    float a = angle < 0.0f ? angle + 2.0f * PI : angle;
    float mask = 0.0f;
    for (const auto& arc : ARCS) {
        // Soft ends, a few degrees long.
        mask = std::max(mask, smoothstep(arc[0], arc[0] + 0.08f, a) *
                                  (1.0f - smoothstep(arc[1] - 0.08f, arc[1], a)));
    }
    return mask;
}

}  // namespace

ImageCanvas EnergyRingArt::render() const {
    ImageCanvas canvas(WORK, WORK);
    for (int y = 0; y < WORK; ++y) {
        for (int x = 0; x < WORK; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - CENTRE;
            const float dy = static_cast<float>(y) + 0.5f - CENTRE;
            const float r = std::hypot(dx, dy);
            const float angle = std::atan2(dy, dx);
            // The torus brightens unevenly around its length.
            const float sway =
                0.78f + 0.22f * std::cos(angle * 3.0f + 0.7f) * std::cos(angle + 1.1f);
            const float core = gauss(r - RING, 7.0f) * sway;
            const float body = gauss(r - RING, 16.0f) * 0.55f * sway;
            const float halo = gauss(r - RING, 46.0f) * 0.28f;
            // Inner dashed ring: twelve dashes.
            const float dashes = smoothstep(-0.2f, 0.3f, std::cos(angle * 12.0f));
            const float inner = gauss(r - (RING - 30.0f), 2.6f) * dashes * 0.8f;
            const float outer = gauss(r - (RING + 28.0f), 3.0f) * arc_mask(angle) * 0.75f;
            float nodes = 0.0f;
            for (const auto& node : NODES) {
                const float along = wrapped(angle - node[0]) * RING;
                nodes += node[1] * gauss(along, 16.0f) * gauss(r - RING, 16.0f);
                nodes += node[1] * 0.5f * gauss(along, 4.0f) * gauss(r - (RING + 28.0f), 10.0f);
            }
            const float energy = core + body + halo + inner + outer + nodes;
            const float alpha = std::clamp(energy, 0.0f, 1.0f);
            if (alpha <= 0.002f) {
                continue;
            }
            // Green-cyan glow, turning white where the energy is densest.
            const float hot = smoothstep(0.6f, 1.6f, energy);
            const float teal = smoothstep(0.0f, 0.5f, core + nodes + inner);
            const Rgba colour{0.10f + 0.85f * hot, 0.95f + 0.05f * hot,
                              0.55f + 0.30f * teal + 0.15f * hot, alpha};
            canvas.at(x, y) = colour;
        }
    }
    return canvas.downsampled();
}

}  // namespace quarlen
