#pragma once

#include "flight/FlightMode.h"
#include "platform/Sdl.h"

namespace quarlen {

// The window events the flight answers to; every other event reaches only the input object.
enum class FlightEvent {
    // The main Return key pressed (the keypad Enter is another key).
    enter,
    escape,
    // Any mouse button pressed.
    mouse_button,
    // Gamepad presses by the role of the button.
    pad_a,
    pad_b,
    pad_start,
    pad_other,
    window_close,
    // The window lost the keyboard focus or was minimised: the player looks away.
    looked_away,
    other,
};

// What an event means for the flight as a whole.
enum class EventOutcome {
    goes_on,
    // The flight ends once this frame is finished; the rest of the frame still runs.
    ends,
    // The frame stops at once, and the flight asks to be flown again.
    restarts,
};

// The flight's answer to one event.
struct EventResponse {
    // The state and overlay after the event; what changes with them (the sounds, the control
    // particles) the flight works out from the change.
    FlightMode next;
    // Fire before anything else, if this frame's fire edge is set: any gamepad press does while
    // flying, on top of the fire check after the event pass.
    bool fire_on_edge = false;
    EventOutcome outcome = EventOutcome::goes_on;

    bool operator==(const EventResponse&) const = default;
};

// The event table of a flight: each event is answered from the state and overlay its turn finds.
class FlightEvents {
  public:
    // Which of the flight's events a window event is. A mapped gamepad's press counts once, by
    // its role (see InputFPS::pad_button_pressed).
    static FlightEvent classify(const SDL_Event& event);
    // The answer to an event in a state under an overlay.
    static EventResponse respond(FlightMode mode, FlightEvent event);
};

}  // namespace quarlen
