#pragma once

#include "input/InputFPS.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarlen::test {

// Real SDL with a fake keyboard and mouse, and real virtual gamepads that are attached per test and
// all detached again afterwards, with SDL's event queue drained on both ends.
class InputFixture : public ::testing::Test {
  protected:
    static constexpr int SCREEN_W = 1280;
    static constexpr int SCREEN_H = 720;

    void SetUp() override;
    void TearDown() override;

    // Attaches a virtual gamepad (it becomes the last device index) and returns a handle that the
    // test uses to set its axes and buttons. SDL maps a pad of the game-controller type in the
    // raw order of the input's axes (sticks, then triggers) and buttons (A, B, ...); a device of
    // any other type it cannot map, and the input reads it raw.
    SDL_Joystick* attach_pad(int axes = 6, int buttons = 15, const char* name = nullptr,
                             SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    // Unplugs a pad attached by attach_pad.
    void detach_pad(SDL_Joystick* pad);
    // Sets an axis to a real value in -1 ... 1 (raw = value x 32767, -1 reads as raw -32768).
    void set_axis(SDL_Joystick* pad, int axis, double value);
    void set_button(SDL_Joystick* pad, int button, bool held);

    // Puts a mouse-motion event into SDL's queue.
    void push_motion(int x, int y);
    // Puts a mouse button's press or release into SDL's queue.
    void push_button(Uint8 button, bool pressed);
    // Pumps SDL (which also refreshes joystick values) and takes every queued event.
    std::vector<SDL_Event> take_events();
    // One frame as the game loop runs it: take the events and hand them to update.
    void frame(InputFPS& input);

    InputFPS make_input(int w = SCREEN_W, int h = SCREEN_H);

  private:
    std::vector<SDL_Joystick*> pads_;
};

}  // namespace quarlen::test
