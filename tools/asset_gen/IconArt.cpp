#include "tools/asset_gen/IconArt.h"

#include "tools/asset_gen/EnergyRingArt.h"
#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace quarlen {

namespace {

constexpr int WORK = IconArt::SIZE * 2;
constexpr float CENTRE = WORK / 2.0f;
constexpr float HALF_TILE = WORK * 0.47f;
constexpr float CORNER = WORK * 0.16f;
constexpr int STARS = 90;

// Amber, as the crosshair is drawn in the game.
constexpr Rgba AMBER{1.00f, 0.72f, 0.22f, 1.0f};

float gauss(float offset, float width) {
    return std::exp(-(offset * offset) / (width * width));
}

// Paints the source over the destination where the source has any opacity.
void paint_over(ImageCanvas& target, const ImageCanvas& layer) {
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const Rgba& c = layer.at(x, y);
            if (c.a > 0.0f) {
                target.blend(x, y, {c.r, c.g, c.b, 1.0f}, c.a);
            }
        }
    }
}

// The crosshair's half width at full size, in pixels of the supersampled tile.
constexpr float SIGHT_HALF_WIDTH = WORK * 0.008f;
// The thinnest a crosshair bar may come out in a small icon, in pixels of that icon.
constexpr float SMALLEST_BAR = 1.5f;

// The crosshair: four bars with a gap where the ring shows through, and a centre dot; the bars'
// and dot's widths times the weight.
float crosshair_distance(float x, float y, float weight) {
    constexpr float INNER = WORK * 0.07f;
    constexpr float OUTER = WORK * 0.21f;
    const float WIDTH = SIGHT_HALF_WIDTH * weight;
    constexpr std::array<Point, 4> DIRECTIONS{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    float distance = sd_circle(x, y, CENTRE, CENTRE, WORK * 0.012f * weight);
    for (const Point& d : DIRECTIONS) {
        const Point a{CENTRE + d.x * INNER, CENTRE + d.y * INNER};
        const Point b{CENTRE + d.x * OUTER, CENTRE + d.y * OUTER};
        distance = std::min(distance, sd_capsule(x, y, a, b, WIDTH));
    }
    return distance;
}

}  // namespace

ImageCanvas IconArt::tile() const {
    ImageCanvas canvas(WORK, WORK);
    for (int y = 0; y < WORK; ++y) {
        for (int x = 0; x < WORK; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float inside =
                coverage(sd_round_rect(px, py, CENTRE, CENTRE, HALF_TILE, HALF_TILE, CORNER));
            if (inside <= 0.0f) {
                continue;
            }
            // Deep blue at the top to near black, with a violet nebula in the upper right.
            const float depth = py / WORK;
            const float nebula =
                gauss(std::hypot(px - WORK * 0.75f, py - WORK * 0.22f), WORK * 0.3f);
            const Rgba space{0.02f + 0.30f * nebula, 0.03f + 0.06f * nebula,
                             0.14f - 0.10f * depth + 0.35f * nebula, 1.0f};
            canvas.blend(x, y, space, inside);
        }
    }
    std::mt19937 random(seed_);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < STARS; ++i) {
        const float sx = CENTRE + (unit(random) * 2.0f - 1.0f) * HALF_TILE * 0.9f;
        const float sy = CENTRE + (unit(random) * 2.0f - 1.0f) * HALF_TILE * 0.9f;
        const float brightness = 0.25f + 0.75f * unit(random) * unit(random);
        canvas.add_light(static_cast<int>(sx), static_cast<int>(sy), brightness, brightness,
                         brightness);
    }
    // A thin lit rim along the tile's edge.
    for (int y = 0; y < WORK; ++y) {
        for (int x = 0; x < WORK; ++x) {
            const float edge =
                sd_round_rect(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, CENTRE,
                              CENTRE, HALF_TILE, HALF_TILE, CORNER);
            const float rim =
                gauss(edge + 3.0f, 2.5f) * (0.9f - 0.5f * static_cast<float>(y) / WORK);
            if (rim > 0.01f) {
                canvas.blend(x, y, {0.45f, 0.65f, 1.0f, 1.0f}, rim * 0.6f);
            }
        }
    }
    return canvas.downsampled();
}

ImageCanvas IconArt::render() const {
    return render_weighted(1.0f);
}

ImageCanvas IconArt::render(int side) const {
    if (side >= SIZE) {
        return render();
    }
    // A bar's full width at this side, SIGHT_HALF_WIDTH * 2 * side / WORK, kept to SMALLEST_BAR.
    const float bar = SIGHT_HALF_WIDTH * 2.0f * static_cast<float>(side) / WORK;
    return render_weighted(std::max(1.0f, SMALLEST_BAR / bar)).shrunk(side, side);
}

ImageCanvas IconArt::render_weighted(float weight) const {
    ImageCanvas icon = tile();
    paint_over(icon, EnergyRingArt().render());
    // The crosshair, with a dark outline so that it reads over the ring's glow.
    ImageCanvas sight(WORK, WORK);
    for (int y = 0; y < WORK; ++y) {
        for (int x = 0; x < WORK; ++x) {
            const float d = crosshair_distance(static_cast<float>(x) + 0.5f,
                                               static_cast<float>(y) + 0.5f, weight);
            const float outline = coverage(d - 4.0f * weight);
            if (outline > 0.0f) {
                sight.blend(x, y, {0.0f, 0.0f, 0.0f, 1.0f}, outline * 0.7f);
                sight.blend(x, y, AMBER, coverage(d));
            }
        }
    }
    paint_over(icon, sight.downsampled());
    return icon;
}

}  // namespace quarlen
