/*
 * Drives real SDL joystick code without hardware: pads are virtual devices that tests set by
 * handle, while the keyboard and mouse come from the fake desktop. A change to a pad or a pushed
 * event reaches the input when frame pumps SDL, collects the queue and hands it to update. Start
 * and end of a test detach the virtual devices first and drain the queue last, because detaching
 * queues events of its own.
 */
#include "tests/input/InputFixture.h"

#include "tests/input/FakeDesktop.h"
#include "tests/support/TestSdl.h"

#include <algorithm>
#include <cmath>

namespace quarlen::test {

namespace {

void detach_every_virtual_device() {
    // Counts down because a detach shifts the later device indices by one; counting up would skip
    // devices.
    for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
        if (SDL_JoystickIsVirtual(index) == SDL_TRUE) {
            SDL_JoystickDetachVirtual(index);
        }
    }
}

// Device indices move as pads come and go while the instance ID stays, so the index is looked up
// at the time of use. Gives -1 for a pad already detached.
int device_index_of(SDL_JoystickID instance) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            return index;
        }
    }
    return -1;
}

Sint16 raw_axis(double value) {
    const double scaled = std::round(std::clamp(value, -1.0, 1.0) * 32767.0);
    // 0.5 becomes 16383.5, rounded to 16384. -1 gets the type's real minimum of -32768, which
    // scaling by 32767 would miss by one.
    return value <= -1.0 ? SDL_JOYSTICK_AXIS_MIN : static_cast<Sint16>(scaled);
}

}  // namespace

void InputFixture::SetUp() {
    ensure_sdl();
    reset_desktop();
    detach_every_virtual_device();
    take_events();
}

void InputFixture::TearDown() {
    // detach_pad leaves its handle open and in pads_, so handles of unplugged pads are closed here
    // too.
    for (SDL_Joystick* pad : pads_) {
        SDL_JoystickClose(pad);
    }
    pads_.clear();
    detach_every_virtual_device();
    take_events();
}

SDL_Joystick* InputFixture::attach_pad(int axes, int buttons, const char* name,
                                       SDL_JoystickType type) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    pads_.push_back(pad);
    return pad;
}

void InputFixture::detach_pad(SDL_Joystick* pad) {
    const int index = device_index_of(SDL_JoystickInstanceID(pad));
    ASSERT_GE(index, 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
}

void InputFixture::set_axis(SDL_Joystick* pad, int axis, double value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, axis, raw_axis(value)), 0) << SDL_GetError();
}

void InputFixture::set_button(SDL_Joystick* pad, int button, bool held) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, held ? SDL_PRESSED : SDL_RELEASED), 0)
        << SDL_GetError();
}

// Sends the event alone; the fake pointer stays where place_pointer put it.
void InputFixture::push_motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void InputFixture::push_button(Uint8 button, bool pressed) {
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

std::vector<SDL_Event> InputFixture::take_events() {
    SDL_PumpEvents();
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        events.push_back(event);
    }
    return events;
}

void InputFixture::frame(InputFPS& input) {
    input.update(take_events());
}

InputFPS InputFixture::make_input(int w, int h) {
    return InputFPS(w, h, fake_desktop());
}

}  // namespace quarlen::test
