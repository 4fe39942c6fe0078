#pragma once

#include <SDL.h>

namespace quarlen {

// Bilinear samples of a sprite, eight pixels of a row at a time, on processors with AVX2: the
// same integers the one-at-a-time samplers give. A sprite magnified two or three times moves to a
// new 2 x 2 neighbourhood every pixel or two, so working out each neighbourhood once pays little
// there; sampling eight at once does.
class WideSampler {
  public:
    // Pixels sampled at once.
    static constexpr int GROUP = 8;

    // image: ARGB8888, locked for as long as the sampler is used. allowed: whether to sample
    // wide at all where this build and processor can (tests compare both ways).
    WideSampler(const SDL_Surface* image, bool allowed);

    // Whether wide sampling is allowed, this build and processor sample wide, and the image is
    // small enough (up to 255 pixels a side) for positions in 32-bit lanes.
    bool usable() const { return usable_; }

    // Where sample() puts the pixels, each indexed from the first one sampled.
    struct Outputs {
        // Opaque samples; other pixels are left as they are.
        Uint32* opaque;
        // Samples that are neither opaque nor read only transparent neighbours (some of them may
        // still round to transparent); other pixels are left as they are.
        Uint32* translucent;
        // One entry for each group of eight with pixels that went to `translucent`: the group's
        // index x 256 plus a bit for each such pixel (bit i for pixel i of the group). Room for
        // one per group.
        int* translucent_groups;
    };

    // Samples `groups` groups of eight pixels of a row, pixel i at fine position
    // (x + i step_x, y + i step_y) in 1/2^24 source pixels with the rounding half already added.
    // Every position must read four pixels inside the image: whole index 0 to size - 2 on both
    // axes. Returns the entries made in translucent_groups.
    int sample(Sint64 x, Sint64 y, Sint64 step_x, Sint64 step_y, int groups,
               const Outputs& out) const;

  private:
    const Uint8* pixels_;
    int pitch_;
    int w_;
    int h_;
    bool usable_;
};

}  // namespace quarlen
