/*
 * Checks how a flight answers window, keyboard, mouse and gamepad events, first as plain functions
 * and then through real frames. The table tests compare the response to a state and an event with
 * an expected row, and check how raw SDL events are sorted into flight events. The frame tests set
 * a flight's state, queue SDL events, run a frame and look at the resulting state, result, sounds
 * and world. The mixer's pause belongs to the whole process, so tests that leave the sounds paused
 * resume them before they finish.
 */
#include "tests/game/FlightFixture.h"

#include "flight/FlightEvents.h"
#include "platform/Draw.h"

#include <array>
#include <ostream>
#include <string>

namespace quarlen {
namespace {
// The text also becomes part of generated test names, so it may hold only letters, digits and
// underscores. There is no default case; a value outside the enum falls through to the question
// mark.
std::string state_name(FlightState state) {
    switch (state) {
        case FlightState::controls:
            return "controls";
        case FlightState::flying:
            return "flying";
        case FlightState::exit_over_flying:
            return "exit_over_flying";
        case FlightState::game_over:
            return "game_over";
        case FlightState::exit_over_game_over:
            return "exit_over_game_over";
        case FlightState::ended:
            return "ended";
    }
    return "?";
}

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
        case FlightEvent::other:
            return "other";
    }
    return "?";
}

}  // namespace

// Found by the test framework beside the type.
void PrintTo(const EventResponse& r, std::ostream* out) {
    *out << "{next " << state_name(r.next) << (r.fire_on_edge ? ", fire on edge" : "")
         << ", screen change " << static_cast<int>(r.change) << ", outcome "
         << static_cast<int>(r.outcome) << "}";
}

namespace test {
namespace {

constexpr EventResponse stays(FlightState state) {
    // The fields not named here keep their defaults, so a row built this way also requires that
    // the event asks for no screen change, no shot and no special outcome.
    return {.next = state};
}
constexpr EventResponse ends(FlightState state) {
    // The next state is the one the event arrived in: the end is carried by the outcome alone. The
    // ended state appears only once a whole frame has run, as the frame cases below expect.
    return {.next = state, .outcome = EventOutcome::ends};
}
constexpr EventResponse goes_to(FlightState state, ScreenChange change) {
    return {.next = state, .change = change};
}
// Any gamepad press while flying fires first when the frame's fire edge is set.
constexpr EventResponse fires(EventResponse response) {
    // The response is taken by value, so this can wrap another helper: the Start button while
    // flying both opens the exit confirmation and carries the fire flag.
    response.fire_on_edge = true;
    return response;
}

using S = FlightState;
using E = FlightEvent;
constexpr ScreenChange LEAVE = ScreenChange::leave_controls;
constexpr ScreenChange OPEN = ScreenChange::open_exit_confirmation;
constexpr ScreenChange CLOSE = ScreenChange::close_exit_confirmation;
// A restart does not move the state either. The flight stays at game over and the outcome tells
// the caller to begin again.
constexpr EventResponse RESTART{.next = S::game_over, .outcome = EventOutcome::restarts};

struct EventCase {
    FlightState state;
    FlightEvent event;
    EventResponse expected;
};

// A pair of state and event may have only one row, because the two together make the test's name
// and GoogleTest rejects duplicate names. The ended state has its own test further down.
const EventCase EVENT_CASES[] = {
    // Controls screen: only Enter, a mouse button or pad A leave it; a close ends the flight.
    {S::controls, E::enter, goes_to(S::flying, LEAVE)},
    {S::controls, E::escape, stays(S::controls)},
    {S::controls, E::other, stays(S::controls)},
    {S::controls, E::mouse_button, goes_to(S::flying, LEAVE)},
    {S::controls, E::pad_a, goes_to(S::flying, LEAVE)},
    {S::controls, E::pad_b, stays(S::controls)},
    {S::controls, E::pad_start, stays(S::controls)},
    {S::controls, E::pad_other, stays(S::controls)},
    {S::controls, E::window_close, ends(S::controls)},
    // Flying.
    {S::flying, E::enter, stays(S::flying)},
    {S::flying, E::escape, goes_to(S::exit_over_flying, OPEN)},
    {S::flying, E::other, stays(S::flying)},
    {S::flying, E::mouse_button, stays(S::flying)},
    {S::flying, E::pad_a, fires(stays(S::flying))},
    {S::flying, E::pad_b, fires(stays(S::flying))},
    {S::flying, E::pad_start, fires(goes_to(S::exit_over_flying, OPEN))},
    {S::flying, E::pad_other, fires(stays(S::flying))},
    {S::flying, E::window_close, ends(S::flying)},
    // Game over.
    {S::game_over, E::enter, RESTART},
    {S::game_over, E::escape, goes_to(S::exit_over_game_over, OPEN)},
    {S::game_over, E::other, stays(S::game_over)},
    {S::game_over, E::mouse_button, stays(S::game_over)},
    {S::game_over, E::pad_a, RESTART},
    {S::game_over, E::pad_b, stays(S::game_over)},
    {S::game_over, E::pad_start, goes_to(S::exit_over_game_over, OPEN)},
    {S::game_over, E::pad_other, stays(S::game_over)},
    {S::game_over, E::window_close, ends(S::game_over)},
    // Exit confirmation over flying: it alone handles the events, a close included; the sounds
    // stay paused when it ends the flight.
    {S::exit_over_flying, E::enter, ends(S::exit_over_flying)},
    {S::exit_over_flying, E::escape, goes_to(S::flying, CLOSE)},
    {S::exit_over_flying, E::other, stays(S::exit_over_flying)},
    {S::exit_over_flying, E::mouse_button, stays(S::exit_over_flying)},
    {S::exit_over_flying, E::pad_a, ends(S::exit_over_flying)},
    {S::exit_over_flying, E::pad_b, goes_to(S::flying, CLOSE)},
    {S::exit_over_flying, E::pad_start, stays(S::exit_over_flying)},
    {S::exit_over_flying, E::pad_other, stays(S::exit_over_flying)},
    {S::exit_over_flying, E::window_close, stays(S::exit_over_flying)},
    // Exit confirmation over game over: back to game over, or an end without restart.
    {S::exit_over_game_over, E::enter, ends(S::exit_over_game_over)},
    {S::exit_over_game_over, E::escape, goes_to(S::game_over, CLOSE)},
    {S::exit_over_game_over, E::mouse_button, stays(S::exit_over_game_over)},
    {S::exit_over_game_over, E::pad_a, ends(S::exit_over_game_over)},
    {S::exit_over_game_over, E::pad_b, goes_to(S::game_over, CLOSE)},
    {S::exit_over_game_over, E::pad_start, stays(S::exit_over_game_over)},
    {S::exit_over_game_over, E::window_close, stays(S::exit_over_game_over)},
};

class EventTableTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventTableTest, EventMovesTheFlightAsItsStateSays) {
    const EventCase& c = GetParam();
    // Compares the complete response, so a row fails on a wrong screen change or fire flag even
    // when the next state is right.
    EXPECT_EQ(FlightEvents::respond(c.state, c.event), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AllStatesAndEvents, EventTableTest, ::testing::ValuesIn(EVENT_CASES),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             // Gives names such as flying_pad_b, which can be picked out with a
                             // test filter.
                             return state_name(info.param.state) + "_" +
                                    event_name(info.param.event);
                         });

TEST(EventTable, AnEndedFlightAnswersNoEvent) {
    // The events are listed by hand; a new enum value is covered here only once it is added to the
    // list.
    for (const FlightEvent event : {E::enter, E::escape, E::mouse_button, E::pad_a, E::pad_b,
                                    E::pad_start, E::pad_other, E::window_close, E::other}) {
        EXPECT_EQ(FlightEvents::respond(S::ended, event), stays(S::ended)) << event_name(event);
    }
}

// A repeat other than zero marks the presses SDL generates while a key is held down.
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

// Builds a joystick event, not a game controller one, so the button is the device's raw index: the
// cases below expect 0 for A, 1 for B and 7 for Start.
SDL_Event raw_pad_press(Uint8 button) {
    SDL_Event event = of_type(SDL_JOYBUTTONDOWN);
    event.jbutton.button = button;
    event.jbutton.state = SDL_PRESSED;
    return event;
}

SDL_Event mouse_press(Uint8 button) {
    SDL_Event event = of_type(SDL_MOUSEBUTTONDOWN);
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    return event;
}

TEST(EventTable, WindowEventsAreToldApartByKeyButtonAndRole) {
    ensure_sdl();
    // The held Return must count as other: a key still down from the controls screen would
    // otherwise confirm an exit opened later, since Enter ends the flight there. Both mouse
    // buttons give the same event, and only their press counts, not their release.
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
        {"mouse motion", of_type(SDL_MOUSEMOTION), E::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlightEvents::classify(c.event), c.expected) << c.what;
    }
}

// A few rows of the table again, through real frames: events in SDL's queue, the flight's own
// event pass, its sounds.
enum class Input { pad_a, pad_b, pad_start, right_click, close };

// One event sent through one frame. The state after is the flight's own, which can differ from the
// table's next state: a close at game over has game_over as next in the table but leaves the
// flight ended here.
struct FrameCase {
    const char* name;
    FlightState state;
    Input input;
    FlightState after;
    // The frame's result: none, a restart request or the flight's duration.
    enum class Result { none, restart, ended } result;
    bool sounds_paused;
};

// Without this, GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

// The last field follows the screen changes. Opening the confirmation pauses the sounds and
// closing it resumes them, but confirming the exit changes no screen, so PadAConfirmsTheExit
// starts paused and must end paused.
const FrameCase FRAME_CASES[] = {
    {"ClickLeavesTheControls", S::controls, Input::right_click, S::flying, FrameCase::Result::none,
     false},
    {"PadStartOpensTheExitConfirmation", S::flying, Input::pad_start, S::exit_over_flying,
     FrameCase::Result::none, true},
    {"PadBClosesItOverGameOver", S::exit_over_game_over, Input::pad_b, S::game_over,
     FrameCase::Result::none, false},
    {"PadAAsksForARestart", S::game_over, Input::pad_a, S::game_over, FrameCase::Result::restart,
     false},
    {"CloseEndsTheGameOver", S::game_over, Input::close, S::ended, FrameCase::Result::ended, false},
    {"PadAConfirmsTheExit", S::exit_over_flying, Input::pad_a, S::ended, FrameCase::Result::ended,
     true},
};

// The fixture is already a GoogleTest test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EventPassTest : public FlightFixture, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // The button numbers must agree with the raw indices that the classification test expects.
    // Call this before run_frame, which handles what is queued.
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
        }
    }
};

TEST_P(EventPassTest, AFrameTakesTheFlightWhereTheTableSays) {
    const FrameCase& c = GetParam();
    auto flight = make_flight(c.state == S::controls);
    FlightSeam seam(*flight);
    // Puts the flight into the state directly, with no event answered on the way, so the side
    // effects of getting there have to be set up by hand.
    seam.set_state(c.state);
    // The sounds as the event that led to the state left them.
    if (c.state == S::exit_over_flying || c.state == S::exit_over_game_over) {
        seam.sounds().pause();
    }
    send(c.input);

    const std::optional<FlightResult> result = flight->run_frame();

    EXPECT_EQ(flight->state(), c.after);
    switch (c.result) {
        case FrameCase::Result::none:
            EXPECT_FALSE(result.has_value());
            break;
        case FrameCase::Result::restart:
            // An assertion, not an expectation, because the lines after it dereference the
            // optional.
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(result->asks_restart());
            EXPECT_FALSE(result->duration.has_value());
            break;
        case FrameCase::Result::ended:
            ASSERT_TRUE(result.has_value());
            EXPECT_FALSE(result->restart.has_value());
            ASSERT_TRUE(result->duration.has_value());
            EXPECT_GE(*result->duration, 0.0);
            break;
    }
    EXPECT_EQ(Mix_PausedMusic(), c.sounds_paused ? 1 : 0);
    // No shot is fired by any single event without a fire edge.
    EXPECT_DOUBLE_EQ(seam.laser_charge(), 100.0);
    // Music left paused here would make a later case that expects running sounds fail.
    seam.sounds().resume();
}

INSTANTIATE_TEST_SUITE_P(RealFrames, EventPassTest, ::testing::ValuesIn(FRAME_CASES),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return info.param.name;
                         });

using FrameOrderTest = FlightFixture;

TEST_F(FrameOrderTest, RestartReturnsAtOnceAndDropsTheRestOfTheFrame) {
    auto flight = make_flight();
    FlightSeam(*flight).set_state(S::game_over);
    push_key(SDLK_RETURN);
    // Had this Escape been answered, the state would have become exit_over_game_over, which the
    // check below would show.
    push_key(SDLK_ESCAPE);
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->asks_restart());
    EXPECT_EQ(flight->state(), S::game_over)
        << "the Escape after the restart must never be handled";
    // The remaining event was dropped with the frame, not left for a later one.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
}

TEST_F(FrameOrderTest, EscapeThenEnterOpensAndConfirmsTheExitInOneFrame) {
    auto flight = make_flight();
    // The strong red makes drawing visible: the sampled pixel starts at 200 and must come out
    // below 60, which it cannot if the ending frame is never drawn.
    fill(test::canvas(frame()), rgb(200, 0, 0));
    // The order matters: Enter does nothing while flying, and ends the flight only after the
    // Escape has opened the confirmation.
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

TEST_F(FrameOrderTest, WindowCloseIsIgnoredUnderTheExitConfirmation) {
    auto flight = make_flight();
    FlightSeam(*flight).set_state(S::exit_over_flying);
    push_window_close();
    EXPECT_FALSE(flight->run_frame().has_value());
    EXPECT_EQ(flight->state(), S::exit_over_flying);

    // The Escape returns the flight to flying, so the close behind it in the same frame meets the
    // flying row and ends the flight. Each event is answered in the state the one before it left.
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
    // The distance shrinks as the world advances, so a smaller value after the frame proves that
    // the update still ran.
    const double distance = seam.distance_m();
    push_window_close();
    ASSERT_TRUE(flight->run_frame().has_value());
    EXPECT_LT(seam.distance_m(), distance);

    // A close leaves the next state at flying, so the Escape queued after it still finds the row
    // that opens the confirmation and pauses the sounds.
    auto second = make_flight();
    push_window_close();
    push_key(SDLK_ESCAPE);
    ASSERT_TRUE(second->run_frame().has_value());
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the Escape after the close opened the exit confirmation";
    FlightSeam(*second).sounds().resume();
}

TEST_F(FrameOrderTest, ClosingTheControlsScreenWithAClickFiresInTheSameFrame) {
    auto flight = make_flight(true);
    FlightSeam seam(*flight);
    // The dummy driver never holds a mouse button down: the click comes through the input's
    // backend, the event through SDL's queue.
    InputFPS::Backend backend;
    // Mirrors SDL_GetMouseState: the position goes out through the pointers and the held buttons
    // come back as a bit mask. Both pointers are written unchecked, so the caller must pass real
    // ones.
    backend.mouse_state = [](int* x, int* y) -> Uint32 {
        *x = 640;
        *y = 300;
        return SDL_BUTTON_LMASK;
    };
    // Replaces the input before the frame runs. The queued click leaves the controls screen, and
    // the held button reported here is what fires once the flight is flying.
    seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    push_mouse_button();
    flight->run_frame();
    EXPECT_EQ(flight->state(), S::flying);
    // The charge is back up at once (the first interval spans the flight's loading), but the two
    // bolts of the shot are on their way.
    EXPECT_EQ(seam.lasers().size(), 2u);
}

// Shift and D held down: accelerate and steer right.
const Uint8* SDLCALL shift_and_d_held(int* numkeys) {
    // Static because the caller keeps reading through the returned pointer after the call, as it
    // may with SDL_GetKeyboardState. As there, the count is optional and its pointer may be null.
    static std::array<Uint8, SDL_NUM_SCANCODES> keys{};
    keys[SDL_SCANCODE_LSHIFT] = 1;
    keys[SDL_SCANCODE_D] = 1;
    if (numkeys != nullptr) {
        *numkeys = static_cast<int>(keys.size());
    }
    return keys.data();
}

TEST_F(FrameOrderTest, OpeningTheExitConfirmationFreezesTheWorldButNotSteeringAndThrottle) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    InputFPS::Backend backend;
    backend.keyboard_state = shift_and_d_held;
    seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    seam.set_state(S::exit_over_flying);
    const double distance = seam.distance_m();
    const double ring_timer = seam.energy_ring_timer();
    const double star_depth = seam.starfield().stars.front().z;
    // A copy, not a reference, so the comparisons after the frames are made against the ship as it
    // was before them.
    const ShipDynamics ship = seam.ship();
    for (int i = 0; i < 5; ++i) {
        flight->run_frame();
    }
    // Exact equality is meant here: a frozen value must not have been touched at all, so no
    // rounding can enter.
    EXPECT_EQ(seam.distance_m(), distance);
    EXPECT_EQ(seam.energy_ring_timer(), ring_timer);
    EXPECT_EQ(seam.starfield().stars.front().z, star_depth);
    // Five frames of throttle and steering, as if the panel were not there.
    EXPECT_DOUBLE_EQ(seam.ship().cruise_speed, ship.cruise_speed + 5 * ShipDynamics::ACCEL);
    EXPECT_GT(seam.ship().speed, ship.speed);
    EXPECT_GT(seam.ship().view_dx, 0);
    EXPECT_GT(seam.ship().camera_yaw, 0);
}

}  // namespace
}  // namespace test
}  // namespace quarlen
