#pragma once

#include "flight/FlightState.h"

namespace quarlen {

// A flight's state with the overlay over it, and what follows from the two: each question is
// answered here once, for the frame loop, the sounds and the frame.
struct FlightMode {
    FlightState state = FlightState::flying;
    FlightOverlay overlay = FlightOverlay::none;

    bool operator==(const FlightMode&) const = default;

    // The world steps: timers, recharge, odometer and motion advance.
    bool world_runs() const;
    // Steering and throttle respond (under an overlay too, though nothing moves).
    bool steers() const;
    // Shots go off, under an overlay too.
    bool fires() const;
    // The loops and the music play; an overlay holds them paused.
    bool sounds_play() const;
    // The frame shows the start screen instead of the flight.
    bool shows_start_screen() const;
    // The flight is lost: the game-over screen is drawn, under the overlay if one is shown.
    bool lost() const;
};

}  // namespace quarlen
