/*
 * Builds smooth pseudo-random fields from one shuffled byte table, filled in the constructor and
 * only read afterwards, so the samplers share no changing state. A sample finds its lattice cell,
 * hashes the cell's corners into gradient directions and blends the corners' dot products with
 * fade weights. The octave sums call that sampler again and again at rising frequency and divide
 * by the sum of the weights.
 */
#include "tools/asset_gen/GradientNoise.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace quarlen {

namespace {

// Perlin's quintic, with zero slope and curvature at 0 and 1, so neighbouring cells join without a
// visible crease. fade(0.5) is 0.5.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The eight unit-ish gradient directions of the plane.
float gradient(int hash, float x, float y) {
    // The diagonals have length √2, and so do the axis directions with their 1.41421; no direction
    // is stronger than another.
    static constexpr float GX[8] = {1, -1, 1, -1, 1.41421f, -1.41421f, 0, 0};
    static constexpr float GY[8] = {1, 1, -1, -1, 0, 0, 1.41421f, -1.41421f};
    return GX[hash & 7] * x + GY[hash & 7] * y;
}

// The twelve edge directions of a cube (four of them twice, as in classic Perlin noise).
float gradient(int hash, float x, float y, float z) {
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// Rounds down, where a plain cast would round toward zero: −0.3 gives cell −1 and fraction 0.7,
// keeping fractions in 0 … 1 for negative coordinates.
int floor_int(float v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

GradientNoise::GradientNoise(std::uint32_t seed) {
    std::array<std::uint8_t, 256> base{};
    std::iota(base.begin(), base.end(), std::uint8_t{0});
    std::mt19937 engine(seed);
    std::shuffle(base.begin(), base.end(), engine);
    // The 256 values are stored twice, so a table value plus a masked coordinate, at most 255 +
    // 255 = 510, needs no second wrap.
    for (std::size_t i = 0; i < permutation_.size(); ++i) {
        permutation_[i] = base[i & 255];
    }
}

// The mask also wraps negative coordinates (−1 becomes 255), so the pattern repeats every 256
// cells along each axis.
int GradientNoise::hash(int x, int y) const {
    return permutation_[static_cast<std::size_t>(permutation_[static_cast<std::size_t>(x & 255)] +
                                                 (y & 255))];
}

int GradientNoise::hash(int x, int y, int z) const {
    return permutation_[static_cast<std::size_t>(hash(x, y) + (z & 255))];
}

float GradientNoise::noise(float x, float y) const {
    const int xi = floor_int(x);
    const int yi = floor_int(y);
    const float xf = x - static_cast<float>(xi);
    const float yf = y - static_cast<float>(yi);
    const float u = fade(xf);
    const float v = fade(yf);
    const float n00 = gradient(hash(xi, yi), xf, yf);
    const float n10 = gradient(hash(xi + 1, yi), xf - 1, yf);
    const float n01 = gradient(hash(xi, yi + 1), xf, yf - 1);
    const float n11 = gradient(hash(xi + 1, yi + 1), xf - 1, yf - 1);
    // At a cell's centre, four diagonal gradients pointing inward each give 1, which this factor
    // turns into 0.75. On lattice points the result is 0.
    return lerp(lerp(n00, n10, u), lerp(n01, n11, u), v) * 0.75f;
}

float GradientNoise::noise(float x, float y, float z) const {
    const int xi = floor_int(x);
    const int yi = floor_int(y);
    const int zi = floor_int(z);
    const float xf = x - static_cast<float>(xi);
    const float yf = y - static_cast<float>(yi);
    const float zf = z - static_cast<float>(zi);
    const float u = fade(xf);
    const float v = fade(yf);
    const float w = fade(zf);
    auto corner = [&](int dx, int dy, int dz) {
        return gradient(hash(xi + dx, yi + dy, zi + dz), xf - static_cast<float>(dx),
                        yf - static_cast<float>(dy), zf - static_cast<float>(dz));
    };
    // x is blended first; the two digits of each name are then the corner's y and z offsets.
    const float x00 = lerp(corner(0, 0, 0), corner(1, 0, 0), u);
    const float x10 = lerp(corner(0, 1, 0), corner(1, 1, 0), u);
    const float x01 = lerp(corner(0, 0, 1), corner(1, 0, 1), u);
    const float x11 = lerp(corner(0, 1, 1), corner(1, 1, 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

// Needs at least one octave, as zero would divide 0 by 0. Three octaves at gain 0.5 are divided by
// 1.75.
float GradientNoise::fractal(float x, float y, int octaves, float gain) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // The offset keeps the octaves' lattice points from lining up.
        sum +=
            noise(x + static_cast<float>(i) * 17.3f, y - static_cast<float>(i) * 9.1f) * amplitude;
        total += amplitude;
        amplitude *= gain;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

float GradientNoise::fractal(float x, float y, float z, int octaves, float gain) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x, y + static_cast<float>(i) * 5.7f, z - static_cast<float>(i) * 3.3f) *
               amplitude;
        total += amplitude;
        amplitude *= gain;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / total;
}

float GradientNoise::ridged(float x, float y, int octaves) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Crests lie where the noise crosses zero. Squaring narrows them: noise 0 gives 1, noise
        // ±0.5 gives 0.25.
        const float folded = 1.0f - std::fabs(noise(x + static_cast<float>(i) * 31.7f, y));
        sum += folded * folded * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

}  // namespace quarlen
