/*
 * Renders a rock by building a height field and lighting it. Constructing a Rock draws its axis,
 * facets and craters from a seeded engine, then turns the distance to the outline into heights;
 * rendering only reads that state. For each covered pixel it combines the slope, a shadow march
 * and a surface colour, and the finished canvas is averaged down. The outline function is shared
 * by crater placement, the distance field and the edge coverage, so a change to it moves all
 * three.
 */
#include "tools/asset_gen/AsteroidArt.h"

#include "tools/asset_gen/GradientNoise.h"
#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace quarlen {

namespace {

// Rendered at twice the size and averaged down, for clean edges and fine detail.
constexpr int WORK = AsteroidArt::SIZE * 2;
constexpr float CENTRE = WORK / 2.0f;
constexpr float TWO_PI = 6.2831853f;

// The look of one rock.
struct RockStyle {
    Rgba colour;       // average surface colour
    Rgba streak;       // colour of the mottled patches
    float elongation;  // short axis over long axis of the body
    float lumpiness;   // strength of the outline noise
    int craters;
};

constexpr std::array<RockStyle, AsteroidArt::COUNT> STYLES{{
    {{0.50f, 0.48f, 0.46f, 1}, {0.36f, 0.35f, 0.34f, 1}, 0.86f, 0.16f, 12},
    {{0.47f, 0.40f, 0.34f, 1}, {0.56f, 0.48f, 0.39f, 1}, 0.70f, 0.20f, 9},
    {{0.33f, 0.32f, 0.31f, 1}, {0.45f, 0.43f, 0.40f, 1}, 0.92f, 0.13f, 16},
    {{0.52f, 0.47f, 0.40f, 1}, {0.40f, 0.35f, 0.30f, 1}, 0.62f, 0.24f, 7},
    {{0.40f, 0.41f, 0.43f, 1}, {0.46f, 0.37f, 0.30f, 1}, 0.82f, 0.18f, 11},
}};

// A flat chipped face: the outline is cut off at `reach` of the radius around `angle`.
struct Facet {
    // Direction the face looks towards, in radians.
    float angle;
    // Distance of the face from the centre, as a fraction of the base radius 0.39 × WORK.
    float reach;
};

struct Crater {
    float x, y;    // centre, work pixels
    float radius;  // work pixels
};

// The light comes from the upper left and a little from the front.
constexpr float LIGHT_X = -0.58f, LIGHT_Y = -0.46f, LIGHT_Z = 0.67f;

class Rock {
  public:
    // The order matters twice. Craters are placed with outline_radius, which needs the axis and
    // all facets, and the heights need the craters. Every step also draws from the same engine, so
    // adding, removing or moving a draw changes everything drawn after it for a given seed.
    Rock(const RockStyle& style, std::uint32_t seed)
        : style_(style), noise_(seed), engine_(seed), heights_(WORK * WORK, 0.0f) {
        std::uniform_real_distribution<float> angle(0.0f, TWO_PI);
        axis_angle_ = angle(engine_);
        std::uniform_real_distribution<float> reach(0.72f, 0.86f);
        // Two to four facets.
        const int facets = 2 + static_cast<int>(engine_() % 3);
        for (int i = 0; i < facets; ++i) {
            facets_.push_back({angle(engine_), reach(engine_)});
        }
        place_craters();
        build_heights();
    }

    ImageCanvas render() const {
        ImageCanvas canvas(WORK, WORK);
        const float light_norm =
            std::sqrt(LIGHT_X * LIGHT_X + LIGHT_Y * LIGHT_Y + LIGHT_Z * LIGHT_Z);
        for (int y = 0; y < WORK; ++y) {
            for (int x = 0; x < WORK; ++x) {
                const float fx = static_cast<float>(x) + 0.5f;
                const float fy = static_cast<float>(y) + 0.5f;
                const float edge = outline_distance(fx, fy);
                const float cover = coverage(edge);
                if (cover <= 0.0f) {
                    continue;
                }
                // Central differences give the slope, and (−gx, −gy, 1) normalised is the surface
                // normal. Level ground gets a lambert of about 0.67; a slope of 1 rising to the
                // right faces the light and gets about 0.89, while one falling to the right gets
                // about 0.06.
                const float gx = (height(x + 1, y) - height(x - 1, y)) * 0.5f;
                const float gy = (height(x, y + 1) - height(x, y - 1)) * 0.5f;
                const float norm = std::sqrt(gx * gx + gy * gy + 1.0f);
                const float nx = -gx / norm, ny = -gy / norm, nz = 1.0f / norm;
                const float lambert =
                    std::max(0.0f, (nx * LIGHT_X + ny * LIGHT_Y + nz * LIGHT_Z) / light_norm);
                // A faint bluish bounce from the lower right keeps the dark side readable.
                const float fill = 0.10f * std::max(0.0f, 0.5f * nx + 0.4f * ny + 0.3f * nz);
                // The shadow dims only the direct light. Ambient and fill are added regardless, so
                // a fully shadowed pixel keeps some colour.
                const float lit = lambert * shadow(x, y);
                const Rgba base = surface_colour(fx, fy);
                const float ambient = 0.07f;
                canvas.at(x, y) = {base.r * (ambient + 1.15f * lit) + fill * 0.55f,
                                   base.g * (ambient + 1.15f * lit) + fill * 0.62f,
                                   base.b * (ambient + 1.15f * lit) + fill * 0.78f, cover};
            }
        }
        return canvas.downsampled();
    }

  private:
    // Radius of the outline in the given direction, in work pixels.
    float outline_radius(float angle) const {
        const float c = std::cos(angle), s = std::sin(angle);
        const float along = std::cos(angle - axis_angle_);
        const float across = std::sin(angle - axis_angle_);
        const float b = style_.elongation;
        // Polar form of an ellipse: 1 along the long axis and `b` across it, so an elongation of
        // 0.62 makes the body 62% as wide as it is long, before lumps and facets.
        const float ellipse = b / std::sqrt(b * b * along * along + across * across);
        // Noise sampled around a circle, so the outline closes without a seam.
        const float lumps = noise_.fractal(40.0f + 0.9f * c, 40.0f + 0.9f * s, 4, 0.5f) +
                            0.08f * noise_.noise(60.0f + 7.0f * c, 60.0f + 7.0f * s);
        float radius = 0.39f * WORK * ellipse * (1.0f + style_.lumpiness * 1.8f * lumps);
        for (const Facet& facet : facets_) {
            const float facing = std::cos(angle - facet.angle);
            // A straight edge in polar form lies at its distance divided by the cosine, which
            // grows without bound towards 90 degrees and turns negative behind the centre. At the
            // limit of 0.05 the edge is already more than 14 base radii away.
            if (facing > 0.05f) {
                const float cut = 0.39f * WORK * facet.reach / facing;
                radius = smooth_union(radius, cut, 6.0f);
            }
        }
        return radius;
    }

    // Measured along the ray from the centre, not perpendicular to the outline: negative inside,
    // positive outside.
    float outline_distance(float x, float y) const {
        const float dx = x - CENTRE, dy = y - CENTRE;
        return std::hypot(dx, dy) - outline_radius(std::atan2(dy, dx));
    }

    void place_craters() {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < style_.craters; ++i) {
            const float angle = unit(engine_) * TWO_PI;
            // The square root spreads craters evenly over the area instead of crowding them at the
            // centre. The factor 0.82 keeps their centres away from the outline.
            const float reach = std::sqrt(unit(engine_)) * 0.82f;
            const float r = outline_radius(angle) * reach;
            // Mostly small craters, a few large ones.
            const float size = 10.0f + 62.0f * std::pow(unit(engine_), 2.2f);
            craters_.push_back({CENTRE + std::cos(angle) * r, CENTRE + std::sin(angle) * r, size});
        }
    }

    // Body height: a rounded swelling over the distance to the outline, so the relief follows
    // the silhouette; then lumps, roughness and craters (work pixels).
    float body_height(float x, float y, float inside) const {
        // Follows a quarter circle, steep at the outline and level at the deepest point: halfway
        // in, swell is already 0.87. The broad lumps are scaled by it and so fade out at the
        // silhouette; the fine roughness is not.
        const float t = std::min(inside / max_inside_, 1.0f);
        const float swell = std::sqrt(1.0f - (1.0f - t) * (1.0f - t));
        float h = swell * max_inside_ * 0.95f;
        h += 22.0f * noise_.fractal(x / 90.0f, y / 90.0f, 3) * swell;
        h += 2.2f * noise_.fractal(x / 9.0f + 7.0f, y / 9.0f, 3);
        for (const Crater& crater : craters_) {
            h += crater_profile(crater, x, y, swell);
        }
        return h;
    }

    // A bowl with a raised rim, squashed towards the limb as the surface turns away.
    float crater_profile(const Crater& crater, float x, float y, float swell) const {
        const float cdx = crater.x - CENTRE, cdy = crater.y - CENTRE;
        // The lower bound avoids a division by zero for a crater exactly at the centre.
        const float cd = std::max(std::hypot(cdx, cdy), 1e-3f);
        const float ux = cdx / cd, uy = cdy / cd;
        const float ox = x - crater.x, oy = y - crater.y;
        // Shrinks the crater along the line from the rock's centre, as on a sphere of radius 220
        // seen from the front. At cd = 176 the tilt is 0.6, so the crater spans 60% of its radius
        // in that direction and its full radius across it. The inner maximum guards the root
        // beyond 220, and 0.35 limits the squashing.
        const float tilt =
            std::max(0.35f, std::sqrt(std::max(0.0f, 1.0f - std::pow(cd / 220.0f, 2.0f))));
        const float radial = (ox * ux + oy * uy) / tilt;
        const float tangential = -ox * uy + oy * ux;
        const float q = std::hypot(radial, tangential) / crater.radius;
        // The rim term has decayed to almost nothing here, so stopping leaves no visible step.
        if (q > 1.8f) {
            return 0.0f;
        }
        // With radius 50 and full swell, the bowl is 19 deep at its centre and the rim stands 6.5
        // high.
        const float bowl = q < 1.0f ? -0.38f * crater.radius * (1.0f - q * q) : 0.0f;
        const float ridge = 0.13f * crater.radius * std::exp(-((q - 1.0f) * (q - 1.0f)) / 0.06f);
        return (bowl + ridge) * (0.4f + 0.6f * swell);
    }

    // Distance of every inside pixel to the outline, by a two-pass chamfer transform.
    std::vector<float> inside_distances() {
        constexpr float FAR = 1e9f;
        std::vector<float> d(WORK * WORK);
        for (int y = 0; y < WORK; ++y) {
            for (int x = 0; x < WORK; ++x) {
                const float edge =
                    outline_distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Outside pixels are the zero sources from which distances spread; inside ones
                // start at FAR and are only ever lowered.
                d[static_cast<std::size_t>(y * WORK + x)] = edge >= 0.0f ? 0.0f : FAR;
            }
        }
        auto relax = [&](int x, int y, int dx, int dy, float cost) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= WORK || ny >= WORK) {
                return;
            }
            float& here = d[static_cast<std::size_t>(y * WORK + x)];
            here = std::min(here, d[static_cast<std::size_t>(ny * WORK + nx)] + cost);
        };
        // This pass carries distances right and down, using neighbours it has already settled; the
        // next one scans backwards to carry them left and up. Both are needed, since a pixel's
        // nearest edge may lie on either side. A pixel 3 across and 2 down from a source gets 2 ×
        // 1.4142 + 1 = 3.83, against a true 3.61.
        for (int y = 0; y < WORK; ++y) {
            for (int x = 0; x < WORK; ++x) {
                relax(x, y, -1, 0, 1.0f);
                relax(x, y, 0, -1, 1.0f);
                relax(x, y, -1, -1, 1.4142f);
                relax(x, y, 1, -1, 1.4142f);
            }
        }
        for (int y = WORK - 1; y >= 0; --y) {
            for (int x = WORK - 1; x >= 0; --x) {
                relax(x, y, 1, 0, 1.0f);
                relax(x, y, 0, 1, 1.0f);
                relax(x, y, 1, 1, 1.4142f);
                relax(x, y, -1, 1, 1.4142f);
            }
        }
        return d;
    }

    void build_heights() {
        std::vector<float> inside = inside_distances();
        // Must be set before body_height runs, which divides by it.
        max_inside_ = *std::max_element(inside.begin(), inside.end());
        // Soften the creases the distance transform leaves along the rock's spine.
        ImageCanvas field(WORK, WORK);
        // The distances travel in the red channel, scaled to 0 … 1 for the blur and scaled back
        // afterwards.
        for (std::size_t i = 0; i < inside.size(); ++i) {
            field.at(static_cast<int>(i % WORK), static_cast<int>(i / WORK)) = {
                inside[i] / max_inside_, 0.0f, 0.0f, 1.0f};
        }
        const ImageCanvas smooth = field.blurred(5);
        for (int y = 0; y < WORK; ++y) {
            for (int x = 0; x < WORK; ++x) {
                const float d = smooth.at(x, y).r * max_inside_;
                heights_[static_cast<std::size_t>(y * WORK + x)] =
                    body_height(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, d);
            }
        }
    }

    // Clamping repeats the border heights, so the slope at the canvas edge and shadow steps that
    // leave the canvas stay within the array.
    float height(int x, int y) const {
        x = std::clamp(x, 0, WORK - 1);
        y = std::clamp(y, 0, WORK - 1);
        return heights_[static_cast<std::size_t>(y * WORK + x)];
    }

    // 1 in full light, falling to 0 where the surface towards the light stands higher.
    float shadow(int x, int y) const {
        const float planar = std::hypot(LIGHT_X, LIGHT_Y);
        const float step_x = LIGHT_X / planar * 1.5f;
        const float step_y = LIGHT_Y / planar * 1.5f;
        const float rise = LIGHT_Z / planar * 1.5f;
        const float start = height(x, y);
        float blocked = 0.0f;
        float px = static_cast<float>(x), py = static_cast<float>(y);
        // Walks up to 90 pixels towards the light in steps of 1.5, while the light ray climbs
        // about 1.36 per step. Ten steps out the ray is 13.6 above the start, so ground 15.6 above
        // the start blocks by 2 and leaves half the light.
        for (int i = 1; i <= 60; ++i) {
            px += step_x;
            py += step_y;
            const float over = height(static_cast<int>(px), static_cast<int>(py)) -
                               (start + rise * static_cast<float>(i));
            blocked = std::max(blocked, over);
        }
        // A soft penumbra over a few pixels of blocking height.
        return 1.0f - smoothstep(0.0f, 4.0f, blocked);
    }

    Rgba surface_colour(float x, float y) const {
        // The constant offsets here and below make each pattern read a different part of the one
        // noise field.
        const float patches =
            smoothstep(-0.1f, 0.35f, noise_.fractal(x / 70.0f + 11.0f, y / 70.0f, 4));
        const float grain = 1.0f + 0.16f * noise_.fractal(x / 3.0f, y / 3.0f + 5.0f, 2);
        float floor_dark = 1.0f;
        for (const Crater& crater : craters_) {
            const float q = std::hypot(x - crater.x, y - crater.y) / crater.radius;
            floor_dark -= 0.12f * (1.0f - smoothstep(0.3f, 0.95f, q));
        }
        // Rare bright mineral specks.
        const float speck = noise_.noise(x / 2.2f + 91.0f, y / 2.2f) > 0.55f ? 1.25f : 1.0f;
        // Each overlapping crater can darken by 0.12; the floor of 0.6 stops stacks of four or
        // more from going darker.
        const float tone = grain * std::max(floor_dark, 0.6f) * speck;
        const Rgba& a = style_.colour;
        const Rgba& b = style_.streak;
        return {(a.r + (b.r - a.r) * patches) * tone, (a.g + (b.g - a.g) * patches) * tone,
                (a.b + (b.b - a.b) * patches) * tone, 1.0f};
    }

    // A reference, so the style must outlive the rock; the entries of STYLES do.
    const RockStyle& style_;
    GradientNoise noise_;
    std::mt19937 engine_;
    float axis_angle_ = 0.0f;
    float max_inside_ = 1.0f;
    std::vector<Facet> facets_;
    std::vector<Crater> craters_;
    std::vector<float> heights_;
};

}  // namespace

AsteroidArt::AsteroidArt(std::uint32_t seed) : seed_(seed) {}

ImageCanvas AsteroidArt::render(int index) const {
    // The index is not checked. Each rock gets its own seed, so its image depends on the clip seed
    // and index alone, not on which rocks were rendered before; unsigned overflow simply wraps.
    const Rock rock(STYLES[static_cast<std::size_t>(index)],
                    seed_ + 7919u * static_cast<std::uint32_t>(index + 1));
    return rock.render();
}

}  // namespace quarlen
