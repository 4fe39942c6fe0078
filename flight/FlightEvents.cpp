/*
 * Decides what a window event means to a flight without touching the flight itself. An SDL event
 * is first classified as one of a few flight events, then looked up against the current state. The
 * answer carries the next state, a screen change, an outcome and whether to fire, and the caller
 * has to apply them. Neither step keeps any state, so the same state and event give the same
 * answer.
 */
#include "flight/FlightEvents.h"

#include "input/InputFPS.h"

namespace quarlen {

namespace {
// Auto-repeat is filtered out: holding Escape would otherwise open and close the exit confirmation
// over and over.
bool is_key_press(const SDL_Event& event, SDL_Keycode key) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == key;
}

bool is_pad_press(FlightEvent event) {
    return event == FlightEvent::pad_a || event == FlightEvent::pad_b ||
           event == FlightEvent::pad_start || event == FlightEvent::pad_other;
}

FlightEvent pad_event(PadButton button) {
    switch (button) {
        case PadButton::a:
            return FlightEvent::pad_a;
        case PadButton::b:
            return FlightEvent::pad_b;
        case PadButton::start:
            return FlightEvent::pad_start;
        case PadButton::other:
            return FlightEvent::pad_other;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new button is not handled.
    return FlightEvent::pad_other;
}

// The exit confirmation alone handles every event shown under it, the window close included.
EventResponse respond_under_exit_confirmation(FlightState state, FlightEvent event) {
    // The state name remembers which screen lies beneath, so declining goes back to the right one
    // without a separate field.
    const FlightState beneath =
        state == FlightState::exit_over_game_over ? FlightState::game_over : FlightState::flying;
    switch (event) {
        case FlightEvent::enter:
        case FlightEvent::pad_a:
            // The sounds stay paused to the end.
            return {.next = state, .outcome = EventOutcome::ends};
        case FlightEvent::escape:
        case FlightEvent::pad_b:
            return {.next = beneath, .change = ScreenChange::close_exit_confirmation};
        default:
            return {.next = state};
    }
}

// The controls screen, flying and game over.
EventResponse respond_on_screen(FlightState state, FlightEvent event) {
    EventResponse response{.next = state};
    // Taken from the state before the event, so Start pressed while flying both asks for a shot
    // and opens the exit confirmation.
    response.fire_on_edge = state == FlightState::flying && is_pad_press(event);
    if (event == FlightEvent::window_close) {
        response.outcome = EventOutcome::ends;
    }
    const bool enter_or_a = event == FlightEvent::enter || event == FlightEvent::pad_a;
    // Returns before the Escape and Start check, so neither opens an exit confirmation from the
    // controls screen.
    if (state == FlightState::controls) {
        if (enter_or_a || event == FlightEvent::mouse_button) {
            response.next = FlightState::flying;
            response.change = ScreenChange::leave_controls;
        }
        return response;
    }
    // Must return here with the state unchanged: the caller abandons the frame on a restart, and a
    // new flight takes over.
    if (state == FlightState::game_over && enter_or_a) {
        response.outcome = EventOutcome::restarts;
        return response;
    }
    if (event == FlightEvent::escape || event == FlightEvent::pad_start) {
        response.next = state == FlightState::game_over ? FlightState::exit_over_game_over
                                                        : FlightState::exit_over_flying;
        response.change = ScreenChange::open_exit_confirmation;
    }
    return response;
}
}  // namespace

FlightEvent FlightEvents::classify(const SDL_Event& event) {
    if (is_key_press(event, SDLK_RETURN)) {
        return FlightEvent::enter;
    }
    if (is_key_press(event, SDLK_ESCAPE)) {
        return FlightEvent::escape;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        return FlightEvent::mouse_button;
    }
    if (event.type == SDL_QUIT) {
        return FlightEvent::window_close;
    }
    // Asked last, and an empty result means the event is no gamepad press; it then becomes other,
    // which changes no state.
    if (const auto button = InputFPS::pad_button_pressed(event)) {
        return pad_event(*button);
    }
    return FlightEvent::other;
}

EventResponse FlightEvents::respond(FlightState state, FlightEvent event) {
    switch (state) {
        case FlightState::exit_over_flying:
        case FlightState::exit_over_game_over:
            return respond_under_exit_confirmation(state, event);
        case FlightState::controls:
        case FlightState::flying:
        case FlightState::game_over:
            return respond_on_screen(state, event);
        // An ended flight ignores events: the state stays and the outcome is goes_on.
        case FlightState::ended:
            break;
    }
    return {.next = state};
}

}  // namespace quarlen
