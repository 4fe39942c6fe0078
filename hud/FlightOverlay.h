#pragma once

namespace quarlen {

// A panel over a flight that holds the world still and the sounds paused until the player
// answers it; closing it returns to the state beneath, which it never changes. The frame draws
// it over everything else.
enum class FlightOverlay {
    none,
    // "USCIRE DAL GIOCO?": Return ends the flight, Escape goes back. Also opened when the
    // player looks away from a flight under way.
    exit_confirmation,
};

}  // namespace quarlen
