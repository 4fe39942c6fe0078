#pragma once

#include <array>
#include <cstdint>

namespace quarlen {

// Smooth gradient noise in two and three dimensions, reproducible from a seed. Values lie roughly
// in −1 … 1; the fractal sums add octaves of halving amplitude.
class GradientNoise {
  public:
    explicit GradientNoise(std::uint32_t seed);

    float noise(float x, float y) const;
    float noise(float x, float y, float z) const;
    // Sum of octaves, each at double the frequency and `gain` times the amplitude, normalised.
    float fractal(float x, float y, int octaves, float gain = 0.5f) const;
    float fractal(float x, float y, float z, int octaves, float gain = 0.5f) const;
    // Fractal of folded noise (1 − |n|): sharp crests, for dust lanes and ridges; 0 … 1.
    float ridged(float x, float y, int octaves) const;

  private:
    int hash(int x, int y) const;
    int hash(int x, int y, int z) const;

    std::array<std::uint8_t, 512> permutation_{};
};

}  // namespace quarlen
