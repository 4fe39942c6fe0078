#pragma once

#include "quarlen/flight_result.h"

#include <SDL.h>

namespace quarlen {

// Runs flights on the window surface until one ends without a restart request, and returns its
// result, which always holds the duration. The first flight opens on the controls screen. The
// caller must have initialised SDL (video, audio, events, joystick), SDL_ttf, opened the mixer at
// 44100 Hz, signed 16-bit, stereo with 8 channels (open_flight_audio() does all of the audio), and
// passes the window's surface. A resize of the window during the run is followed: the flights go
// on at their size, in the middle of the window with black around; as after any resize, ask SDL
// for the window's surface again afterwards. Throws quarlen::GameError when an asset cannot be
// loaded.
FlightResult run_travel(SDL_Surface* screen, bool mars_on);

}  // namespace quarlen
