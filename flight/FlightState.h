#pragma once

namespace quarlen {

// Where a flight stands. A flight built with the controls screen starts there, a restarted one
// starts flying; the exit confirmation is shown over flying or over the game-over screen and
// returns to the state beneath it. A flight is ended once the frame that ended it is finished.
enum class FlightState {
    controls,
    flying,
    exit_over_flying,
    game_over,
    exit_over_game_over,
    ended,
};

}  // namespace quarlen
