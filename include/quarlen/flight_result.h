#pragma once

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

}  // namespace quarlen
