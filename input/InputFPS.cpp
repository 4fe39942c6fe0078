#include "input/InputFPS.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quarlen {

namespace {

// Full deflection of a raw joystick axis; the negative end (-32768) is clamped to -1.
constexpr double AXIS_FULL_SCALE = 32767.0;

// The pressed state of every key at one moment, indexed by scancode.
struct KeyboardSnapshot {
    const Uint8* keys = nullptr;
    int count = 0;

    // Looks a key up by the symbol it produces in the current layout.
    bool held(SDL_Keycode key) const {
        const SDL_Scancode code = SDL_GetScancodeFromKey(key);
        return keys != nullptr && code > SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
    }
};

struct PointerState {
    SDL_Point position{0, 0};
    bool left_held = false;
};

KeyboardSnapshot take_keyboard_snapshot(const InputFPS::Backend& backend) {
    KeyboardSnapshot snapshot;
    snapshot.keys = backend.keyboard_state(&snapshot.count);
    return snapshot;
}

PointerState read_pointer(const InputFPS::Backend& backend) {
    PointerState pointer;
    const Uint32 buttons = backend.mouse_state(&pointer.position.x, &pointer.position.y);
    pointer.left_held = (buttons & SDL_BUTTON_LMASK) != 0;
    return pointer;
}

// W A S D as a vector no longer than 1, so a diagonal is no faster than a straight line.
std::pair<double, double> keyboard_move(const KeyboardSnapshot& keyboard) {
    double x = 0.0;
    double y = 0.0;
    x -= keyboard.held(SDLK_a) ? 1.0 : 0.0;
    x += keyboard.held(SDLK_d) ? 1.0 : 0.0;
    y -= keyboard.held(SDLK_w) ? 1.0 : 0.0;
    y += keyboard.held(SDLK_s) ? 1.0 : 0.0;
    const double length = std::hypot(x, y);
    if (length > 1.0) {
        x /= length;
        y /= length;
    }
    return {x, y};
}

// The gamepad layers start lazily so that a game played without a gamepad pays nothing for them.
// Without the game-controller layer every pad is read by its raw indices.
bool start_joystick_layer() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 ||
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        return true;
    }
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

bool any_device_attached() {
    return start_joystick_layer() && SDL_NumJoysticks() > 0;
}

// A handle whose device is gone reads as nothing at all.
bool readable(SDL_Joystick* joystick) {
    return joystick != nullptr && SDL_JoystickGetAttached(joystick) == SDL_TRUE;
}

// The role of each raw axis index, for pads read through their mapping.
SDL_GameControllerAxis axis_role(int axis) {
    switch (axis) {
        case InputFPS::AXIS_LEFT_X:
            return SDL_CONTROLLER_AXIS_LEFTX;
        case InputFPS::AXIS_LEFT_Y:
            return SDL_CONTROLLER_AXIS_LEFTY;
        case InputFPS::AXIS_RIGHT_X:
            return SDL_CONTROLLER_AXIS_RIGHTX;
        case InputFPS::AXIS_RIGHT_Y:
            return SDL_CONTROLLER_AXIS_RIGHTY;
        case InputFPS::AXIS_LT:
            return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        case InputFPS::AXIS_RT:
            return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        default:
            return SDL_CONTROLLER_AXIS_INVALID;
    }
}

SDL_GameControllerButton button_role(int button) {
    switch (button) {
        case InputFPS::BUTTON_ACCELERATE:
            return SDL_CONTROLLER_BUTTON_A;
        case InputFPS::BUTTON_B:
            return SDL_CONTROLLER_BUTTON_B;
        case InputFPS::BUTTON_START:
            return SDL_CONTROLLER_BUTTON_START;
        default:
            return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

PadButton mapped_press(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::b;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        default:
            return PadButton::other;
    }
}

// A raw button means what the role it stands for on the raw layout means.
PadButton raw_press(Uint8 button) {
    return mapped_press(static_cast<Uint8>(button_role(button)));
}

double axis_value(Sint16 raw) {
    return std::clamp(raw / AXIS_FULL_SCALE, -1.0, 1.0);
}

}  // namespace

InputFPS::InputFPS(int width, int height) : InputFPS(width, height, Backend{}) {}

InputFPS::InputFPS(int width, int height, Backend backend)
    : width(width), height(height), backend_(backend) {
    const PointerState pointer = read_pointer(backend_);
    aim_x = pointer.position.x;
    aim_y = pointer.position.y;
    _init_joystick();
}

void InputFPS::update(const std::vector<SDL_Event>& events) {
    fire_pressed = false;
    fire_released = false;
    const EventScan scan = scan_events(events);
    if (scan.devices_changed) {
        _init_joystick();
    } else {
        _check_joystick();
    }

    const KeyboardSnapshot keyboard = take_keyboard_snapshot(backend_);
    const auto [pad_x, pad_y] = left_stick();
    // The stick overrides the keys rather than adding to them, so the speed never exceeds 1.
    if (pad_x != 0.0 || pad_y != 0.0) {
        move_x = pad_x;
        move_y = pad_y;
    } else {
        std::tie(move_x, move_y) = keyboard_move(keyboard);
    }

    const auto [right_x, right_y] = right_stick();
    const PointerState pointer = read_pointer(backend_);
    step_aim(right_x, right_y, pointer.position);
    clamp_aim();

    const bool shift_held = keyboard.held(SDLK_LSHIFT) || keyboard.held(SDLK_RSHIFT);
    const bool button_held = _get_button(BUTTON_ACCELERATE);
    const bool left_trigger_held = _trigger_pressed(_get_axis(AXIS_LT));
    accelerate = shift_held || button_held || left_trigger_held;

    update_fire(pointer.left_held || _trigger_pressed(_get_axis(AXIS_RT)), scan);
}

InputFPS::EventScan InputFPS::scan_events(const std::vector<SDL_Event>& events) {
    EventScan scan;
    for (const SDL_Event& event : events) {
        if (event.type == SDL_MOUSEMOTION) {
            aim_mode = AimMode::mouse;
            std::tie(aim_x, aim_y) = pointer_in_frame(event.motion.x, event.motion.y);
        } else if (event.type == SDL_JOYDEVICEADDED || event.type == SDL_JOYDEVICEREMOVED) {
            scan.devices_changed = true;
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            scan.left_pressed = true;
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            scan.left_released = true;
        }
    }
    return scan;
}

std::pair<double, double> InputFPS::left_stick() const {
    const double x = _curve(_deadzone(_get_axis(AXIS_LEFT_X), MOVE_DEADZONE), MOVE_CURVE);
    const double y = _curve(_deadzone(_get_axis(AXIS_LEFT_Y), MOVE_DEADZONE), MOVE_CURVE);
    return {x, y};
}

std::pair<double, double> InputFPS::right_stick() {
    const double raw_x = _get_axis(AXIS_RIGHT_X);
    const double raw_y = _get_axis(AXIS_RIGHT_Y);
    // Only a deliberate push takes the aim from the mouse; stick drift inside the zone does not.
    if (std::abs(raw_x) > AIM_DEADZONE || std::abs(raw_y) > AIM_DEADZONE) {
        aim_mode = AimMode::gamepad;
    }
    return {_curve(_deadzone(raw_x, AIM_DEADZONE), AIM_CURVE),
            _curve(_deadzone(raw_y, AIM_DEADZONE), AIM_CURVE)};
}

void InputFPS::step_aim(double right_x, double right_y, SDL_Point pointer) {
    if (aim_mode == AimMode::gamepad && gamepad_connected()) {
        const double speed = AIM_SPEED * aim_friction;
        aim_x += right_x * speed;
        aim_y += right_y * speed;
        return;
    }
    // Without a gamepad to steer it, the aim falls back to the pointer at once.
    aim_mode = AimMode::mouse;
    std::tie(aim_x, aim_y) = pointer_in_frame(pointer.x, pointer.y);
}

std::pair<double, double> InputFPS::pointer_in_frame(int window_x, int window_y) const {
    if (!pointer_place_ || pointer_place_->w <= 0 || pointer_place_->h <= 0) {
        return {window_x, window_y};
    }
    const SDL_Rect& place = *pointer_place_;
    return {static_cast<double>(window_x - place.x) * width / place.w,
            static_cast<double>(window_y - place.y) * height / place.h};
}

void InputFPS::clamp_aim() {
    aim_x = std::max(0.0, std::min(width - 1.0, aim_x));
    aim_y = std::max(0.0, std::min(height - 1.0, aim_y));
}

void InputFPS::update_fire(bool held, const EventScan& scan) {
    const bool was_held = fire;
    fire = held;
    // A tap whose press and release both fall within one frame never shows in the button's state;
    // its events still count, as one edge however many clicks the frame brought.
    fire_pressed = (fire && !was_held) || scan.left_pressed;
    // The mouse button and the trigger are one control: it is released only once both are up.
    fire_released = !fire && (was_held || scan.left_released);
}

std::optional<PadButton> InputFPS::pad_button_pressed(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        return mapped_press(event.cbutton.button);
    }
    if (event.type == SDL_JOYBUTTONDOWN &&
        SDL_GameControllerFromInstanceID(event.jbutton.which) == nullptr) {
        return raw_press(event.jbutton.button);
    }
    return std::nullopt;
}

SDL_Point InputFPS::get_aim_pos() const {
    return SDL_Point{static_cast<int>(aim_x), static_cast<int>(aim_y)};
}

std::optional<std::string> InputFPS::get_gamepad_name() const {
    if (!joystick) {
        return std::nullopt;
    }
    const char* name = backend_.joystick_name(joystick.get());
    if (name == nullptr) {
        return std::nullopt;
    }
    return std::string(name);
}

void InputFPS::set_screen_size(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    clamp_aim();
}

double InputFPS::_deadzone(double value, double deadzone) {
    const double magnitude = std::abs(value);
    if (magnitude <= deadzone) {
        return 0.0;
    }
    // Rescaled so that the response starts near 0 just outside the zone instead of jumping.
    const double rescaled = std::min((magnitude - deadzone) / (1.0 - deadzone), 1.0);
    return std::copysign(rescaled, value);
}

double InputFPS::_curve(double value, double exponent) {
    if (value == 0.0) {
        return 0.0;
    }
    return std::copysign(std::pow(std::abs(value), exponent), value);
}

bool InputFPS::_trigger_pressed(double value) {
    const double normalised = value < 0.0 ? (value + 1.0) / 2.0 : value;
    return normalised > TRIGGER_DEADZONE;
}

void InputFPS::_init_joystick() {
    if (!any_device_attached()) {
        release_gamepad();
        return;
    }
    open_first_device();
}

void InputFPS::_check_joystick() {
    if (!any_device_attached()) {
        release_gamepad();
        return;
    }
    if (!joystick) {
        open_first_device();
    }
}

void InputFPS::open_first_device() {
    // An SDL joystick is ready as soon as it is opened. Opening before the old handles are released
    // keeps a device that is still index 0 open throughout (SDL counts references per device).
    // A failed open leaves nothing held, and the player goes on with keyboard and mouse; a pad
    // whose mapping cannot be opened is read raw.
    JoystickPtr opened(backend_.open_joystick(0));
    GameControllerPtr mapped;
    if (opened && SDL_IsGameController(0) == SDL_TRUE) {
        mapped.reset(SDL_GameControllerOpen(0));
    }
    controller = std::move(mapped);
    joystick = std::move(opened);
}

void InputFPS::release_gamepad() {
    controller.reset();
    joystick.reset();
}

double InputFPS::_get_axis(int axis) const {
    if (!readable(joystick.get())) {
        return 0.0;
    }
    if (controller) {
        // A mapped trigger reads 0 ... 1 and a role the mapping lacks reads 0.
        const SDL_GameControllerAxis role = axis_role(axis);
        if (SDL_GameControllerHasAxis(controller.get(), role) != SDL_TRUE) {
            return 0.0;
        }
        return axis_value(SDL_GameControllerGetAxis(controller.get(), role));
    }
    // A negative count is an error of the layer, and excludes every axis.
    if (axis < 0 || axis >= SDL_JoystickNumAxes(joystick.get())) {
        return 0.0;
    }
    return axis_value(SDL_JoystickGetAxis(joystick.get(), axis));
}

bool InputFPS::_get_button(int button) const {
    if (!readable(joystick.get())) {
        return false;
    }
    if (controller) {
        const SDL_GameControllerButton role = button_role(button);
        return SDL_GameControllerHasButton(controller.get(), role) == SDL_TRUE &&
               SDL_GameControllerGetButton(controller.get(), role) == 1;
    }
    if (button < 0 || button >= SDL_JoystickNumButtons(joystick.get())) {
        return false;
    }
    return SDL_JoystickGetButton(joystick.get(), button) == 1;
}

}  // namespace quarlen
