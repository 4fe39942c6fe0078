#pragma once

namespace quarlen {

// The stand-alone game: opens the audio output and a borderless window the size of the primary
// display, runs the flights and prints the result line on standard output. Returns the process
// exit status; a fatal error is reported as one line on standard error.
int run_stand_alone();

}  // namespace quarlen
