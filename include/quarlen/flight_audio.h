#pragma once

#include "quarlen/game_error.h"

namespace quarlen {

// Opens the audio output the flights need: 44100 Hz, signed 16-bit, stereo, a 256-sample buffer,
// 8 mixing channels, and assigns the named channels. SDL must be initialised (the audio subsystem
// is started here if needed). Throws quarlen::GameError (quarlen/game_error.h) when no audio output
// can be opened.
void open_flight_audio();
// Closes what open_flight_audio() opened.
void close_flight_audio();

}  // namespace quarlen
