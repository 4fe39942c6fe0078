/*
 * Checks how InputFPS merges a gamepad with the keyboard and mouse: who steers, who owns the aim,
 * when triggers and button A count, and what happens as pads come and go. The tests set device
 * state, then call frame, which drains SDL's queue into update; calling update with an empty list
 * instead hides plug and unplug events from the input. Aim ownership persists between updates, so
 * tests that need gamepad aim first push the right stick. Two tests swap a backend function for
 * one that fails.
 */
#include "input/InputFPS.h"
#include "tests/input/FakeDesktop.h"
#include "tests/input/InputFixture.h"

#include <gtest/gtest.h>

namespace quarlen::test {
namespace {

class Gamepad : public InputFixture {
  protected:
    // A pad, an input that holds it, and the right stick pushed once so that the aim is the
    // stick's.
    SDL_Joystick* enter_gamepad_aim(InputFPS& input, SDL_Joystick* pad) {
        // 0.5 is past the 0.12 dead zone, so this frame hands the aim to the stick and also moves
        // it about 5.1 pixels. Centring the stick afterwards stops the drift while the ownership
        // stays, so callers should compare with the aim they read after this call, not with the
        // pointer.
        set_axis(pad, InputFPS::AXIS_RIGHT_X, 0.5);
        frame(input);
        set_axis(pad, InputFPS::AXIS_RIGHT_X, 0.0);
        frame(input);
        EXPECT_TRUE(input.using_gamepad_aim());
        return pad;
    }
};

TEST_F(Gamepad, LeftStickReplacesTheKeyboardInsteadOfAddingToIt) {
    SDL_Joystick* pad = attach_pad();
    InputFPS input = make_input();
    ASSERT_TRUE(input.gamepad_connected());
    hold_key(SDLK_w);
    hold_key(SDLK_d);

    set_axis(pad, InputFPS::AXIS_LEFT_X, 0.5);
    frame(input);
    // W and D are still held; the stick's half deflection is (0.5 - 0.15) / 0.85 = 0.412, and
    // 0.412^1.15 = 0.3605. The zero in move_y shows that W adds nothing while the stick is out.
    EXPECT_NEAR(input.move_x, 0.3605, 0.001);
    EXPECT_EQ(input.move_y, 0.0);

    set_axis(pad, InputFPS::AXIS_LEFT_X, 0.0);
    set_axis(pad, InputFPS::AXIS_LEFT_Y, -1.0);
    frame(input);
    EXPECT_EQ(input.get_move(), std::make_pair(0.0, -1.0));

    // Inside the dead zone the stick counts as released and the keys steer again.
    set_axis(pad, InputFPS::AXIS_LEFT_X, 0.15);
    set_axis(pad, InputFPS::AXIS_LEFT_Y, -0.1);
    frame(input);
    EXPECT_NEAR(input.move_x, 0.70710678, 1e-6);
    EXPECT_NEAR(input.move_y, -0.70710678, 1e-6);
    EXPECT_TRUE(input.using_mouse()) << "the left stick never takes the aim";
}

TEST_F(Gamepad, RightStickTakesTheAimOnlyBeyondItsDeadZone) {
    const struct {
        int axis;
        double value;
        bool switches;
    } cases[] = {
        {InputFPS::AXIS_RIGHT_X, 0.12, false},
        {InputFPS::AXIS_RIGHT_X, 0.13, true},
        {InputFPS::AXIS_RIGHT_Y, -0.12, false},
        {InputFPS::AXIS_RIGHT_Y, -0.13, true},
    };
    SDL_Joystick* pad = attach_pad();
    for (const auto& c : cases) {
        // Gamepad aim outlasts the stick's release, so a shared input would carry it from one case
        // into the next.
        InputFPS input = make_input();
        set_axis(pad, c.axis, c.value);
        frame(input);
        EXPECT_EQ(input.using_gamepad_aim(), c.switches) << "axis " << c.axis << " at " << c.value;
        set_axis(pad, c.axis, 0.0);
    }
}

TEST_F(Gamepad, MouseMotionTakesTheAimBackAndTheStickWinsOverMotionInTheSameUpdate) {
    SDL_Joystick* pad = attach_pad();
    place_pointer(500, 300);
    InputFPS input = make_input();
    enter_gamepad_aim(input, pad);

    // The event says (200, 100) but the fake pointer still stands at (500, 300), so the two
    // sources can be told apart.
    push_motion(200, 100);
    frame(input);
    EXPECT_TRUE(input.using_mouse());
    EXPECT_EQ(input.aim_x, 500.0) << "mouse mode aims at the pointer";
    EXPECT_EQ(input.aim_y, 300.0);

    // The stick starts from the motion's position, not from the pointer read afterwards.
    push_motion(200, 100);
    set_axis(pad, InputFPS::AXIS_RIGHT_X, 1.0);
    frame(input);
    EXPECT_TRUE(input.using_gamepad_aim());
    EXPECT_DOUBLE_EQ(input.aim_x, 200.0 + InputFPS::AIM_SPEED);
    EXPECT_DOUBLE_EQ(input.aim_y, 100.0);
}

TEST_F(Gamepad, AimSpeedFollowsDeflectionAndFriction) {
    // step is the pixels per update on one axis: the deflection past 0.12, rescaled, raised to
    // 1.5, times AIM_SPEED of 18 and the friction. For 0.5 at friction 0.3: 0.38 / 0.88 = 0.4318,
    // to the power 1.5 is 0.2838, times 18 x 0.3 gives 1.532.
    const struct {
        double deflection;
        double friction;
        double step;
    } cases[] = {
        {0.2, 1.0, 0.4933}, {1.0, 1.0, 18.0},   {1.0, 0.3, 5.4},
        {-1.0, 1.0, -18.0}, {0.5, 0.3, 1.5324},
    };
    SDL_Joystick* pad = attach_pad();
    place_pointer(640, 360);
    for (const auto& c : cases) {
        InputFPS input = make_input();
        input.aim_friction = c.friction;
        set_axis(pad, InputFPS::AXIS_RIGHT_X, c.deflection);
        // Both axes get the same deflection and each must move by the whole step: a diagonal push
        // is not shortened the way diagonal keys are.
        set_axis(pad, InputFPS::AXIS_RIGHT_Y, c.deflection);
        for (int step = 1; step <= 3; ++step) {
            frame(input);
            EXPECT_NEAR(input.aim_x, 640.0 + step * c.step, 0.002 * step) << c.deflection;
            EXPECT_NEAR(input.aim_y, 360.0 + step * c.step, 0.002 * step) << c.deflection;
        }
        set_axis(pad, InputFPS::AXIS_RIGHT_X, 0.0);
        set_axis(pad, InputFPS::AXIS_RIGHT_Y, 0.0);
    }
}

TEST_F(Gamepad, ReleasedStickLeavesTheAimWhereItWasAndTheEdgesClampIt) {
    SDL_Joystick* pad = attach_pad();
    place_pointer(640, 360);
    InputFPS input = make_input(800, 600);
    set_axis(pad, InputFPS::AXIS_RIGHT_Y, 1.0);
    frame(input);
    // One update at full deflection moved y from 360 to 378; the two updates with the stick
    // centred must leave it there and not snap back to the pointer.
    set_axis(pad, InputFPS::AXIS_RIGHT_Y, 0.0);
    frame(input);
    frame(input);
    EXPECT_EQ(input.get_aim_pos().x, 640);
    EXPECT_EQ(input.get_aim_pos().y, 378);
    EXPECT_TRUE(input.using_gamepad_aim());

    // Written directly, 799.7 is past the last column; the next update has to clamp it to 799 even
    // though the stick is at rest.
    input.aim_x = 800 - 0.3;
    frame(input);
    EXPECT_EQ(input.aim_x, 799.0);
    EXPECT_EQ(input.get_aim_pos().x, 799);

    set_axis(pad, InputFPS::AXIS_RIGHT_X, -1.0);
    set_axis(pad, InputFPS::AXIS_RIGHT_Y, 1.0);
    for (int i = 0; i < 60; ++i) {
        frame(input);
    }
    EXPECT_EQ(input.aim_x, 0.0);
    EXPECT_EQ(input.aim_y, 599.0);
}

TEST_F(Gamepad, TriggersAndButtonAAccelerateAndFire) {
    // A raw trigger reading of 0 or more counts as it is; a mapped trigger's whole travel, -1 to 1
    // on the device, is 0 to 1, so its raw 0.1 is past the threshold.
    const struct {
        // The -0.5 row is pressed on both devices, since a negative raw reading is taken over the
        // full travel: (-0.5 + 1) / 2 = 0.25, above 0.2. At 0.1 the raw device reads 0.1, below
        // 0.2, while the mapped one reads (0.1 + 1) / 2 = 0.55.
        double left_trigger;
        bool button_a;
        bool accelerate_raw;
        bool accelerate_mapped;
    } accelerate_cases[] = {
        {-0.5, false, true, true}, {1.0, false, true, true},    {0.1, false, false, true},
        {-1.0, true, true, true},  {-1.0, false, false, false},
    };
    for (const bool mapped : {false, true}) {
        SDL_Joystick* pad =
            attach_pad(6, 15, nullptr,
                       mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK);
        set_axis(pad, InputFPS::AXIS_LT, -1.0);
        set_axis(pad, InputFPS::AXIS_RT, -1.0);
        InputFPS input = make_input();
        frame(input);
        ASSERT_EQ(input.gamepad_mapped(), mapped);
        EXPECT_FALSE(input.is_accelerating()) << "triggers rest at -1";
        EXPECT_FALSE(input.is_firing());

        for (const auto& c : accelerate_cases) {
            set_axis(pad, InputFPS::AXIS_LT, c.left_trigger);
            set_button(pad, InputFPS::BUTTON_ACCELERATE, c.button_a);
            frame(input);
            EXPECT_EQ(input.is_accelerating(), mapped ? c.accelerate_mapped : c.accelerate_raw)
                << "trigger " << c.left_trigger << " button " << c.button_a << " mapped " << mapped;
        }

        set_axis(pad, InputFPS::AXIS_RT, 0.21);
        frame(input);
        EXPECT_TRUE(input.is_firing());
        EXPECT_TRUE(input.just_fired());
        frame(input);
        EXPECT_FALSE(input.just_fired());
        // The mouse button and the trigger are one fire control: letting go of one of two keeps it.
        hold_left_button();
        set_axis(pad, InputFPS::AXIS_RT, -1.0);
        frame(input);
        EXPECT_TRUE(input.is_firing());
        EXPECT_FALSE(input.just_released_fire());
        hold_left_button(false);
        frame(input);
        EXPECT_FALSE(input.is_firing());
        EXPECT_TRUE(input.just_released_fire());
        // The next pass attaches its own pad, and an input takes the first device, so this one has
        // to be gone by then.
        detach_pad(pad);
        frame(input);
    }
}

TEST_F(Gamepad, DeviceWithFourAxesHasNoTriggersButWorkingSticks) {
    SDL_Joystick* pad = attach_pad(4, 15);
    place_pointer(640, 360);
    InputFPS input = make_input();
    set_axis(pad, InputFPS::AXIS_RIGHT_X, 1.0);
    frame(input);
    // With four axes there is none left for either trigger to read, and that must count as
    // released.
    EXPECT_FALSE(input.is_accelerating());
    EXPECT_FALSE(input.is_firing());
    EXPECT_EQ(input.aim_x, 640.0 + InputFPS::AIM_SPEED);
}

TEST_F(Gamepad, DeviceWithoutButtonsReadsButtonANotPressed) {
    SDL_Joystick* pad = attach_pad(6, 0);
    InputFPS input = make_input();
    frame(input);
    EXPECT_FALSE(input.is_accelerating());
    set_axis(pad, InputFPS::AXIS_LT, 1.0);
    frame(input);
    EXPECT_TRUE(input.is_accelerating());
}

TEST_F(Gamepad, UnpluggingTheOnlyPadReturnsTheAimToThePointerInThatFrame) {
    SDL_Joystick* pad = attach_pad();
    place_pointer(640, 360);
    InputFPS input = make_input();
    enter_gamepad_aim(input, pad);
    set_axis(pad, InputFPS::AXIS_RT, 1.0);
    frame(input);
    ASSERT_TRUE(input.is_firing());

    // No motion event is pushed, so it is the unplugging itself that gives the aim back to the
    // pointer.
    place_pointer(50, 60);
    detach_pad(pad);
    frame(input);
    EXPECT_FALSE(input.gamepad_connected());
    EXPECT_TRUE(input.using_mouse());
    EXPECT_EQ(input.aim_x, 50.0);
    EXPECT_EQ(input.aim_y, 60.0);
    EXPECT_FALSE(input.is_firing());
    EXPECT_TRUE(input.just_released_fire());
    EXPECT_EQ(input.get_gamepad_name(), std::nullopt);
}

TEST_F(Gamepad, UnpluggingPadZeroHandsOverToTheNextPadAndGamepadAimGoesOn) {
    SDL_Joystick* first = attach_pad(6, 15, "Pad uno");
    SDL_Joystick* second = attach_pad(6, 15, "Pad due");
    place_pointer(640, 360);
    InputFPS input = make_input();
    EXPECT_EQ(input.get_gamepad_name(), "Pad uno");
    enter_gamepad_aim(input, first);
    const double aim_x = input.aim_x;

    detach_pad(first);
    frame(input);
    EXPECT_TRUE(input.gamepad_connected());
    EXPECT_EQ(input.get_gamepad_name(), "Pad due");
    EXPECT_TRUE(input.using_gamepad_aim());
    EXPECT_EQ(input.aim_x, aim_x);

    set_axis(second, InputFPS::AXIS_RIGHT_X, 1.0);
    frame(input);
    EXPECT_EQ(input.aim_x, aim_x + InputFPS::AIM_SPEED);
}

TEST_F(Gamepad, PadPluggedInLaterIsOpenedInTheFrameThatReportsIt) {
    InputFPS input = make_input();
    frame(input);
    ASSERT_FALSE(input.gamepad_connected());

    SDL_Joystick* pad = attach_pad();
    // Set before the input has opened the pad: one update must handle the added event and then
    // read the stick.
    set_axis(pad, InputFPS::AXIS_RIGHT_X, 1.0);
    frame(input);
    EXPECT_TRUE(input.gamepad_connected());
    // attach_pad passed no name, so this is SDL's default for a virtual game controller.
    EXPECT_EQ(input.get_gamepad_name(), "Virtual Controller");
    EXPECT_TRUE(input.using_gamepad_aim());
}

TEST_F(Gamepad, PadWhoseEventNeverArrivesIsOpenedByTheNextCheck) {
    InputFPS input = make_input();
    attach_pad();
    // The added event stays in SDL's queue and the update gets an empty list, so it has to find
    // the pad by itself.
    input.update({});
    EXPECT_TRUE(input.gamepad_connected());
}

TEST_F(Gamepad, PadThatVanishedBeforeItsEventsLeavesNothingHeld) {
    SDL_Joystick* pad = attach_pad();
    detach_pad(pad);
    // Both events are still queued while the device is gone, so the constructor finds nothing and
    // the added event refers to a pad that cannot be opened.
    InputFPS input = make_input();
    EXPECT_FALSE(input.gamepad_connected());
    frame(input);  // delivers the late added and removed events together
    EXPECT_FALSE(input.gamepad_connected());
    EXPECT_TRUE(input.using_mouse());
}

TEST_F(Gamepad, UnpluggedPadStillHeldReadsNeutral) {
    SDL_Joystick* first = attach_pad();
    attach_pad();
    InputFPS input = make_input();
    frame(input);
    set_axis(first, InputFPS::AXIS_LEFT_X, 1.0);
    set_axis(first, InputFPS::AXIS_LT, 1.0);
    set_button(first, InputFPS::BUTTON_ACCELERATE, true);
    frame(input);
    ASSERT_TRUE(input.is_accelerating());
    ASSERT_EQ(input.move_x, 1.0);

    // Its removal is not delivered yet: the dead handle stays until then, but reads as released.
    detach_pad(first);
    hold_key(SDLK_s);
    input.update({});
    EXPECT_TRUE(input.gamepad_connected());
    EXPECT_FALSE(input.is_accelerating());
    EXPECT_EQ(input.get_move(), std::make_pair(0.0, 1.0));
}

SDL_Joystick* SDLCALL failing_open(int) {
    return nullptr;
}
const char* SDLCALL failing_name(SDL_Joystick*) {
    return nullptr;
}

TEST_F(Gamepad, PadThatCannotBeOpenedLeavesKeyboardAndMouseInCharge) {
    SDL_Joystick* pad = attach_pad();
    // Both would be visible if the pad were read: the stick would take the aim and the button
    // would accelerate.
    set_axis(pad, InputFPS::AXIS_RIGHT_X, 1.0);
    set_button(pad, InputFPS::BUTTON_ACCELERATE, true);
    InputFPS::Backend backend = fake_desktop();
    backend.open_joystick = failing_open;
    place_pointer(70, 80);
    InputFPS input(SCREEN_W, SCREEN_H, backend);
    EXPECT_FALSE(input.gamepad_connected());

    hold_key(SDLK_a);
    frame(input);
    EXPECT_FALSE(input.gamepad_connected());
    EXPECT_TRUE(input.using_mouse());
    EXPECT_EQ(input.get_aim_pos().x, 70);
    EXPECT_EQ(input.get_move(), std::make_pair(-1.0, 0.0));
    EXPECT_FALSE(input.is_accelerating());
    EXPECT_EQ(input.get_gamepad_name(), std::nullopt);
}

TEST_F(Gamepad, NamelessPadStillWorks) {
    SDL_Joystick* pad = attach_pad();
    InputFPS::Backend backend = fake_desktop();
    backend.joystick_name = failing_name;
    InputFPS input(SCREEN_W, SCREEN_H, backend);
    set_axis(pad, InputFPS::AXIS_LEFT_Y, 1.0);
    frame(input);
    EXPECT_TRUE(input.gamepad_connected());
    EXPECT_EQ(input.get_gamepad_name(), std::nullopt);
    EXPECT_EQ(input.move_y, 1.0);
}

}  // namespace
}  // namespace quarlen::test
