/*
 * Stands in for SDL's keyboard and mouse queries: the setters write three file-level variables,
 * and the two callbacks in the backend read them. That state is shared by every input built on
 * this backend and outlives a test, so reset_desktop has to run between tests.
 */
#include "tests/input/FakeDesktop.h"

#include <array>

namespace quarlen::test {

namespace {

std::array<Uint8, SDL_NUM_SCANCODES> keys{};
SDL_Point pointer{0, 0};
bool left_button = false;

const Uint8* SDLCALL fake_keyboard_state(int* numkeys) {
    if (numkeys != nullptr) {
        *numkeys = static_cast<int>(keys.size());
    }
    // Hands out the live array, so later hold_key calls show through a pointer taken earlier.
    return keys.data();
}

Uint32 SDLCALL fake_mouse_state(int* x, int* y) {
    if (x != nullptr) {
        *x = pointer.x;
    }
    if (y != nullptr) {
        *y = pointer.y;
    }
    return left_button ? SDL_BUTTON_LMASK : 0u;
}

}  // namespace

void reset_desktop() {
    keys.fill(0);
    pointer = SDL_Point{0, 0};
    left_button = false;
}

void hold_key(SDL_Keycode key, bool held) {
    keys[SDL_GetScancodeFromKey(key)] = held ? 1 : 0;
}

void place_pointer(int x, int y) {
    pointer = SDL_Point{x, y};
}

void hold_left_button(bool held) {
    left_button = held;
}

InputFPS::Backend fake_desktop() {
    InputFPS::Backend backend;
    backend.keyboard_state = fake_keyboard_state;
    backend.mouse_state = fake_mouse_state;
    return backend;
}

}  // namespace quarlen::test
