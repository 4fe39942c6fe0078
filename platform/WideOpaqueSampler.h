#pragma once

#include <SDL.h>

#include <array>

namespace quarlen {

// Bilinear samples of a sprite, eight pixels of a row at a time, on processors with AVX2: the
// same integers the one-at-a-time samplers give where all four neighbours are opaque. A sprite
// magnified two or three times moves to a new 2 x 2 neighbourhood every pixel or two, so working
// out each neighbourhood once pays little there; sampling eight at once does.
class WideOpaqueSampler {
  public:
    // image: ARGB8888, locked for as long as the sampler is used.
    explicit WideOpaqueSampler(const SDL_Surface* image);

    // Whether this build and processor sample wide, and the image is small enough (up to 255
    // pixels a side) for positions in 32-bit lanes.
    bool usable() const { return usable_; }

    // What sample() did: `done` pixels, a multiple of eight. Pixels of the last group (bit i for
    // pixel done - 8 + i) whose neighbourhoods are neither wholly opaque nor wholly transparent
    // are not stored but left to the caller to blend, with their samples.
    struct Run {
        int done = 0;
        unsigned translucent = 0;
        std::array<Uint32, 8> translucent_samples{};
    };

    // Samples pixels 0, 1, 2 ... of a row, pixel i at fine position (x + i step_x, y + i step_y)
    // in 1/2^24 source pixels with the rounding half already added, up to `groups` groups of
    // eight: opaque samples are stored to out[i], transparent ones leave out[i] as it is. Every
    // position must read the source (whole index -1 to size - 1 on both axes). Ends with a group
    // that has translucent pixels, or before a group with a pixel whose neighbourhood is not
    // wholly inside the image.
    Run sample(Sint64 x, Sint64 y, Sint64 step_x, Sint64 step_y, int groups, Uint32* out) const;

    // For tests: sample one at a time even where wide sampling is available.
    static void set_enabled(bool enabled);

  private:
    const Uint8* pixels_;
    int pitch_;
    int w_;
    int h_;
    bool usable_;
};

}  // namespace quarlen
