#pragma once

#include "platform/PixelBox.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

namespace quarlen {

// Largest radius whose rows come from a table; larger circles work their rows out one by one.
constexpr int TABLED_CIRCLE_RADIUS = 4;

// Half widths of the rows of a filled circle, row dy from the centre: the pixel centres with
// dx^2 + dy^2 <= r^2 + r, as fill_circle() finds them for any radius.
using CircleHalves =
    std::array<std::array<int, TABLED_CIRCLE_RADIUS + 1>, TABLED_CIRCLE_RADIUS + 1>;

constexpr CircleHalves circle_halves() {
    CircleHalves table{};
    for (int radius = 0; radius <= TABLED_CIRCLE_RADIUS; ++radius) {
        const int limit = radius * radius + radius;
        int half = radius;
        for (int dy = 0; dy <= radius; ++dy) {
            while (half > 0 && half * half + dy * dy > limit) {
                --half;
            }
            table[static_cast<std::size_t>(radius)][static_cast<std::size_t>(dy)] = half;
        }
    }
    return table;
}

inline constexpr CircleHalves CIRCLE_HALVES = circle_halves();

// Half width of row dy of a circle of a tabled radius.
constexpr int circle_half(int radius, int dy) {
    return CIRCLE_HALVES[static_cast<std::size_t>(radius)][static_cast<std::size_t>(std::abs(dy))];
}

// The rows of a circle of a tabled radius cut to `clip`, as span(y, first_x, last_x); nothing for
// a circle wholly outside it.
template <typename Span>
void for_each_clipped_circle_row(int cx, int cy, int radius, const PixelBox& clip, Span span) {
    if (cx < clip.left - radius || cx > clip.right + radius || cy < clip.top - radius ||
        cy > clip.bottom + radius) {
        return;
    }
    const int first = std::max(cy - radius, clip.top);
    const int last = std::min(cy + radius, clip.bottom);
    for (int y = first; y <= last; ++y) {
        const int half = circle_half(radius, y - cy);
        const int x0 = std::max(cx - half, clip.left);
        const int x1 = std::min(cx + half, clip.right);
        if (x0 <= x1) {
            span(y, x0, x1);
        }
    }
}

}  // namespace quarlen
