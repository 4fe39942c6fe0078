#pragma once

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace quarlen {

// A box of pixels by its edges, all included, for painters that test and grow boxes once per
// dot: cheaper there than SDL_Rect's corner and size. Empty while right < left.
struct PixelBox {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();

    static PixelBox of(const SDL_Rect& rect) {
        return PixelBox{rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1};
    }

    bool empty() const { return right < left || bottom < top; }
    // Whether the square around (cx, cy) with the given half side lies wholly inside.
    bool holds(int cx, int cy, int half) const {
        return cx - half >= left && cx + half <= right && cy - half >= top && cy + half <= bottom;
    }
    // Grows to take in the square around (cx, cy) with the given half side.
    void take_in(int cx, int cy, int half) {
        left = std::min(left, cx - half);
        top = std::min(top, cy - half);
        right = std::max(right, cx + half);
        bottom = std::max(bottom, cy + half);
    }
    PixelBox cut_to(const PixelBox& other) const {
        return PixelBox{std::max(left, other.left), std::max(top, other.top),
                        std::min(right, other.right), std::min(bottom, other.bottom)};
    }
    // As an SDL_Rect; only for a box that is not empty.
    SDL_Rect rect() const { return SDL_Rect{left, top, right - left + 1, bottom - top + 1}; }
};

}  // namespace quarlen
