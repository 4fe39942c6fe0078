#include "tests/flight/FlightFixture.h"

#include <ostream>
#include <string>

namespace quarlen::test {
namespace {

// A stick SDL has no mapping for, read by its raw axes, attached as device 0 while it lives.
class RawStick {
  public:
    RawStick() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = 4;
        desc.nbuttons = 8;
        desc.vendor_id = 0x5153;
        desc.product_id = 4;
        desc.name = "Quarlen aim stick";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_EQ(index_, 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(index_);
        EXPECT_NE(handle_, nullptr) << SDL_GetError();
    }
    RawStick(const RawStick&) = delete;
    RawStick& operator=(const RawStick&) = delete;
    ~RawStick() {
        if (handle_ != nullptr) {
            SDL_JoystickClose(handle_);
        }
        if (index_ >= 0) {
            SDL_JoystickDetachVirtual(index_);
        }
    }

    void push_right_stick_right() {
        ASSERT_EQ(
            SDL_JoystickSetVirtualAxis(handle_, InputFPS::AXIS_RIGHT_X, SDL_JOYSTICK_AXIS_MAX), 0)
            << SDL_GetError();
    }

  private:
    int index_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

enum class AimScreen { flying, exit_confirmation, game_over };

std::string screen_name(AimScreen state) {
    switch (state) {
        case AimScreen::flying:
            return "flying";
        case AimScreen::exit_confirmation:
            return "exit_confirmation";
        case AimScreen::game_over:
            return "game_over";
    }
    return "?";
}

void PrintTo(AimScreen state, std::ostream* out) {
    *out << screen_name(state);
}

class AimFrictionTest : public FlightFixture, public ::testing::WithParamInterface<AimScreen> {};

// A rock straight ahead stays on the screen centre whatever the world step does, as long as the
// view does not drift. The right stick, held full right, brings the aim onto it in the first frame:
// that frame's drawing sets the friction from it, and the second frame's aim moves by it.
TEST_P(AimFrictionTest, TheFrameSetsTheFrictionAndTheNextFrameAimsWithIt) {
    RawStick stick;
    ASSERT_NO_FATAL_FAILURE(stick.push_right_stick_right());
    auto flight = make_flight();
    FlightSeam seam(*flight);
    switch (GetParam()) {
        case AimScreen::flying:
            break;
        case AimScreen::exit_confirmation:
            seam.set_mode(
                {.state = FlightState::flying, .overlay = FlightOverlay::exit_confirmation});
            break;
        case AimScreen::game_over:
            seam.set_mode({.state = FlightState::game_over});
            break;
    }
    auto& rocks = seam.asteroid_field().asteroids;
    rocks.erase(rocks.begin() + 1, rocks.end());
    Asteroid& rock = rocks.front();
    rock.x = 0;
    rock.y = 0;
    rock.z = 1200;
    rock.sx = WIDTH / 2;
    rock.sy = HEIGHT / 2;
    rock.visible = true;
    const double full_step = InputFPS::AIM_SPEED;
    seam.input()->aim_x = WIDTH / 2 - full_step;
    seam.input()->aim_y = HEIGHT / 2;

    flight->run_frame();
    ASSERT_TRUE(seam.input()->using_gamepad_aim());
    ASSERT_EQ(seam.input()->aim_x, WIDTH / 2) << "the first step is at full speed";
    ASSERT_EQ(rock.sx, WIDTH / 2);
    ASSERT_TRUE(rock.visible);
    EXPECT_DOUBLE_EQ(seam.input()->aim_friction, AIM_FRICTION_MIN) << "aim on the rock's centre";

    flight->run_frame();
    EXPECT_DOUBLE_EQ(seam.input()->aim_x, WIDTH / 2 + full_step * AIM_FRICTION_MIN);
    // Now 5 whole pixels off the centre, of a radius of 100.
    EXPECT_DOUBLE_EQ(seam.input()->aim_friction, AIM_FRICTION_MIN + 0.05 * (1 - AIM_FRICTION_MIN));
}

INSTANTIATE_TEST_SUITE_P(States, AimFrictionTest,
                         ::testing::Values(AimScreen::flying, AimScreen::exit_confirmation,
                                           AimScreen::game_over),
                         [](const ::testing::TestParamInfo<AimScreen>& info) {
                             return screen_name(info.param);
                         });

}  // namespace
}  // namespace quarlen::test
