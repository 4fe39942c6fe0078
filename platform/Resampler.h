#pragma once

#include <SDL.h>

#include <vector>

namespace quarlen {

// Filtered scaling of ARGB8888 images: bilinear when enlarging, area averaging when shrinking, on
// premultiplied colour, one axis after the other (the one that shrinks most first, so that the
// pass between stays small). Any rectangle of the scaled image can be computed on its own, pixel
// for pixel as in the whole: a planet many times the screen's size costs no more than the screen.
// Only the few rows the current output row reads are held at a time, in working rows kept
// between calls.
class Resampler {
  public:
    // Writes the part `area` (not empty, inside w x h) of `source` scaled to w x h into the
    // top-left area.w x area.h pixels of `out`. Both ARGB8888 and readable (locked where they
    // must be); `source` not empty.
    void scale_part(const SDL_Surface* source, int w, int h, const SDL_Rect& area,
                    SDL_Surface* out);

    // For each output index of a range, the source indices and weights that make it. Output o of
    // the range uses taps first[o] .. first[o + 1] - 1; indices only grow along the range.
    struct Taps {
        std::vector<int> first;
        std::vector<int> index;
        std::vector<float> weight;
    };

  private:
    void rows_first(const SDL_Surface* source, const Taps& columns, const Taps& rows, int width,
                    SDL_Surface* out);
    void columns_first(const SDL_Surface* source, const Taps& columns, const Taps& rows, int width,
                       SDL_Surface* out);

    // Premultiplied source pixels, four reals each: a row's span, or the rows outputs still read.
    std::vector<float> source_;
    // Rows resampled along one axis: those outputs still read, or the output row's.
    std::vector<float> between_;
    // One output row as four planes (red, green, blue, alpha) of `width` reals.
    std::vector<float> line_;
};

}  // namespace quarlen
