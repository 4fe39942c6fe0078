#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace quarlen {

// What a flight returns: either a restart request or the duration of the flight. Exactly one of
// the two is present.
struct FlightResult {
    // Set (to true) when the player asked to fly again from the game-over screen.
    std::optional<bool> restart;
    // Wall-clock seconds from the flight's construction to the end of its last frame.
    std::optional<double> duration;

    static FlightResult restart_request() { return FlightResult{true, std::nullopt}; }
    static FlightResult ended(double seconds) { return FlightResult{std::nullopt, seconds}; }

    bool asks_restart() const { return restart.value_or(false); }
    // The record as one line, e.g. {'duration': 83.5}.
    std::string to_string() const;
};

// Runs flights on the window surface until one ends without a restart request, and returns its
// result, which always holds the duration. The first flight opens on the controls screen. The
// caller must have initialised SDL (video, audio, events, joystick), SDL_ttf, opened the mixer at
// 44100 Hz, signed 16-bit, stereo with 8 channels (open_flight_audio() does all of the audio), and
// passes the window's surface. Throws quarlen::GameError when an asset cannot be loaded.
FlightResult run_travel(SDL_Surface* screen, bool mars_on);

}  // namespace quarlen
