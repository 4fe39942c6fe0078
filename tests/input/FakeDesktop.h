#pragma once

#include "input/InputFPS.h"

namespace quarlen::test {

// Keyboard and mouse state that a test sets by hand, because the dummy video driver never presses
// keys or buttons. InputFPS reads it through the backend below; joysticks stay real SDL.

// Releases every key and the left button, and puts the pointer at (0, 0).
void reset_desktop();
void hold_key(SDL_Keycode key, bool held = true);
// Pointer position in window pixels.
void place_pointer(int x, int y);
void hold_left_button(bool held = true);
// SDL's real joystick calls with the fake keyboard and mouse.
InputFPS::Backend fake_desktop();

}  // namespace quarlen::test
