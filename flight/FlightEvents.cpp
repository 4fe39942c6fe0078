/*
 * Turns raw SDL events into the flight's own vocabulary and looks up the answer to each. classify
 * names the event; respond picks a table by the mode, first the ended state, then the overlay,
 * then the screen underneath. Nothing is stored or carried out here: the answer is a value holding
 * the next mode, a fire request and an outcome, which the caller applies before it passes in the
 * next event.
 */
#include "flight/FlightEvents.h"

#include "input/InputFPS.h"

namespace quarlen {

namespace {
// Auto-repeat is left out, so holding Return or Escape counts as one press.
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
    return FlightEvent::pad_other;
}

// The exit confirmation alone handles every event shown under it, the window close included.
EventResponse respond_under_exit_confirmation(FlightMode mode, FlightEvent event) {
    // Escape and pad B go back to the state underneath, which the overlay never changed.
    // Everything else, a window close too, leaves the question standing.
    switch (event) {
        case FlightEvent::enter:
        case FlightEvent::pad_a:
            // The sounds stay paused to the end.
            return {.next = mode, .outcome = EventOutcome::ends};
        case FlightEvent::escape:
        case FlightEvent::pad_b:
            return {.next = {.state = mode.state, .overlay = FlightOverlay::none}};
        default:
            return {.next = mode};
    }
}

// The controls screen, flying and game over, with nothing over them.
EventResponse respond_on_screen(FlightState state, FlightEvent event) {
    EventResponse response{.next = {.state = state}};
    // Judged by the state before the event: the pad A press that leaves the controls screen does
    // not fire, while pad start in flight both asks for fire and opens the confirmation.
    response.fire_on_edge = state == FlightState::flying && is_pad_press(event);
    if (event == FlightEvent::window_close) {
        response.outcome = EventOutcome::ends;
    }
    const bool enter_or_a = event == FlightEvent::enter || event == FlightEvent::pad_a;
    if (state == FlightState::controls) {
        if (enter_or_a || event == FlightEvent::mouse_button) {
            response.next.state = FlightState::flying;
        }
        // Returns here, so Escape, pad start and looking away open no confirmation on the controls
        // screen.
        return response;
    }
    if (state == FlightState::game_over && enter_or_a) {
        response.outcome = EventOutcome::restarts;
        return response;
    }
    // A player who looks away from a flight under way finds it waiting for an answer; the
    // game-over screen waits anyway.
    const bool looked_away_flying =
        state == FlightState::flying && event == FlightEvent::looked_away;
    if (event == FlightEvent::escape || event == FlightEvent::pad_start || looked_away_flying) {
        response.next.overlay = FlightOverlay::exit_confirmation;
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
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                          event.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
        return FlightEvent::looked_away;
    }
    if (const auto button = InputFPS::pad_button_pressed(event)) {
        return pad_event(*button);
    }
    return FlightEvent::other;
}

EventResponse FlightEvents::respond(FlightMode mode, FlightEvent event) {
    // An ended flight ignores all events and its outcome stays goes_on.
    if (mode.state == FlightState::ended) {
        return {.next = mode};
    }
    switch (mode.overlay) {
        case FlightOverlay::exit_confirmation:
            return respond_under_exit_confirmation(mode, event);
        case FlightOverlay::none:
            break;
    }
    return respond_on_screen(mode.state, event);
}

}  // namespace quarlen
