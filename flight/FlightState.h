#pragma once

namespace quarlen {

// Where a flight stands beneath any overlay. A flight built with the controls screen starts there,
// a restarted one starts flying. A flight is ended once the frame that ended it is finished.
enum class FlightState {
    controls,
    flying,
    game_over,
    ended,
};

// A panel over the state that holds the world still and the sounds paused until the player
// answers it; closing it returns to the state beneath, which it never changes.
enum class FlightOverlay {
    none,
    // "USCIRE DAL GIOCO?": Return ends the flight, Escape goes back. Also opened when the
    // player looks away from a flight under way.
    exit_confirmation,
};

}  // namespace quarlen
