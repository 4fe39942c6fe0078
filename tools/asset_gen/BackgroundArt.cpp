/*
 * Paints a procedural night sky in layers, with noise and star positions derived from one seed.
 * render() runs the passes in a fixed order: the nebula pass assigns every pixel, the star pass
 * adds light on top, and the planet pass mixes its dark disc over both. band() ties the first two
 * together, since the same diagonal shape weights the nebula's density and the chance that a star
 * is accepted. The drawing helpers work in pixels, while band() and nebula() take screen
 * fractions.
 */
#include "tools/asset_gen/BackgroundArt.h"

#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace quarlen {

namespace {

constexpr float ASPECT = static_cast<float>(BackgroundArt::WIDTH) / BackgroundArt::HEIGHT;

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Star colour by a temperature draw: mostly white, some blue, some yellow and orange.
Rgba star_colour(float t) {
    if (t < 0.18f) {
        return {0.70f, 0.80f, 1.00f, 1};
    }
    if (t < 0.70f) {
        return {0.95f, 0.96f, 1.00f, 1};
    }
    if (t < 0.90f) {
        return {1.00f, 0.93f, 0.78f, 1};
    }
    return {1.00f, 0.76f, 0.55f, 1};
}

// Adds a round Gaussian spot of light centred on a sub-pixel position.
void splat(ImageCanvas& canvas, float cx, float cy, float sigma, Rgba colour, float amount) {
    // Three sigmas out the Gaussian is down to exp(-4.5), about 0.011, so the square cut-off
    // hardly shows. A sigma of 0.58 gives a reach of 2 and a 5 × 5 patch.
    const int reach = static_cast<int>(std::ceil(sigma * 3.0f));
    const int x0 = static_cast<int>(cx);
    const int y0 = static_cast<int>(cy);
    for (int y = y0 - reach; y <= y0 + reach; ++y) {
        for (int x = x0 - reach; x <= x0 + reach; ++x) {
            if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) {
                continue;
            }
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float k = amount * std::exp(-(dx * dx + dy * dy) / (2.0f * sigma * sigma));
            Rgba& p = canvas.at(x, y);
            p.r += colour.r * k;
            p.g += colour.g * k;
            p.b += colour.b * k;
        }
    }
}

// Four thin diffraction spikes around a bright star.
void spikes(ImageCanvas& canvas, float cx, float cy, float length, Rgba colour, float amount) {
    for (int i = -static_cast<int>(length); i <= static_cast<int>(length); ++i) {
        const float fall = amount * std::exp(-std::fabs(static_cast<float>(i)) / (length * 0.3f));
        for (int across = -1; across <= 1; ++across) {
            const float k = fall * (across == 0 ? 1.0f : 0.25f);
            const int hx = static_cast<int>(cx) + i, hy = static_cast<int>(cy) + across;
            const int vx = static_cast<int>(cx) + across, vy = static_cast<int>(cy) + i;
            // One step draws the horizontal and the vertical arm together by swapping the roles of
            // i and across. Around the centre both land on the same pixels, which therefore
            // receive light twice.
            for (auto [x, y] : {std::pair{hx, hy}, std::pair{vx, vy}}) {
                if (x >= 0 && y >= 0 && x < canvas.width() && y < canvas.height()) {
                    Rgba& p = canvas.at(x, y);
                    p.r += colour.r * k;
                    p.g += colour.g * k;
                    p.b += colour.b * k;
                }
            }
        }
    }
}

// The dark planet in the lower left: centre and radius in pixels.
constexpr float PLANET_X = -380.0f;
// With this centre and radius, the limb enters at the left border near y = 783 and leaves through
// the bottom border near x = 468.
constexpr float PLANET_Y = 1900.0f;
constexpr float PLANET_R = 1180.0f;

}  // namespace

BackgroundArt::BackgroundArt(std::uint32_t seed) : seed_(seed), noise_(seed) {}

float BackgroundArt::band(float u, float v) const {
    // A diagonal band from the lower left to the upper right, wandering a little.
    const float wobble = 0.10f * noise_.fractal(u * 3.0f, 3.5f, 3);
    // Without the wobble the centre line runs from v = 0.80 at the left border to 0.18 at the
    // right. A point 0.28 off the line still gets exp(-1), about 0.37.
    const float line_v = 0.80f - 0.62f * u + wobble;
    const float offset = (v - line_v) / 0.28f;
    return std::exp(-offset * offset);
}

Rgba BackgroundArt::nebula(float u, float v) const {
    const float x = u * ASPECT * 2.2f;
    const float y = v * 2.2f;
    // Domain warping gives the filaments their swirl.
    const float qx = noise_.fractal(x + 1.7f, y + 9.2f, 4);
    const float qy = noise_.fractal(x + 8.3f, y + 2.8f, 4);
    const float n = noise_.fractal(x + 2.2f * qx, y + 2.2f * qy, 6);
    const float lanes = smoothstep(0.62f, 0.92f, noise_.ridged(x * 1.6f + 4.0f, y * 1.6f, 5));
    // Lanes remove up to 75 % of the density and don't cut it to nothing by themselves. The floor
    // of zero matters for the pow() below, which yields NaN for a negative base with a fractional
    // exponent.
    const float density =
        std::max(0.0f, smoothstep(-0.25f, 0.55f, n) * band(u, v) * (1.0f - 0.75f * lanes));
    const float hue = 0.5f + 0.5f * noise_.fractal(x * 0.7f + 20.0f, y * 0.7f, 3);
    const Rgba purple{0.40f, 0.10f, 0.55f, 1};
    const Rgba blue{0.08f, 0.25f, 0.72f, 1};
    const Rgba teal{0.10f, 0.50f, 0.70f, 1};
    Rgba colour = mix(blue, purple, smoothstep(0.3f, 0.7f, hue));
    colour = mix(colour, teal, smoothstep(0.72f, 0.9f, hue) * 0.6f);
    // Dense cores glow pink-white.
    const float core = smoothstep(0.45f, 0.9f, density);
    colour = mix(colour, Rgba{0.95f, 0.60f, 0.90f, 1}, core * 0.55f);
    const float intensity = 1.05f * std::pow(density, 1.3f);
    // A wide soft glow under the filaments, so the nebula reads as one cloud.
    const float haze =
        0.16f * band(u, v) * smoothstep(-0.5f, 0.5f, noise_.fractal(x * 0.5f, y * 0.5f + 30.0f, 3));
    return {colour.r * intensity + 0.30f * haze, colour.g * intensity + 0.20f * haze,
            colour.b * intensity + 0.60f * haze, density};
}

void BackgroundArt::paint_nebula(ImageCanvas& canvas) const {
    // Computed at half resolution: the nebula is smooth, and this quarters the noise work.
    constexpr int HW = WIDTH / 2, HH = HEIGHT / 2;
    ImageCanvas half(HW, HH);
    for (int y = 0; y < HH; ++y) {
        for (int x = 0; x < HW; ++x) {
            half.at(x, y) =
                nebula((static_cast<float>(x) + 0.5f) / HW, (static_cast<float>(y) + 0.5f) / HH);
        }
    }
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // Pixel centres map as (x + 0.5) / 2 - 0.5, which is (x - 0.5) / 2: x = 3 gives 1.25,
            // a quarter of the way from half-size column 1 to 2. The upper clamp keeps ix at HW -
            // 2 or below, so that the ix + 1 lookup stays inside the half-size canvas.
            const float fx = std::clamp((static_cast<float>(x) - 0.5f) / 2.0f, 0.0f, HW - 1.001f);
            const float fy = std::clamp((static_cast<float>(y) - 0.5f) / 2.0f, 0.0f, HH - 1.001f);
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            auto lerp_at = [&](int dx, int dy) { return half.at(ix + dx, iy + dy); };
            const Rgba top = mix(lerp_at(0, 0), lerp_at(1, 0), tx);
            const Rgba bottom = mix(lerp_at(0, 1), lerp_at(1, 1), tx);
            const Rgba n = mix(top, bottom, ty);
            const float v = static_cast<float>(y) / HEIGHT;
            // Deep space: near black with a faint blue lift towards the top.
            Rgba& p = canvas.at(x, y);
            // Assigns instead of adding, so this pass has to come before the others or it would
            // wipe them out.
            p = {0.008f + n.r, 0.010f + 0.006f * (1.0f - v) + n.g,
                 0.028f + 0.012f * (1.0f - v) + n.b, 1.0f};
        }
    }
}

void BackgroundArt::paint_stars(ImageCanvas& canvas) const {
    // All star draws come from this one engine in sequence; adding, removing or reordering a draw
    // changes the stars after it.
    std::mt19937 engine(seed_ + 5u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int placed = 0;
    // Rejection sampling: a candidate passes with a chance of 0.35 far from the band, up to 1 on
    // its centre line. Rejected ones don't count, so exactly 6500 stars are placed, and the 0.35
    // floor keeps the loop from stalling.
    while (placed < 6500) {
        const float u = unit(engine), v = unit(engine);
        // More stars crowd into the nebula's band, as along a galactic plane.
        if (unit(engine) > 0.35f + 0.65f * band(u, v)) {
            continue;
        }
        ++placed;
        // The sixth power makes bright stars rare: a draw of 0.5 gives 0.094 and a draw of 0.9
        // gives 0.56.
        const float brightness = 0.08f + 0.9f * std::pow(unit(engine), 6.0f);
        splat(canvas, u * WIDTH, v * HEIGHT, 0.55f + 0.35f * brightness, star_colour(unit(engine)),
              brightness * 1.6f);
    }
    for (int i = 0; i < 16; ++i) {
        const float x = unit(engine) * WIDTH, y = unit(engine) * HEIGHT;
        const Rgba colour = star_colour(unit(engine));
        const float strength = 0.5f + 0.5f * unit(engine);
        splat(canvas, x, y, 1.0f, {1, 1, 1, 1}, 1.6f * strength);
        splat(canvas, x, y, 3.5f, colour, 0.30f * strength);
        splat(canvas, x, y, 12.0f, colour, 0.06f * strength);
        spikes(canvas, x, y, 18.0f + 30.0f * strength, colour, 0.35f * strength);
    }
}

void BackgroundArt::paint_planet(ImageCanvas& canvas) const {
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - PLANET_X;
            const float dy = static_cast<float>(y) + 0.5f - PLANET_Y;
            const float r = std::hypot(dx, dy);
            const float edge = r - PLANET_R;
            if (edge > 90.0f) {
                continue;
            }
            // Lit from the upper right: a thin crescent of day and a blue rim of atmosphere.
            const float facing = std::clamp((dx * 0.55f - dy * 0.83f) / r, 0.0f, 1.0f);
            Rgba& p = canvas.at(x, y);
            // Falls off on either side of the limb, so the rim light lies over both disc and sky;
            // facing is zero on the unlit side.
            const float glow = std::exp(-std::fabs(edge) / 22.0f) * std::pow(facing, 2.0f);
            if (edge < 0.0f) {
                const float depth = -edge;
                const float day = std::exp(-depth / 26.0f) * std::pow(facing, 3.0f);
                const float cloud = 0.5f + 0.5f * noise_.fractal(static_cast<float>(x) / 90.0f,
                                                                 static_cast<float>(y) / 30.0f, 4);
                const Rgba surface{0.010f + 0.30f * day * cloud, 0.012f + 0.42f * day * cloud,
                                   0.020f + 0.55f * day * cloud, 1};
                const float inside = coverage(edge);
                // Hides the nebula and stars behind the disc. The glow has to be added after this,
                // or the surface would cover it too.
                p = mix(p, surface, inside);
            }
            p.r += 0.10f * glow;
            p.g += 0.32f * glow;
            p.b += 0.75f * glow;
        }
    }
}

ImageCanvas BackgroundArt::render() const {
    ImageCanvas canvas(WIDTH, HEIGHT);
    paint_nebula(canvas);
    paint_stars(canvas);
    paint_planet(canvas);
    return canvas;
}

}  // namespace quarlen
