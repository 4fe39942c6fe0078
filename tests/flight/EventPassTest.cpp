/*
 * Checks how a flight answers window, keyboard, mouse and gamepad events, first as plain values
 * and then through real frames. The first half compares FlightEvents::respond with a table of
 * expected responses, one row per pair of mode and event, and FlightEvents::classify with
 * hand-built SDL events. The second half queues events, calls run_frame on a flight from the
 * fixture and reads back its state, overlay, result and sounds, with FlightSeam setting the
 * starting mode and reaching inner parts. The queue and the mixer's paused state are shared by the
 * whole process, so several tests resume the sounds before they return.
 */
#include "tests/flight/FlightFixture.h"

#include "flight/FlightEvents.h"
#include "platform/Draw.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <string>

namespace quarlen {
namespace {
// The overlay becomes a prefix: game_over under the exit confirmation gives "exit_over_game_over".
// The result is also used in the names of parameterised tests, so it must differ between modes and
// hold just letters, digits and underscores.
std::string mode_name(FlightMode mode) {
    std::string name = "?";
    switch (mode.state) {
        case FlightState::controls:
            name = "controls";
            break;
        case FlightState::flying:
            name = "flying";
            break;
        case FlightState::game_over:
            name = "game_over";
            break;
        case FlightState::ended:
            name = "ended";
            break;
    }
    return mode.overlay == FlightOverlay::exit_confirmation ? "exit_over_" + name : name;
}

// The switch has no default, so a compiler can warn when an enumerator has no name here. The text
// also ends up in test names, where the fallback "?" would not be accepted.
std::string event_name(FlightEvent event) {
    switch (event) {
        case FlightEvent::enter:
            return "enter";
        case FlightEvent::escape:
            return "escape";
        case FlightEvent::mouse_button:
            return "mouse_button";
        case FlightEvent::pad_a:
            return "pad_a";
        case FlightEvent::pad_b:
            return "pad_b";
        case FlightEvent::pad_start:
            return "pad_start";
        case FlightEvent::pad_other:
            return "pad_other";
        case FlightEvent::window_close:
            return "window_close";
        case FlightEvent::looked_away:
            return "looked_away";
        case FlightEvent::other:
            return "other";
    }
    return "?";
}

}  // namespace

// Found by the test framework beside the type.
void PrintTo(const EventResponse& r, std::ostream* out) {
    *out << "{next " << mode_name(r.next) << (r.fire_on_edge ? ", fire on edge" : "")
         << ", outcome " << static_cast<int>(r.outcome) << "}";
}

namespace test {
namespace {

using S = FlightState;
using E = FlightEvent;
// The overlay is left at its default in the modes that name just a state. That default must differ
// from exit_confirmation, or FLYING and EXIT_OVER_FLYING would be equal and the count test would
// find two rows for one pair.
constexpr FlightMode CONTROLS{.state = S::controls};
constexpr FlightMode FLYING{.state = S::flying};
constexpr FlightMode GAME_OVER{.state = S::game_over};
constexpr FlightMode EXIT_OVER_FLYING{.state = S::flying,
                                      .overlay = FlightOverlay::exit_confirmation};
constexpr FlightMode EXIT_OVER_GAME_OVER{.state = S::game_over,
                                         .overlay = FlightOverlay::exit_confirmation};
// Kept out of MODES, because an ended flight has one answer to whatever arrives;
// AnEndedFlightAnswersNoEvent covers it without ten more rows.
constexpr FlightMode ENDED{.state = S::ended};
// Every mode a flight can be in, and every event it tells apart.
constexpr FlightMode MODES[] = {CONTROLS, FLYING, GAME_OVER, EXIT_OVER_FLYING, EXIT_OVER_GAME_OVER};
// MODES and EVENTS are written out by hand and the count test walks just these two arrays. A new
// enumerator has to be added here before that test can ask for its rows.
constexpr FlightEvent EVENTS[] = {E::enter,       E::escape,    E::mouse_button, E::pad_a,
                                  E::pad_b,       E::pad_start, E::pad_other,    E::window_close,
                                  E::looked_away, E::other};

constexpr EventResponse stays(FlightMode mode) {
    return {.next = mode};
}
// The response keeps the mode it was given and reports the end through the outcome. Moving the
// state on to ended happens later in the frame: a close while flying gives next FLYING here, yet
// the flight is in S::ended after run_frame.
constexpr EventResponse ends(FlightMode mode) {
    return {.next = mode, .outcome = EventOutcome::ends};
}
// Builds the same value as stays; the two names let a row say whether the mode is meant to change.
constexpr EventResponse goes_to(FlightMode mode) {
    return {.next = mode};
}
// Any gamepad press while flying fires first when the frame's fire edge is set.
constexpr EventResponse fires(EventResponse response) {
    // The parameter is a copy, so the flag is added to whatever the row already says:
    // fires(goes_to(EXIT_OVER_FLYING)) both opens the confirmation and asks for the shot.
    response.fire_on_edge = true;
    return response;
}
// The next mode is still game over, since a restart is a request handed to the caller in the
// frame's result and not a move of this flight back to flying.
constexpr EventResponse RESTART{.next = GAME_OVER, .outcome = EventOutcome::restarts};

// One row of the table. The pair of mode and event is its key and also forms the test's name, so
// it may appear once only.
struct EventCase {
    FlightMode mode;
    FlightEvent event;
    EventResponse expected;
};

// Every mode against every event.
const EventCase EVENT_CASES[] = {
    // Controls screen: only Enter, a mouse button or pad A leave it; a close ends the flight.
    {CONTROLS, E::enter, goes_to(FLYING)},
    {CONTROLS, E::escape, stays(CONTROLS)},
    {CONTROLS, E::mouse_button, goes_to(FLYING)},
    {CONTROLS, E::pad_a, goes_to(FLYING)},
    {CONTROLS, E::pad_b, stays(CONTROLS)},
    {CONTROLS, E::pad_start, stays(CONTROLS)},
    {CONTROLS, E::pad_other, stays(CONTROLS)},
    {CONTROLS, E::window_close, ends(CONTROLS)},
    {CONTROLS, E::looked_away, stays(CONTROLS)},
    {CONTROLS, E::other, stays(CONTROLS)},

    // Flying: pads fire on the edge; Escape, START or looking away open the exit confirmation.
    {FLYING, E::enter, stays(FLYING)},
    {FLYING, E::escape, goes_to(EXIT_OVER_FLYING)},
    {FLYING, E::mouse_button, stays(FLYING)},
    {FLYING, E::pad_a, fires(stays(FLYING))},
    {FLYING, E::pad_b, fires(stays(FLYING))},
    {FLYING, E::pad_start, fires(goes_to(EXIT_OVER_FLYING))},
    {FLYING, E::pad_other, fires(stays(FLYING))},
    {FLYING, E::window_close, ends(FLYING)},
    {FLYING, E::looked_away, goes_to(EXIT_OVER_FLYING)},
    {FLYING, E::other, stays(FLYING)},

    // Game over: Enter or pad A restart at once; the screen waits when the player looks away.
    {GAME_OVER, E::enter, RESTART},
    {GAME_OVER, E::escape, goes_to(EXIT_OVER_GAME_OVER)},
    {GAME_OVER, E::mouse_button, stays(GAME_OVER)},
    {GAME_OVER, E::pad_a, RESTART},
    {GAME_OVER, E::pad_b, stays(GAME_OVER)},
    {GAME_OVER, E::pad_start, goes_to(EXIT_OVER_GAME_OVER)},
    {GAME_OVER, E::pad_other, stays(GAME_OVER)},
    {GAME_OVER, E::window_close, ends(GAME_OVER)},
    {GAME_OVER, E::looked_away, stays(GAME_OVER)},
    {GAME_OVER, E::other, stays(GAME_OVER)},

    // The exit confirmation alone answers: Enter or pad A end, Escape or pad B close it.
    {EXIT_OVER_FLYING, E::enter, ends(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::escape, goes_to(FLYING)},
    {EXIT_OVER_FLYING, E::mouse_button, stays(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::pad_a, ends(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::pad_b, goes_to(FLYING)},
    {EXIT_OVER_FLYING, E::pad_start, stays(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::pad_other, stays(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::window_close, stays(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::looked_away, stays(EXIT_OVER_FLYING)},
    {EXIT_OVER_FLYING, E::other, stays(EXIT_OVER_FLYING)},

    {EXIT_OVER_GAME_OVER, E::enter, ends(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::escape, goes_to(GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::mouse_button, stays(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::pad_a, ends(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::pad_b, goes_to(GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::pad_start, stays(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::pad_other, stays(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::window_close, stays(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::looked_away, stays(EXIT_OVER_GAME_OVER)},
    {EXIT_OVER_GAME_OVER, E::other, stays(EXIT_OVER_GAME_OVER)},
};

// The table above leaves out no mode and no event: a new one must bring its rows.
TEST(EventTable, EveryModeMeetsEveryEventInTheTable) {
    // Five modes times ten events ask for 50 rows.
    for (const FlightMode mode : MODES) {
        for (const FlightEvent event : EVENTS) {
            // The count must be exactly one: 0 means a pair was forgotten, 2 means a duplicate
            // row, which could also contradict the first.
            const auto rows = std::count_if(
                std::begin(EVENT_CASES), std::end(EVENT_CASES),
                [&](const EventCase& c) { return c.mode == mode && c.event == event; });
            EXPECT_EQ(rows, 1) << mode_name(mode) << " x " << event_name(event);
        }
    }
}

class EventTableTest : public ::testing::TestWithParam<EventCase> {};

// Each row runs as a test of its own and compares the whole response: next mode, fire flag and
// outcome. On a mismatch PrintTo above spells both out.
TEST_P(EventTableTest, EventMovesTheFlightAsItsStateSays) {
    const EventCase& c = GetParam();
    EXPECT_EQ(FlightEvents::respond(c.mode, c.event), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AllStatesAndEvents, EventTableTest, ::testing::ValuesIn(EVENT_CASES),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             // Joins the two names, so the row for START while flying is called
                             // "flying_pad_start". The test framework needs these names to be
                             // unique within the suite.
                             return mode_name(info.param.mode) + "_" + event_name(info.param.event);
                         });

// The expected value has the default outcome, so a second close or Enter after the end must not
// report the end again.
TEST(EventTable, AnEndedFlightAnswersNoEvent) {
    for (const FlightEvent event : EVENTS) {
        EXPECT_EQ(FlightEvents::respond(ENDED, event), stays(ENDED)) << event_name(event);
    }
}

SDL_Event key_press(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    return event;
}

SDL_Event of_type(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Window events share one SDL type; what happened to the window is in window.event, so classify
// has to look at both.
SDL_Event window_event(Uint8 what) {
    SDL_Event event = of_type(SDL_WINDOWEVENT);
    event.window.event = what;
    return event;
}

// This is SDL's plain joystick event, which carries a bare button number and no button name. The
// cases below fix the meaning of the numbers: 0 is A, 1 is B, 7 is START, and 3 stands for a
// button with no role.
SDL_Event raw_pad_press(Uint8 button) {
    SDL_Event event = of_type(SDL_JOYBUTTONDOWN);
    event.jbutton.button = button;
    event.jbutton.state = SDL_PRESSED;
    return event;
}

// The button is set even though the left and right cases expect the same answer; that sameness is
// what they check.
SDL_Event mouse_press(Uint8 button) {
    SDL_Event event = of_type(SDL_MOUSEBUTTONDOWN);
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    return event;
}

// Near misses sit beside the events that count: a repeating Return, keypad Enter and a button
// release are all `other`. Losing focus and being minimised share looked_away, while their
// opposites, focus gained and restored, are `other`, so coming back triggers nothing.
TEST(EventTable, WindowEventsAreToldApartByKeyButtonAndRole) {
    ensure_sdl();
    const struct {
        const char* what;
        SDL_Event event;
        FlightEvent expected;
    } cases[] = {
        {"Return", key_press(SDLK_RETURN), E::enter},
        {"held Return repeating", key_press(SDLK_RETURN, 1), E::other},
        {"keypad Enter", key_press(SDLK_KP_ENTER), E::other},
        {"Escape", key_press(SDLK_ESCAPE), E::escape},
        {"another key", key_press(SDLK_q), E::other},
        {"left button", mouse_press(SDL_BUTTON_LEFT), E::mouse_button},
        {"right button", mouse_press(SDL_BUTTON_RIGHT), E::mouse_button},
        {"mouse button up", of_type(SDL_MOUSEBUTTONUP), E::other},
        {"raw pad button 0", raw_pad_press(0), E::pad_a},
        {"raw pad button 1", raw_pad_press(1), E::pad_b},
        {"raw pad button 7", raw_pad_press(7), E::pad_start},
        {"raw pad button 3", raw_pad_press(3), E::pad_other},
        {"window close", of_type(SDL_QUIT), E::window_close},
        {"focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), E::looked_away},
        {"minimised", window_event(SDL_WINDOWEVENT_MINIMIZED), E::looked_away},
        {"focus gained", window_event(SDL_WINDOWEVENT_FOCUS_GAINED), E::other},
        {"restored", window_event(SDL_WINDOWEVENT_RESTORED), E::other},
        {"mouse motion", of_type(SDL_MOUSEMOTION), E::other},
    };
    // EXPECT lets the loop go on after a mismatch, and the label tells which event was misread.
    for (const auto& c : cases) {
        EXPECT_EQ(FlightEvents::classify(c.event), c.expected) << c.what;
    }
}

// A few rows of the table again, through real frames: events in SDL's queue, the flight's own
// event pass, its sounds.
enum class Input { pad_a, pad_b, pad_start, right_click, close, focus_lost, minimised };

// One frame with one event: the mode before it, the input, and what must hold once run_frame has
// returned. The name is used as the test's name, so it has to be unique and free of spaces.
struct FrameCase {
    const char* name;
    FlightMode mode;
    Input input;
    FlightMode after;
    // The frame's result: none, a restart request or the flight's duration.
    enum class Result { none, restart, ended } result;
    // Whether the music is paused after the frame, not whether the event changed it.
    bool sounds_paused;
};

// Without this the test framework would print the raw bytes of the struct, pointer included.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

// Ending from the confirmation changes the state but leaves the overlay up, so this differs from
// ENDED and the sounds remain paused.
constexpr FlightMode ENDED_UNDER_EXIT{.state = S::ended,
                                      .overlay = FlightOverlay::exit_confirmation};

const FrameCase FRAME_CASES[] = {
    {"ClickLeavesTheControls", CONTROLS, Input::right_click, FLYING, FrameCase::Result::none,
     false},
    {"PadStartOpensTheExitConfirmation", FLYING, Input::pad_start, EXIT_OVER_FLYING,
     FrameCase::Result::none, true},
    {"PadBClosesItOverGameOver", EXIT_OVER_GAME_OVER, Input::pad_b, GAME_OVER,
     FrameCase::Result::none, false},
    {"PadAAsksForARestart", GAME_OVER, Input::pad_a, GAME_OVER, FrameCase::Result::restart, false},
    {"CloseEndsTheGameOver", GAME_OVER, Input::close, ENDED, FrameCase::Result::ended, false},
    {"PadAConfirmsTheExit", EXIT_OVER_FLYING, Input::pad_a, ENDED_UNDER_EXIT,
     FrameCase::Result::ended, true},
    // Looking away from a flight under way holds it; the still screens wait as they are.
    {"FocusLostHoldsTheFlight", FLYING, Input::focus_lost, EXIT_OVER_FLYING,
     FrameCase::Result::none, true},
    {"MinimisingHoldsTheFlight", FLYING, Input::minimised, EXIT_OVER_FLYING,
     FrameCase::Result::none, true},
    {"FocusLostLeavesTheControlsAlone", CONTROLS, Input::focus_lost, CONTROLS,
     FrameCase::Result::none, false},
    {"MinimisingLeavesTheGameOverAlone", GAME_OVER, Input::minimised, GAME_OVER,
     FrameCase::Result::none, false},
    {"FocusLostKeepsTheExitConfirmation", EXIT_OVER_FLYING, Input::focus_lost, EXIT_OVER_FLYING,
     FrameCase::Result::none, true},
};

// The fixture already is a test class, so only the parameter interface is added; TestWithParam
// would bring in the test base a second time.
class EventPassTest : public FlightFixture, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // Turns a row's input into a queued event. The pad numbers 0, 1 and 7 are the ones the
    // classify cases above map to A, B and START, so the two places must agree.
    static void send(Input input) {
        switch (input) {
            case Input::pad_a:
                push_gamepad_button(0);
                break;
            case Input::pad_b:
                push_gamepad_button(1);
                break;
            case Input::pad_start:
                push_gamepad_button(7);
                break;
            case Input::right_click:
                push_mouse_button(SDL_BUTTON_RIGHT);
                break;
            case Input::close:
                push_window_close();
                break;
            case Input::focus_lost:
                push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case Input::minimised:
                push_window_event(SDL_WINDOWEVENT_MINIMIZED);
                break;
        }
    }
    static void push_window_event(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    }
};

// The order matters: the mode is set first, then the sounds are brought in line with it, then the
// event is queued, and a single frame picks it up.
TEST_P(EventPassTest, AFrameTakesTheFlightWhereTheTableSays) {
    const FrameCase& c = GetParam();
    // Rows that begin on the controls screen ask for it when the flight is made; set_mode below
    // then puts the exact mode in place, overlay included.
    auto flight = make_flight(c.mode.state == S::controls);
    FlightSeam seam(*flight);
    seam.set_mode(c.mode);
    // The sounds as the event that led to the mode left them.
    if (!c.mode.sounds_play()) {
        // Rows under the exit confirmation thus start silent. PadBClosesItOverGameOver can then
        // show that closing it resumes the sounds, and FocusLostKeepsTheExitConfirmation that a
        // further event leaves them paused.
        seam.sounds().pause();
    }
    send(c.input);

    const std::optional<FlightResult> result = flight->run_frame();

    EXPECT_EQ(flight->state(), c.after.state);
    EXPECT_EQ(flight->overlay(), c.after.overlay);
    // A result holds either a restart request or a duration, so each of those two cases also
    // checks that the other is absent.
    switch (c.result) {
        case FrameCase::Result::none:
            EXPECT_FALSE(result.has_value());
            break;
        case FrameCase::Result::restart:
            // ASSERT rather than EXPECT, because the next lines dereference the optional.
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(result->asks_restart());
            EXPECT_FALSE(result->duration.has_value());
            break;
        case FrameCase::Result::ended:
            ASSERT_TRUE(result.has_value());
            EXPECT_FALSE(result->restart.has_value());
            ASSERT_TRUE(result->duration.has_value());
            // Zero is accepted: the flight has run for just this one frame.
            EXPECT_GE(*result->duration, 0.0);
            break;
    }
    EXPECT_EQ(Mix_PausedMusic(), c.sounds_paused ? 1 : 0);
    // No shot is fired by any single event without a fire edge.
    EXPECT_DOUBLE_EQ(seam.laser_bank().charge, 100.0);
    // The pause would outlive this flight and make later rows that expect playing sounds start
    // paused.
    seam.sounds().resume();
}

INSTANTIATE_TEST_SUITE_P(RealFrames, EventPassTest, ::testing::ValuesIn(FRAME_CASES),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return info.param.name;
                         });

using FrameOrderTest = FlightFixture;

// Return is queued ahead of Escape, so the restart is asked for while another event is still
// waiting.
TEST_F(FrameOrderTest, RestartReturnsAtOnceAndDropsTheRestOfTheFrame) {
    auto flight = make_flight();
    FlightSeam(*flight).set_mode({.state = S::game_over});
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    // The flush is part of this call: SDL_PeepEvents below, given no buffer, just counts the
    // waiting key presses, and the count has to be 0.
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->asks_restart());
    EXPECT_EQ(flight->state(), S::game_over)
        << "the Escape after the restart must never be handled";
    // The remaining event was dropped with the frame, not left for a later one.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
}

// Each event is answered in the mode the one before it left. Escape turns FLYING into
// EXIT_OVER_FLYING, where Enter ends the flight; in the opposite order Enter would do nothing and
// Escape would just open the panel.
TEST_F(FrameOrderTest, EscapeThenEnterOpensAndConfirmsTheExitInOneFrame) {
    auto flight = make_flight();
    // A frame that ended without drawing would leave red at 200, well above the limit of 60
    // checked at the centre.
    fill(test::canvas(frame()), rgb(200, 0, 0));
    push_key(SDLK_ESCAPE);
    push_key(SDLK_RETURN);
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->duration.has_value());
    EXPECT_EQ(flight->state(), S::ended);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the sounds stay paused to the end";
    // The frame was still drawn, with the exit panel in the middle: its body is black, and the
    // red fill of the test was painted over.
    const SDL_Color centre = read_pixel(frame(), WIDTH / 2, HEIGHT / 2 - 60);
    EXPECT_LT(centre.r, 60);
    FlightSeam(*flight).sounds().resume();
}

// The first frame has the close alone and must return no result. The second shows that the same
// event works again once the panel is gone.
TEST_F(FrameOrderTest, WindowCloseIsIgnoredUnderTheExitConfirmation) {
    auto flight = make_flight();
    FlightSeam(*flight).set_mode(EXIT_OVER_FLYING);
    push_window_close();
    EXPECT_FALSE(flight->run_frame().has_value());
    EXPECT_EQ(flight->overlay(), FlightOverlay::exit_confirmation);

    // Escape goes first and brings the mode back to FLYING, so the close behind it meets the row
    // that ends the flight, all within one frame.
    push_key(SDLK_ESCAPE);
    push_window_close();
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->duration.has_value());
    EXPECT_EQ(flight->state(), S::ended);
}

// The frame that ends the flight runs to its end: a close while flying still steps the world, and
// the events after the close are still answered.
TEST_F(FrameOrderTest, TheFrameThatEndsTheFlightRunsToItsEnd) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    // The odometer runs down as the flight moves, so a world that was stepped shows a smaller
    // value afterwards.
    const double distance = seam.odometer().distance_m;
    push_window_close();
    ASSERT_TRUE(flight->run_frame().has_value());
    EXPECT_LT(seam.odometer().distance_m, distance);

    // A fresh flight is needed, since the first one has ended and answers nothing more.
    auto second = make_flight();
    push_window_close();
    // The close leaves the mode at FLYING while the event pass lasts, so this Escape still opens
    // the confirmation and pauses the sounds. The frame must report its end all the same.
    push_key(SDLK_ESCAPE);
    ASSERT_TRUE(second->run_frame().has_value());
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the Escape after the close opened the exit confirmation";
    FlightSeam(*second).sounds().resume();
}

// Two sources have to agree here: the queued click moves the flight from controls to flying, and
// the held button read later in the same frame fires the laser.
TEST_F(FrameOrderTest, ClosingTheControlsScreenWithAClickFiresInTheSameFrame) {
    auto flight = make_flight(true);
    FlightSeam seam(*flight);
    // The dummy driver never holds a mouse button down: the click comes through the input's
    // backend, the event through SDL's queue.
    InputFPS::Backend backend;
    // Stands in for SDL_GetMouseState: it writes the pointer position and returns a mask of held
    // buttons, here the left one on each call.
    backend.mouse_state = [](int* x, int* y) -> Uint32 {
        *x = 640;
        *y = 300;
        return SDL_BUTTON_LMASK;
    };
    // Replaces the flight's input before its first frame; a later swap would miss the frame in
    // which the click is answered.
    seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    push_mouse_button();
    flight->run_frame();
    EXPECT_EQ(flight->state(), S::flying);
    // The charge is back up at once (the first interval spans the flight's loading), but the two
    // bolts of the shot are on their way.
    EXPECT_EQ(seam.effects().lasers.size(), 2u);
}

// A flight the player looked away from waits, world and sounds held, until the player answers
// the exit confirmation: coming back does not close it, Escape does.
TEST_F(FrameOrderTest, LookingAwayHoldsTheFlightUntilThePlayerAnswers) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    // One ordinary frame first, so that the focus is lost in a flight already under way.
    flight->run_frame();
    // Hides the helper of the same name above: that one returns an event, this one queues it.
    const auto window_event = [](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    };
    window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    flight->run_frame();
    ASSERT_EQ(flight->overlay(), FlightOverlay::exit_confirmation);
    // Read after the frame that opened the confirmation, so whatever that frame did to the
    // odometer does not count.
    const double distance = seam.odometer().distance_m;
    for (int frame = 0; frame < 10; ++frame) {
        // The clock gets a nonzero frame time before each of the ten frames, so the odometer has
        // to stand still because of the confirmation and not for want of time.
        seam.clock().record(1000.0 / 60);
        flight->run_frame();
    }
    // Exact equality is meant: a held world adds nothing, not even a rounding error.
    EXPECT_EQ(seam.odometer().distance_m, distance) << "the odometer ran while the player was away";
    EXPECT_EQ(Mix_PausedMusic(), 1);

    // Both are classified as `other`, which leaves EXIT_OVER_FLYING as it is.
    window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_event(SDL_WINDOWEVENT_RESTORED);
    flight->run_frame();
    EXPECT_EQ(flight->overlay(), FlightOverlay::exit_confirmation) << "the player decides";
    EXPECT_EQ(flight->state(), FlightState::flying);

    push_key(SDLK_ESCAPE);
    flight->run_frame();
    EXPECT_EQ(flight->overlay(), FlightOverlay::none);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // One more frame after the panel has closed gives the world a step, and the odometer must run
    // down again.
    flight->run_frame();
    EXPECT_LT(seam.odometer().distance_m, distance);
}

// Shift and D held down: accelerate and steer right.
const Uint8* SDLCALL shift_and_d_held(int* numkeys) {
    // Static, because the caller keeps reading through the returned pointer after the call, as it
    // does with SDL_GetKeyboardState. The array is indexed by scancode, not by key code.
    static std::array<Uint8, SDL_NUM_SCANCODES> keys{};
    keys[SDL_SCANCODE_LSHIFT] = 1;
    keys[SDL_SCANCODE_D] = 1;
    if (numkeys != nullptr) {
        *numkeys = static_cast<int>(keys.size());
    }
    return keys.data();
}

// The panel stops the odometer, ring timer and stars, yet the held keys must still change the
// ship. Both are checked over the same five frames.
TEST_F(FrameOrderTest, OpeningTheExitConfirmationFreezesTheWorldButNotSteeringAndThrottle) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    InputFPS::Backend backend;
    // Only the keyboard is replaced; the rest of the backend keeps its defaults.
    backend.keyboard_state = shift_and_d_held;
    seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    seam.set_mode(EXIT_OVER_FLYING);
    const double distance = seam.odometer().distance_m;
    const double ring_timer = seam.ring_timer().seconds_left;
    const double star_depth = seam.starfield().stars.front().z;
    // A copy, not a reference: seam.ship() changes during the frames and is compared with these
    // earlier values.
    const ShipDynamics ship = seam.ship();
    // The 5 here and the 5 in the cruise speed check belong together: each frame with Shift held
    // adds ShipDynamics::ACCEL once.
    for (int i = 0; i < 5; ++i) {
        flight->run_frame();
    }
    EXPECT_EQ(seam.odometer().distance_m, distance);
    EXPECT_EQ(seam.ring_timer().seconds_left, ring_timer);
    EXPECT_EQ(seam.starfield().stars.front().z, star_depth);
    // Five frames of throttle and steering, as if the panel were not there.
    EXPECT_DOUBLE_EQ(seam.ship().cruise_speed, ship.cruise_speed + 5 * ShipDynamics::ACCEL);
    // From here on just the direction is checked: faster than before, and positive view shift and
    // yaw for a turn to the right.
    EXPECT_GT(seam.ship().speed, ship.speed);
    EXPECT_GT(seam.ship().view_dx, 0);
    EXPECT_GT(seam.ship().camera_yaw, 0);
}

}  // namespace
}  // namespace test
}  // namespace quarlen
