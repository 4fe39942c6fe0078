/*
 * Brings SDL up once per test program, on dummy drivers unless the environment names others, and
 * makes and compares frames pixel by pixel. ensure_audio builds on ensure_sdl, and each has a
 * static flag that is set after its last check. The comparisons look at red, green and blue and
 * ignore alpha.
 */
#include "tests/support/TestSdl.h"

#include "platform/Draw.h"
#include "platform/PixelRows.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quarlen::test {

void ensure_sdl() {
    static bool started = false;
    if (started) {
        return;
    }
    // Never let SDL pick the offscreen driver or a real sound card behind a test's back.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a value already in the environment, so a driver can be chosen from
    // outside.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // A failed ASSERT_EQ returns before this line, so the next call tries again.
    started = true;
}

void ensure_audio() {
    ensure_sdl();
    static bool opened = false;
    if (opened) {
        return;
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 256), 0) << Mix_GetError();
    Mix_AllocateChannels(8);
    opened = true;
}

SurfacePtr make_frame(int w, int h) {
    return create_opaque(w, h, SDL_PIXELFORMAT_RGB888);
}

SurfacePtr noise_frame(int w, int h, std::mt19937& rng) {
    SurfacePtr frame = make_frame(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // One draw per pixel, row by row: generators in equal states give equal frames.
            argb_row(frame.get(), y)[x] = rng() & 0xFFFFFF;
        }
    }
    return frame;
}

int differing_pixels(SDL_Surface* a, SDL_Surface* b) {
    int differing = 0;
    // The bounds come from a alone, so b must be at least as large.
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const SDL_Color p = read_pixel(a, x, y);
            const SDL_Color q = read_pixel(b, x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    }
    return differing;
}

std::string first_colour_difference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const SDL_Color p = read_pixel(a, x, y);
            const SDL_Color q = read_pixel(b, x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

}  // namespace quarlen::test
