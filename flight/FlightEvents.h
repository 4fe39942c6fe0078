#pragma once

#include "flight/FlightState.h"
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
    other,
};

// A screen opened or closed by an event, each with its own change to the sounds.
enum class ScreenChange {
    none,
    // The control particles are dropped and the sounds resume.
    leave_controls,
    // The sounds pause.
    open_exit_confirmation,
    // The sounds resume.
    close_exit_confirmation,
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
    FlightState next;
    // Fire before anything else, if this frame's fire edge is set: any gamepad press does while
    // flying, on top of the fire check after the event pass.
    bool fire_on_edge = false;
    ScreenChange change = ScreenChange::none;
    EventOutcome outcome = EventOutcome::goes_on;

    bool operator==(const EventResponse&) const = default;
};

// The event table of a flight: each event is answered from the state its turn finds.
class FlightEvents {
  public:
    // Which of the flight's events a window event is. A mapped gamepad's press counts once, by
    // its role (see InputFPS::pad_button_pressed).
    static FlightEvent classify(const SDL_Event& event);
    // The answer to an event in a state.
    static EventResponse respond(FlightState state, FlightEvent event);
};

}  // namespace quarlen
