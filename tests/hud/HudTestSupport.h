#pragma once

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quarlen::test {

// SDL up, and the settings of a display of w x h.
[[nodiscard]] inline Settings use_display(int w, int h) {
    ensure_sdl();
    return make_settings(w, h);
}

// Opaque colour of a frame pixel as text, so failures print it.
inline std::string rgb_at(SDL_Surface* frame, int x, int y) {
    const SDL_Color c = read_pixel(frame, x, y);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

inline std::string rgb_text(int r, int g, int b) {
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// A frame of the given size filled with one opaque colour.
inline SurfacePtr filled_frame(int w, int h, SDL_Color color) {
    SurfacePtr frame = make_frame(w, h);
    fill(test::canvas(frame.get()), color);
    return frame;
}

// Blends text rendered with the game font onto the frame, top-left at (x, y).
inline void put_text(SDL_Surface* frame, int size, const std::string& text, SDL_Color color, int x,
                     int y) {
    SurfacePtr image = render_text(size, text, color);
    blit(image.get(), test::canvas(frame), x, y);
}

// Counts the pixels of the rectangle whose channels differ by more than tolerance between the two
// frames; the rectangle is clipped to the frames.
inline int differing_pixels(SDL_Surface* actual, SDL_Surface* expected, SDL_Rect rect,
                            int tolerance = 0) {
    int count = 0;
    for (int y = std::max(0, rect.y); y < std::min(actual->h, rect.y + rect.h); ++y) {
        for (int x = std::max(0, rect.x); x < std::min(actual->w, rect.x + rect.w); ++x) {
            const SDL_Color a = read_pixel(actual, x, y);
            const SDL_Color e = read_pixel(expected, x, y);
            if (std::abs(a.r - e.r) > tolerance || std::abs(a.g - e.g) > tolerance ||
                std::abs(a.b - e.b) > tolerance) {
                ++count;
                if (std::getenv("HUD_DEBUG") && count < 10) {
                    std::printf("%d,%d: %d %d %d vs %d %d %d\n", x, y, a.r, a.g, a.b, e.r, e.g,
                                e.b);
                }
            }
        }
    }
    return count;
}

}  // namespace quarlen::test
