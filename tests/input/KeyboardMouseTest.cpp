/*
 * Checks InputFPS without a gamepad: movement from W, A, S and D, acceleration from either Shift,
 * fire from the left button, and aiming at the pointer. Held keys, the button and the pointer are
 * polled from the fake desktop, whereas clicks and motion also arrive as queued events; the two
 * sources are set separately, so a test can make them disagree. Each frame call is one update, and
 * edges such as just_fired describe that update alone.
 */
#include "input/InputFPS.h"
#include "tests/input/FakeDesktop.h"
#include "tests/input/InputFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace quarlen::test {
namespace {

class KeyboardMouse : public InputFixture {};

TEST_F(KeyboardMouse, StartsInMouseModeAtThePointerWithEverythingReleased) {
    place_pointer(300, 200);
    const InputFPS input = make_input();
    EXPECT_EQ(input.aim_x, 300.0);
    EXPECT_EQ(input.aim_y, 200.0);
    EXPECT_TRUE(input.using_mouse());
    EXPECT_FALSE(input.using_gamepad_aim());
    EXPECT_EQ(input.get_move(), std::make_pair(0.0, 0.0));
    EXPECT_FALSE(input.is_accelerating());
    EXPECT_FALSE(input.is_firing());
    EXPECT_FALSE(input.just_fired());
    EXPECT_FALSE(input.just_released_fire());
    EXPECT_EQ(input.aim_friction, 1.0);
    EXPECT_FALSE(input.gamepad_connected());
    EXPECT_EQ(input.get_gamepad_name(), std::nullopt);
}

TEST_F(KeyboardMouse, WasdGivesAMovementVectorNoLongerThanOne) {
    // Opposite keys cancel before the length is limited, so A, D and S give a full (0, 1), while W
    // and D give 1 / sqrt(2) = 0.7071 per axis.
    const struct {
        std::initializer_list<SDL_Keycode> keys;
        double x;
        double y;
    } cases[] = {
        {{}, 0.0, 0.0},
        {{SDLK_a}, -1.0, 0.0},
        {{SDLK_d}, 1.0, 0.0},
        {{SDLK_w}, 0.0, -1.0},
        {{SDLK_s}, 0.0, 1.0},
        {{SDLK_w, SDLK_d}, 0.70710678, -0.70710678},
        {{SDLK_s, SDLK_a}, -0.70710678, 0.70710678},
        {{SDLK_a, SDLK_d}, 0.0, 0.0},
        {{SDLK_a, SDLK_d, SDLK_s}, 0.0, 1.0},
        {{SDLK_w, SDLK_a, SDLK_s, SDLK_d}, 0.0, 0.0},
    };
    InputFPS input = make_input();
    for (const auto& c : cases) {
        // One input serves the whole table, so keys of the previous case have to be released
        // first.
        reset_desktop();
        for (SDL_Keycode key : c.keys) {
            hold_key(key);
        }
        frame(input);
        const auto [x, y] = input.get_move();
        EXPECT_NEAR(x, c.x, 1e-6) << c.keys.size() << " keys";
        EXPECT_NEAR(y, c.y, 1e-6) << c.keys.size() << " keys";
    }
}

TEST_F(KeyboardMouse, EitherShiftAccelerates) {
    InputFPS input = make_input();
    for (SDL_Keycode shift : {SDLK_LSHIFT, SDLK_RSHIFT}) {
        hold_key(shift);
        frame(input);
        EXPECT_TRUE(input.is_accelerating());
        hold_key(shift, false);
        frame(input);
        EXPECT_FALSE(input.is_accelerating());
    }
    hold_key(SDLK_w);
    frame(input);
    EXPECT_FALSE(input.is_accelerating());
}

TEST_F(KeyboardMouse, FireEdgesLastOneUpdateEach) {
    InputFPS input = make_input();
    // held: the left button per frame; then the expected fire, pressed edge and released edge.
    const struct {
        bool held;
        bool fire;
        bool pressed;
        bool released;
    } frames[] = {
        {false, false, false, false}, {true, true, true, false},   {true, true, false, false},
        {true, true, false, false},   {false, false, false, true}, {false, false, false, false},
        {true, true, true, false},    {false, false, false, true},
    };
    int number = 0;
    for (const auto& f : frames) {
        hold_left_button(f.held);
        // No click event is pushed here, so both edges must come from comparing the polled button
        // with the previous update.
        frame(input);
        EXPECT_EQ(input.is_firing(), f.fire) << "frame " << number;
        EXPECT_EQ(input.just_fired(), f.pressed) << "frame " << number;
        EXPECT_EQ(input.just_released_fire(), f.released) << "frame " << number;
        ++number;
    }
}

TEST_F(KeyboardMouse, ClicksBetweenTwoUpdatesGiveOneFireEdge) {
    // Per frame: the left-button events in SDL's queue and the button's state when the frame
    // reads it; then the expected fire, pressed edge and released edge.
    enum Click { down, up };
    // A press event sets the pressed edge even if the button is up again when polled, so a tap
    // gives both edges with fire false. The released edge depends on the final state: a re-click
    // while held ends down and reports a new press but no release. Two taps in one update still
    // give a single flag.
    const struct {
        const char* what;
        std::vector<Click> clicks;
        bool held;
        bool fire;
        bool pressed;
        bool released;
    } frames[] = {
        {"tap", {down, up}, false, false, true, true},
        {"nothing", {}, false, false, false, false},
        {"press", {down}, true, true, true, false},
        {"still held", {}, true, true, false, false},
        {"still held", {}, true, true, false, false},
        {"release", {up}, false, false, false, true},
        {"double tap", {down, up, down, up}, false, false, true, true},
        {"tap and hold", {down, up, down}, true, true, true, false},
        {"re-click while held", {up, down}, true, true, true, false},
        {"release", {up}, false, false, false, true},
    };
    // The rows form one sequence on one input; a "release" row expects its edge because the row
    // before it left the button down.
    InputFPS input = make_input();
    for (const auto& f : frames) {
        for (const Click click : f.clicks) {
            push_button(SDL_BUTTON_LEFT, click == down);
        }
        // Events do not change the fake button's state, so the state left after the clicks is set
        // by hand.
        hold_left_button(f.held);
        frame(input);
        EXPECT_EQ(input.is_firing(), f.fire) << f.what;
        EXPECT_EQ(input.just_fired(), f.pressed) << f.what;
        EXPECT_EQ(input.just_released_fire(), f.released) << f.what;
    }

    // Other buttons never fire.
    push_button(SDL_BUTTON_RIGHT, true);
    push_button(SDL_BUTTON_RIGHT, false);
    push_button(SDL_BUTTON_MIDDLE, true);
    frame(input);
    EXPECT_FALSE(input.just_fired());
    EXPECT_FALSE(input.just_released_fire());
}

TEST_F(KeyboardMouse, MouseModeAimsAtThePointerReadAfterTheMotionEvents) {
    InputFPS input = make_input();
    // The pointer matches neither motion event, so following an event instead of the polled
    // pointer would be noticed.
    place_pointer(640, 360);
    push_motion(10, 20);
    push_motion(30, 40);
    frame(input);
    EXPECT_EQ(input.get_aim_pos().x, 640);
    EXPECT_EQ(input.get_aim_pos().y, 360);
    EXPECT_TRUE(input.using_mouse());
}

TEST_F(KeyboardMouse, AimPointStaysOnScreen) {
    InputFPS input = make_input(800, 600);
    // The largest aim is one less than the size, 799 and 599, because pixels count from 0.
    const struct {
        SDL_Point pointer;
        SDL_Point aim;
    } cases[] = {
        {{-5, -7}, {0, 0}},      {{800, 600}, {799, 599}}, {{5000, 10}, {799, 10}},
        {{10, 5000}, {10, 599}}, {{799, 0}, {799, 0}},
    };
    for (const auto& c : cases) {
        place_pointer(c.pointer.x, c.pointer.y);
        frame(input);
        EXPECT_EQ(input.get_aim_pos().x, c.aim.x) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(input.get_aim_pos().y, c.aim.y) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST_F(KeyboardMouse, AimPositionIsTruncatedToWholePixels) {
    InputFPS input = make_input(800, 600);
    // Written straight into the fields with no update in between: the cut to whole pixels happens
    // in get_aim_pos, and 10.99 gives 10, not 11.
    input.aim_x = 10.99;
    input.aim_y = 0.5;
    EXPECT_EQ(input.get_aim_pos().x, 10);
    EXPECT_EQ(input.get_aim_pos().y, 0);
}

TEST_F(KeyboardMouse, SmallerScreenPullsTheAimPointOntoTheNewEdgeAtOnce) {
    place_pointer(1000, 700);
    InputFPS input = make_input(1280, 720);
    input.set_screen_size(640, 480);
    EXPECT_EQ(input.width, 640);
    EXPECT_EQ(input.height, 480);
    // No frame call precedes this: set_screen_size clamps by itself, 1000 to 639 and 700 to 479.
    EXPECT_EQ(input.aim_x, 639.0);
    EXPECT_EQ(input.aim_y, 479.0);

    // Already inside 320x240, so the point must keep its fractions.
    input.aim_x = 100.5;
    input.aim_y = 50.25;
    input.set_screen_size(320, 240);
    EXPECT_EQ(input.aim_x, 100.5);
    EXPECT_EQ(input.aim_y, 50.25);
}

}  // namespace
}  // namespace quarlen::test
