#pragma once

#include "platform/Draw.h"

namespace quarlen::test {

inline bool is_black(SDL_Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

inline bool same_color(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Whether two frames of equal size hold the same colours in every pixel.
inline bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (!same_color(read_pixel(a, x, y), read_pixel(b, x, y))) {
                return false;
            }
        }
    }
    return true;
}

// The smallest rectangle that holds every pixel that is not black; empty when all are black.
inline SDL_Rect lit_bounds(SDL_Surface* frame) {
    int left = frame->w;
    int top = frame->h;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < frame->h; ++y) {
        for (int x = 0; x < frame->w; ++x) {
            if (!is_black(read_pixel(frame, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace quarlen::test
