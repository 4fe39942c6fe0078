#include "tests/game/FlightFixture.h"

#include "platform/Draw.h"

#include <array>
#include <string>

namespace quarlen::test {
namespace {

enum class State { controls, flying, game_over, exit_over_flying, exit_over_game_over };
enum class Input {
    enter,
    escape,
    other_key,
    mouse_button,
    pad_a,
    pad_b,
    pad_start,
    pad_other,
    close
};
enum class Outcome { none, restart, ended };

struct Expected {
    bool show_controls;
    bool confirm_exit;
    bool game_over;
    Outcome outcome;
};

struct EventCase {
    State state;
    Input input;
    Expected expected;
};

std::string state_name(State state) {
    switch (state) {
        case State::controls:
            return "controls";
        case State::flying:
            return "flying";
        case State::game_over:
            return "game_over";
        case State::exit_over_flying:
            return "exit_over_flying";
        case State::exit_over_game_over:
            return "exit_over_game_over";
    }
    return "?";
}

std::string input_name(Input input) {
    switch (input) {
        case Input::enter:
            return "enter";
        case Input::escape:
            return "escape";
        case Input::other_key:
            return "other_key";
        case Input::mouse_button:
            return "mouse_button";
        case Input::pad_a:
            return "pad_a";
        case Input::pad_b:
            return "pad_b";
        case Input::pad_start:
            return "pad_start";
        case Input::pad_other:
            return "pad_other";
        case Input::close:
            return "close";
    }
    return "?";
}

// Flags of each state: show_controls, confirm_exit, game_over.
constexpr Expected CONTROLS{true, false, false, Outcome::none};
constexpr Expected FLYING{false, false, false, Outcome::none};
constexpr Expected GAME_OVER{false, false, true, Outcome::none};
constexpr Expected EXIT_FLYING{false, true, false, Outcome::none};
constexpr Expected EXIT_GAME_OVER{false, true, true, Outcome::none};

constexpr Expected with(Expected state, Outcome outcome) {
    state.outcome = outcome;
    return state;
}

const EventCase EVENT_CASES[] = {
    // Controls screen: only Enter, a mouse button or pad A leave it; a close ends the flight.
    {State::controls, Input::enter, FLYING},
    {State::controls, Input::escape, CONTROLS},
    {State::controls, Input::other_key, CONTROLS},
    {State::controls, Input::mouse_button, FLYING},
    {State::controls, Input::pad_a, FLYING},
    {State::controls, Input::pad_b, CONTROLS},
    {State::controls, Input::pad_start, CONTROLS},
    {State::controls, Input::pad_other, CONTROLS},
    {State::controls, Input::close, with(CONTROLS, Outcome::ended)},
    // Flying.
    {State::flying, Input::enter, FLYING},
    {State::flying, Input::escape, EXIT_FLYING},
    {State::flying, Input::other_key, FLYING},
    {State::flying, Input::mouse_button, FLYING},
    {State::flying, Input::pad_a, FLYING},
    {State::flying, Input::pad_b, FLYING},
    {State::flying, Input::pad_start, EXIT_FLYING},
    {State::flying, Input::pad_other, FLYING},
    {State::flying, Input::close, with(FLYING, Outcome::ended)},
    // Game over.
    {State::game_over, Input::enter, with(GAME_OVER, Outcome::restart)},
    {State::game_over, Input::escape, EXIT_GAME_OVER},
    {State::game_over, Input::other_key, GAME_OVER},
    {State::game_over, Input::mouse_button, GAME_OVER},
    {State::game_over, Input::pad_a, with(GAME_OVER, Outcome::restart)},
    {State::game_over, Input::pad_b, GAME_OVER},
    {State::game_over, Input::pad_start, EXIT_GAME_OVER},
    {State::game_over, Input::pad_other, GAME_OVER},
    {State::game_over, Input::close, with(GAME_OVER, Outcome::ended)},
    // Exit confirmation over flying: it alone handles the events, a close included.
    {State::exit_over_flying, Input::enter, with(EXIT_FLYING, Outcome::ended)},
    {State::exit_over_flying, Input::escape, FLYING},
    {State::exit_over_flying, Input::other_key, EXIT_FLYING},
    {State::exit_over_flying, Input::mouse_button, EXIT_FLYING},
    {State::exit_over_flying, Input::pad_a, with(EXIT_FLYING, Outcome::ended)},
    {State::exit_over_flying, Input::pad_b, FLYING},
    {State::exit_over_flying, Input::pad_start, EXIT_FLYING},
    {State::exit_over_flying, Input::pad_other, EXIT_FLYING},
    {State::exit_over_flying, Input::close, EXIT_FLYING},
    // Exit confirmation over game over: back to game over, or an end without restart.
    {State::exit_over_game_over, Input::enter, with(EXIT_GAME_OVER, Outcome::ended)},
    {State::exit_over_game_over, Input::escape, GAME_OVER},
    {State::exit_over_game_over, Input::pad_a, with(EXIT_GAME_OVER, Outcome::ended)},
    {State::exit_over_game_over, Input::pad_b, GAME_OVER},
    {State::exit_over_game_over, Input::close, EXIT_GAME_OVER},
};

class EventPassTest : public FlightFixture, public ::testing::WithParamInterface<EventCase> {
  protected:
    static void enter_state(TravelGame& flight, State state) {
        flight.show_controls = state == State::controls;
        flight.game_over = state == State::game_over || state == State::exit_over_game_over;
        flight.confirm_exit =
            state == State::exit_over_flying || state == State::exit_over_game_over;
    }

    static void send(Input input) {
        switch (input) {
            case Input::enter:
                push_key(SDLK_RETURN);
                break;
            case Input::escape:
                push_key(SDLK_ESCAPE);
                break;
            case Input::other_key:
                push_key(SDLK_q);
                break;
            case Input::mouse_button:
                push_mouse_button(SDL_BUTTON_RIGHT);
                break;
            case Input::pad_a:
                push_gamepad_button(0);
                break;
            case Input::pad_b:
                push_gamepad_button(1);
                break;
            case Input::pad_start:
                push_gamepad_button(7);
                break;
            case Input::pad_other:
                push_gamepad_button(3);
                break;
            case Input::close:
                push_window_close();
                break;
        }
    }
};

TEST_P(EventPassTest, EventMovesTheFlightAsItsStateSays) {
    const EventCase& c = GetParam();
    auto flight = make_flight(c.state == State::controls);
    enter_state(*flight, c.state);
    send(c.input);

    const std::optional<FlightResult> result = flight->run_frame();

    EXPECT_EQ(flight->show_controls, c.expected.show_controls);
    EXPECT_EQ(flight->confirm_exit, c.expected.confirm_exit);
    EXPECT_EQ(flight->game_over, c.expected.game_over);
    switch (c.expected.outcome) {
        case Outcome::none:
            EXPECT_FALSE(result.has_value());
            EXPECT_TRUE(flight->running);
            break;
        case Outcome::restart:
            ASSERT_TRUE(result.has_value());
            EXPECT_TRUE(result->asks_restart());
            EXPECT_FALSE(result->duration.has_value());
            break;
        case Outcome::ended:
            ASSERT_TRUE(result.has_value());
            EXPECT_FALSE(result->restart.has_value());
            ASSERT_TRUE(result->duration.has_value());
            EXPECT_GE(*result->duration, 0.0);
            EXPECT_FALSE(flight->running);
            break;
    }
    // No shot is fired by any single event without a fire edge.
    EXPECT_DOUBLE_EQ(flight->laser_charge, 100.0);
}

INSTANTIATE_TEST_SUITE_P(AllStatesAndEvents, EventPassTest, ::testing::ValuesIn(EVENT_CASES),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             return state_name(info.param.state) + "_" +
                                    input_name(info.param.input);
                         });

using FrameOrderTest = FlightFixture;

TEST_F(FrameOrderTest, RestartReturnsAtOnceAndDropsTheRestOfTheFrame) {
    auto flight = make_flight();
    flight->game_over = true;
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->asks_restart());
    EXPECT_FALSE(flight->confirm_exit) << "the Escape after the restart must never be handled";
    // The remaining event was dropped with the frame, not left for a later one.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
}

TEST_F(FrameOrderTest, EscapeThenEnterOpensAndConfirmsTheExitInOneFrame) {
    auto flight = make_flight();
    fill(test::canvas(frame()), rgb(200, 0, 0));
    push_key(SDLK_ESCAPE);
    push_key(SDLK_RETURN);
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->duration.has_value());
    EXPECT_TRUE(flight->confirm_exit);
    // The frame was still drawn, with the exit panel in the middle: its body is black, and the
    // red fill of the test was painted over.
    const SDL_Color centre = read_pixel(frame(), WIDTH / 2, HEIGHT / 2 - 60);
    EXPECT_LT(centre.r, 60);
}

TEST_F(FrameOrderTest, WindowCloseIsIgnoredUnderTheExitConfirmation) {
    auto flight = make_flight();
    flight->confirm_exit = true;
    push_window_close();
    EXPECT_FALSE(flight->run_frame().has_value());
    EXPECT_TRUE(flight->running);

    push_key(SDLK_ESCAPE);
    push_window_close();
    const auto result = flight->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->duration.has_value());
    EXPECT_FALSE(flight->confirm_exit);
}

TEST_F(FrameOrderTest, ClosingTheControlsScreenWithAClickFiresInTheSameFrame) {
    auto flight = make_flight(true);
    // The dummy driver never holds a mouse button down: the click comes through the input's
    // backend, the event through SDL's queue.
    InputFPS::Backend backend;
    backend.mouse_state = [](int* x, int* y) -> Uint32 {
        *x = 640;
        *y = 300;
        return SDL_BUTTON_LMASK;
    };
    flight->input = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    push_mouse_button();
    flight->run_frame();
    EXPECT_FALSE(flight->show_controls);
    // The charge is back up at once (the first interval spans the flight's loading), but the two
    // bolts of the shot are on their way.
    EXPECT_EQ(flight->lasers.size(), 2u);
}

// Shift and D held down: accelerate and steer right.
const Uint8* SDLCALL shift_and_d_held(int* numkeys) {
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
    InputFPS::Backend backend;
    backend.keyboard_state = shift_and_d_held;
    flight->input = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    flight->confirm_exit = true;
    const double distance = flight->distance_m;
    const double ring_timer = flight->energy_ring_timer;
    const double star_depth = flight->starfield.stars.front().z;
    const double speed = flight->speed;
    const double cruise_speed = flight->cruise_speed;
    for (int i = 0; i < 5; ++i) {
        flight->run_frame();
    }
    EXPECT_EQ(flight->distance_m, distance);
    EXPECT_EQ(flight->energy_ring_timer, ring_timer);
    EXPECT_EQ(flight->starfield.stars.front().z, star_depth);
    // Five frames of throttle and steering, as if the panel were not there.
    EXPECT_DOUBLE_EQ(flight->cruise_speed, cruise_speed + 5 * TravelGame::ACCEL);
    EXPECT_GT(flight->speed, speed);
    EXPECT_GT(flight->view_dx, 0);
    EXPECT_GT(flight->camera_yaw, 0);
}

}  // namespace
}  // namespace quarlen::test
