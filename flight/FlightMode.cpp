/*
 * Works out each answer afresh from the state and overlay, so it can't fall out of step with them.
 */
#include "flight/FlightMode.h"

namespace quarlen {

bool FlightMode::world_runs() const {
    return state == FlightState::flying && overlay == FlightOverlay::none;
}

bool FlightMode::steers() const {
    // On the controls screen steering responds, yet update() returns early because world_runs()
    // needs flying.
    return state == FlightState::controls || state == FlightState::flying;
}

bool FlightMode::fires() const {
    return state == FlightState::flying;
}

bool FlightMode::sounds_play() const {
    return overlay == FlightOverlay::none;
}

bool FlightMode::shows_start_screen() const {
    return state == FlightState::controls;
}

bool FlightMode::lost() const {
    return state == FlightState::game_over;
}

}  // namespace quarlen
