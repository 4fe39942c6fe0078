#pragma once

#include "platform/Sdl.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarlen {

// Whether the aim point follows the mouse pointer or is pushed by the right stick.
enum class AimMode { mouse, gamepad };

// The gamepad buttons the flight's screens answer to, by the role printed on them.
enum class PadButton { a, b, start, other };

// Merges keyboard, mouse and gamepad device 0 into the controls of a flight: a movement vector, an
// aim point, an accelerate flag and a fire control with its press and release edges. Errors of the
// gamepad layer never escape: they turn into no gamepad or a neutral reading.
//
// A pad that SDL's mapping database knows is read by role (sticks, triggers, A, B, START), since
// drivers number the same pad's axes differently (Linux puts the left trigger on axis 2); any
// other device is read by the raw indices below, the layout Windows reports for common pads.
class InputFPS {
  public:
    // The few platform calls a headless test cannot drive for real: the dummy video driver never
    // presses keys or mouse buttons, and SDL never fails to open or name a present joystick. The
    // game keeps SDL's own functions; tests substitute their own. Everything else is real SDL.
    struct Backend {
        const Uint8*(SDLCALL* keyboard_state)(int* numkeys) = SDL_GetKeyboardState;
        Uint32(SDLCALL* mouse_state)(int* x, int* y) = SDL_GetMouseState;
        SDL_Joystick*(SDLCALL* open_joystick)(int device_index) = SDL_JoystickOpen;
        const char*(SDLCALL* joystick_name)(SDL_Joystick* joystick) = SDL_JoystickName;
    };

    // Gamepad axes (sticks: negative is left or up), as raw indices; a mapped pad reads the same
    // roles through SDL's game-controller layer.
    static constexpr int AXIS_LEFT_X = 0;
    static constexpr int AXIS_LEFT_Y = 1;
    static constexpr int AXIS_RIGHT_X = 2;
    static constexpr int AXIS_RIGHT_Y = 3;
    static constexpr int AXIS_LT = 4;
    static constexpr int AXIS_RT = 5;
    static constexpr double MOVE_DEADZONE = 0.15;
    // Dead zone of the right stick, also the raw magnitude above which it takes over the aim.
    static constexpr double AIM_DEADZONE = 0.12;
    // A trigger counts as pressed above this normalised value (0 at rest, 1 fully pulled).
    static constexpr double TRIGGER_DEADZONE = 0.2;
    // Response-curve exponents of the right and left sticks.
    static constexpr double AIM_CURVE = 1.5;
    static constexpr double MOVE_CURVE = 1.15;
    // Gamepad aim speed at full deflection, in pixels per frame (times aim_friction).
    static constexpr double AIM_SPEED = 18.0;
    // Raw gamepad buttons: A (accelerates, confirms), B (cancels) and START (exit confirmation).
    static constexpr int BUTTON_ACCELERATE = 0;
    static constexpr int BUTTON_B = 1;
    static constexpr int BUTTON_START = 7;

    // Sized to the screen in pixels; the aim point starts at the mouse pointer.
    InputFPS(int width, int height);
    InputFPS(int width, int height, Backend backend);

    // Refreshes every control from this frame's window events and the current device states.
    void update(const std::vector<SDL_Event>& events);

    // Aim point truncated to whole pixels.
    SDL_Point get_aim_pos() const;
    // Movement vector, each component in -1 ... 1, x to the right, y downward.
    std::pair<double, double> get_move() const { return {move_x, move_y}; }
    bool is_accelerating() const { return accelerate; }
    bool is_firing() const { return fire; }
    // Fire went down in the last update.
    bool just_fired() const { return fire_pressed; }
    // Fire went up in the last update.
    bool just_released_fire() const { return fire_released; }
    bool using_mouse() const { return aim_mode == AimMode::mouse; }
    bool using_gamepad_aim() const { return aim_mode == AimMode::gamepad; }
    bool gamepad_connected() const { return joystick != nullptr; }
    // Whether the gamepad held is read by role through SDL's mapping database.
    bool gamepad_mapped() const { return controller != nullptr; }
    // The role of the gamepad button that this event presses, or absent when it presses none.
    // A mapped pad reports each press twice, as a raw and as a mapped event: only the mapped one
    // counts, so a press is never handled twice.
    static std::optional<PadButton> pad_button_pressed(const SDL_Event& event);
    // The gamepad's name; absent without a gamepad or when the device gives none.
    std::optional<std::string> get_gamepad_name() const;
    // Resizes the aim bounds (pixels) and pulls the aim point inside them at once.
    void set_screen_size(int new_width, int new_height);
    // Where the frame is shown in the window, in window coordinates: the mouse is read relative to
    // it, and scaled by its size against the aim bounds, so the aim point lies under the pointer
    // wherever the frame is shown. Until set, window and frame coincide.
    void set_pointer_place(SDL_Rect place) { pointer_place_ = place; }

    // Dead-zone rescale: 0 inside the zone, then rising from 0 to 1 with the sign of value.
    static double _deadzone(double value, double deadzone);
    // |value| raised to exponent, with the sign of value.
    static double _curve(double value, double exponent);
    // Whether a trigger reading is past TRIGGER_DEADZONE; negative readings come from triggers
    // that rest at -1 and are mapped onto 0 ... 1 first.
    static bool _trigger_pressed(double value);

    // Screen size in pixels: the bounds of the aim point.
    int width;
    int height;
    // Aim point in pixels, within 0 ... width - 1 and 0 ... height - 1 after an update.
    double aim_x = 0.0;
    double aim_y = 0.0;
    AimMode aim_mode = AimMode::mouse;
    // Movement vector, -1 ... 1 per component.
    double move_x = 0.0;
    double move_y = 0.0;
    bool accelerate = false;
    // Fire held, and its edges in the last update.
    bool fire = false;
    bool fire_pressed = false;
    bool fire_released = false;
    // Multiplier of the gamepad aim speed, written by the aim assist of the flight frame.
    double aim_friction = 1.0;
    // Gamepad device 0, or null when none is held.
    JoystickPtr joystick;
    // The same device opened by role when SDL knows its mapping, or null.
    GameControllerPtr controller;

  private:
    // Gamepad discovery: (re)opens device 0, replacing any handle held.
    void _init_joystick();
    // Gamepad check: drops the handle when no device is left, opens one when none is held.
    void _check_joystick();
    // Axis value in -1 ... 1; 0.0 without a gamepad, beyond the axis count or on a read error.
    double _get_axis(int axis) const;
    // Button state; not pressed without a gamepad, beyond the button count or on a read error.
    bool _get_button(int button) const;

    void open_first_device();
    void release_gamepad();
    // What the event scan saw of the devices and the left mouse button.
    struct EventScan {
        bool devices_changed = false;
        bool left_pressed = false;
        bool left_released = false;
    };

    // Applies mouse motion and notes device changes and left-button clicks.
    EventScan scan_events(const std::vector<SDL_Event>& events);
    std::pair<double, double> left_stick() const;
    std::pair<double, double> right_stick();
    void step_aim(double right_x, double right_y, SDL_Point pointer);
    void clamp_aim();
    // A click within the frame fires even when the button is up again by its end.
    void update_fire(bool held, const EventScan& scan);
    // A mouse position in window coordinates, as a point of the frame.
    std::pair<double, double> pointer_in_frame(int window_x, int window_y) const;

    Backend backend_;
    std::optional<SDL_Rect> pointer_place_;
};

}  // namespace quarlen
