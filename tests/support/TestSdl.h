#pragma once

#include "platform/Canvas.h"
#include "platform/Sdl.h"

#include <random>
#include <string>

namespace quarlen::test {

// A canvas over a test's surface that records nothing, for one drawing call: it converts to the
// Canvas& the call takes, and lives to the end of the statement, so a painter or layer that keeps
// its canvas needs one of its own.
class OneCallCanvas {
  public:
    explicit OneCallCanvas(SDL_Surface* surface, PixelPaths paths = {}) : canvas_(surface, paths) {}
    operator Canvas&() { return canvas_; }

  private:
    Canvas canvas_;
};

// fill(canvas(frame.get()), colour) draws on the frame, taking the pixel paths given.
inline OneCallCanvas canvas(SDL_Surface* surface, PixelPaths paths = {}) {
    return OneCallCanvas(surface, paths);
}

// Starts SDL (video, events, joystick) and SDL_ttf once per test program, on the dummy drivers.
void ensure_sdl();
// Also opens the audio output on the dummy driver: 44100 Hz, signed 16-bit, stereo, 256 samples,
// 8 mixing channels.
void ensure_audio();
// An opaque frame in the window surface's format (RGB888), filled black.
SurfacePtr make_frame(int w, int h);
// A frame of the given size whose every pixel has a random colour.
SurfacePtr noise_frame(int w, int h, std::mt19937& rng);
// The first pixel, as "x,y", where the two frames' colours differ; empty when none does.
std::string first_colour_difference(SDL_Surface* a, SDL_Surface* b);

// Whether two colours are equal in all four bytes.
inline bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// How many pixels of the two frames (of one size) differ in colour.
int differing_pixels(SDL_Surface* a, SDL_Surface* b);

}  // namespace quarlen::test
