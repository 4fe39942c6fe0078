#pragma once

#include "hud/FlightOverlay.h"

namespace quarlen {

// Where a flight stands beneath any overlay. A flight built with the controls screen starts there,
// a restarted one starts flying. A flight is ended once the frame that ended it is finished.
enum class FlightState {
    controls,
    flying,
    game_over,
    ended,
};

}  // namespace quarlen
