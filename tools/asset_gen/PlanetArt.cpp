#include "tools/asset_gen/PlanetArt.h"

#include "tools/asset_gen/Sdf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace quarlen {

namespace {

constexpr float CENTRE = PlanetArt::SIZE / 2.0f;
// Disc radius in pixels; the margin leaves room for the Martian atmosphere.
constexpr float DISC = PlanetArt::SIZE * 0.44f;

struct Vec3 {
    float x, y, z;
};

Vec3 normalised(Vec3 v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Sunlight from the left and slightly above and in front: a broad crescent of night on the right.
const Vec3 SUN = normalised({-0.78f, -0.22f, 0.58f});

// The north pole leans this far towards the viewer, so a polar cap shows (radians).
constexpr float LEAN = 0.42f;

// Turns a view-space normal into the planet's own frame: an axial tilt in the picture, the lean
// of the pole towards the viewer and a spin about the axis.
Vec3 to_planet(Vec3 n, float tilt, float spin) {
    const float ct = std::cos(tilt), st = std::sin(tilt);
    const Vec3 tilted{n.x * ct - n.y * st, n.x * st + n.y * ct, n.z};
    const float cl = std::cos(LEAN), sl = std::sin(LEAN);
    const Vec3 leaned{tilted.x, tilted.y * cl - tilted.z * sl, tilted.y * sl + tilted.z * cl};
    const float cs = std::cos(spin), ss = std::sin(spin);
    return {leaned.x * cs + leaned.z * ss, leaned.y, -leaned.x * ss + leaned.z * cs};
}

struct Crater {
    Vec3 centre;   // unit vector on the sphere
    float radius;  // angular radius, radians
    bool rays;     // a young crater with a bright ejecta halo
};

std::vector<Crater> scatter_craters(std::mt19937& engine, int count, float smallest, float largest,
                                    int with_rays) {
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Crater> craters;
    for (int i = 0; i < count; ++i) {
        const Vec3 c = normalised({gauss(engine), gauss(engine), gauss(engine)});
        const float size = smallest + (largest - smallest) * std::pow(unit(engine), 4.0f);
        craters.push_back({c, size, i < with_rays});
    }
    return craters;
}

// Height of the crater field at a surface point: bowls with raised rims.
float crater_height(const std::vector<Crater>& craters, Vec3 p) {
    float h = 0.0f;
    for (const Crater& c : craters) {
        const float cosine = dot(p, c.centre);
        if (cosine < std::cos(c.radius * 1.8f)) {
            continue;
        }
        const float q = std::acos(std::min(cosine, 1.0f)) / c.radius;
        const float bowl = q < 1.0f ? -0.4f * (1.0f - q * q) : 0.0f;
        const float rim = 0.16f * std::exp(-((q - 1.0f) * (q - 1.0f)) / 0.05f);
        h += (bowl + rim) * c.radius;
    }
    return h;
}

// Bright ejecta around the young craters, fading out to a few radii.
float ray_brightness(const std::vector<Crater>& craters, const GradientNoise& noise, Vec3 p) {
    float b = 0.0f;
    for (const Crater& c : craters) {
        if (!c.rays) {
            continue;
        }
        const float q = std::acos(std::clamp(dot(p, c.centre), -1.0f, 1.0f)) / c.radius;
        if (q > 6.0f) {
            continue;
        }
        const float streaks = 0.5f + 0.5f * noise.noise(p.x * 60.0f, p.y * 60.0f, p.z * 60.0f);
        b += 0.35f * std::exp(-q / 1.8f) * (0.4f + 0.6f * streaks) * smoothstep(0.8f, 1.2f, q);
    }
    return b;
}

// Shared sphere renderer: albedo and bump height per surface point, lit by the sun.
struct SphereLook {
    std::function<Rgba(Vec3)> albedo;
    std::function<float(Vec3)> bump;  // height in units of the radius
    float tilt;
    float spin;
    float night_glow;  // faint light on the dark side (earthshine)
};

ImageCanvas render_sphere(const SphereLook& look) {
    constexpr int N = PlanetArt::SIZE;
    std::vector<float> heights(static_cast<std::size_t>(N) * N, 0.0f);
    std::vector<Vec3> points(static_cast<std::size_t>(N) * N, Vec3{0, 0, 0});
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - CENTRE) / DISC;
            const float v = (static_cast<float>(y) + 0.5f - CENTRE) / DISC;
            const float r2 = u * u + v * v;
            if (r2 >= 1.04f) {
                continue;
            }
            const float w = std::sqrt(std::max(0.0f, 1.0f - r2));
            const Vec3 p = to_planet(normalised({u, v, std::max(w, 0.02f)}), look.tilt, look.spin);
            const std::size_t i = static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x);
            points[i] = p;
            heights[i] = look.bump(p) * DISC;
        }
    }
    ImageCanvas canvas(N, N);
    auto height = [&](int x, int y) {
        return heights[static_cast<std::size_t>(std::clamp(y, 0, N - 1)) * N +
                       static_cast<std::size_t>(std::clamp(x, 0, N - 1))];
    };
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - CENTRE) / DISC;
            const float v = (static_cast<float>(y) + 0.5f - CENTRE) / DISC;
            const float r = std::sqrt(u * u + v * v);
            const float cover = coverage((r - 1.0f) * DISC);
            if (cover <= 0.0f) {
                continue;
            }
            const float w = std::sqrt(std::max(0.0f, 1.0f - r * r));
            const float gx = (height(x + 1, y) - height(x - 1, y)) * 0.5f;
            const float gy = (height(x, y + 1) - height(x, y - 1)) * 0.5f;
            // Relief fades towards the limb, where the surface is seen edge-on.
            const Vec3 n = normalised({u - gx * w, v - gy * w, w});
            const float lambert = std::max(0.0f, dot(n, SUN));
            // A soft terminator: the light wraps a little past the sphere's shadow line.
            const float sphere_light = smoothstep(-0.08f, 0.25f, dot(Vec3{u, v, w}, SUN));
            const float light = std::pow(lambert, 0.85f) * sphere_light;
            const Rgba a =
                look.albedo(points[static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)]);
            const float glow = look.night_glow;
            canvas.at(x, y) = {a.r * (light * 1.05f + glow), a.g * (light * 1.05f + glow),
                               a.b * (light * 1.05f + glow * 1.3f), cover};
        }
    }
    return canvas;
}

}  // namespace

PlanetArt::PlanetArt(std::uint32_t seed) : seed_(seed) {}

ImageCanvas PlanetArt::render_moon() const {
    const GradientNoise noise(seed_);
    std::mt19937 engine(seed_);
    const std::vector<Crater> craters = scatter_craters(engine, 300, 0.008f, 0.11f, 3);
    SphereLook look;
    look.tilt = 0.1f;
    look.spin = 0.4f;
    look.night_glow = 0.025f;
    look.bump = [&](Vec3 p) {
        return 0.45f * crater_height(craters, p) +
               0.003f * noise.fractal(p.x * 30, p.y * 30, p.z * 30, 3);
    };
    look.albedo = [&](Vec3 p) {
        const float large = noise.fractal(p.x * 1.2f + 3.0f, p.y * 1.2f, p.z * 1.2f, 5);
        const float mare = smoothstep(-0.04f, 0.10f, large);
        const float fine = 1.0f + 0.10f * noise.fractal(p.x * 14, p.y * 14, p.z * 14, 4);
        const float rays = ray_brightness(craters, noise, p);
        const float highland = 0.70f, sea = 0.36f;
        const float grey = (highland + (sea - highland) * mare) * fine + rays;
        return Rgba{grey * 1.01f, grey, grey * 0.97f, 1.0f};
    };
    return render_sphere(look);
}

ImageCanvas PlanetArt::render_mars() const {
    const GradientNoise noise(seed_ + 101u);
    std::mt19937 engine(seed_ + 101u);
    const std::vector<Crater> craters = scatter_craters(engine, 90, 0.01f, 0.08f, 0);
    SphereLook look;
    look.tilt = -0.35f;
    look.spin = 1.3f;
    look.night_glow = 0.012f;
    look.bump = [&](Vec3 p) {
        return 0.6f * crater_height(craters, p) +
               0.006f * noise.fractal(p.x * 8, p.y * 8, p.z * 8, 4);
    };
    look.albedo = [&](Vec3 p) {
        const float regions = noise.fractal(p.x * 2.2f, p.y * 2.2f + 7.0f, p.z * 2.2f, 6);
        const float dark = smoothstep(0.06f, 0.22f, regions);
        const float dust = smoothstep(-0.05f, -0.25f, regions);
        const float fine = 1.0f + 0.12f * noise.fractal(p.x * 16, p.y * 16, p.z * 16, 3);
        Rgba c{0.76f, 0.40f, 0.22f, 1.0f};
        c = {c.r + (0.38f - c.r) * dark, c.g + (0.22f - c.g) * dark, c.b + (0.15f - c.b) * dark, 1};
        c = {c.r + (0.88f - c.r) * dust * 0.6f, c.g + (0.60f - c.g) * dust * 0.6f,
             c.b + (0.40f - c.b) * dust * 0.6f, 1};
        // Polar caps: the northern one larger, both with ragged edges.
        const float edge = 0.03f * noise.fractal(p.x * 9, p.y * 9, p.z * 9, 3);
        const float cap = std::max(smoothstep(0.935f, 0.955f, -p.y + edge),
                                   smoothstep(0.96f, 0.975f, p.y + edge));
        c = {c.r * fine, c.g * fine, c.b * fine, 1};
        return Rgba{c.r + (0.95f - c.r) * cap, c.g + (0.93f - c.g) * cap, c.b + (0.90f - c.b) * cap,
                    1.0f};
    };
    ImageCanvas canvas = render_sphere(look);
    // The thin atmosphere: a haze inside the lit limb and a faint glow just outside it.
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - CENTRE) / DISC;
            const float v = (static_cast<float>(y) + 0.5f - CENTRE) / DISC;
            const float r = std::sqrt(u * u + v * v);
            const float facing = smoothstep(-0.35f, 0.6f, (u * SUN.x + v * SUN.y) / r);
            if (r < 1.0f) {
                const float w = std::sqrt(1.0f - r * r);
                const float haze = 0.35f * std::pow(1.0f - w, 3.0f) * facing;
                canvas.add_light(x, y, haze * 1.0f, haze * 0.62f, haze * 0.48f);
            }
            const float outside = (r - 1.0f) * DISC;
            if (outside > -1.5f && outside < 28.0f) {
                const float glow = 0.55f * std::exp(-std::max(outside, 0.0f) / 5.5f) * facing;
                canvas.add_light(x, y, glow * 1.0f, glow * 0.66f, glow * 0.50f);
            }
        }
    }
    return canvas;
}

}  // namespace quarlen
