#include "tests/flight/FlightFixture.h"

#include <ostream>
#include <string>

namespace quarlen::test {
namespace {

// Where a pad's driver puts each role: the raw axis and button indices it reports.
struct PadLayout {
    const char* name;
    Uint16 product_id;
    int right_x_axis;
    int left_trigger_axis;
    int right_trigger_axis;
    // SDL's mapping of these raw indices to roles, without the GUID and name in front.
    const char* mapping;
};

constexpr int BUTTON_A = 0;
constexpr int BUTTON_B = 1;
constexpr int BUTTON_START = 7;

void PrintTo(const PadLayout& layout, std::ostream* out) {
    *out << layout.name;
}

// One common pad as two platforms' drivers report it.
const PadLayout LAYOUTS[] = {
    {"windows", 1, 2, 4, 5,
     "a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,leftshoulder:b4,rightshoulder:b5,leftstick:b8,"
     "rightstick:b9,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,"},
    {"linux", 2, 3, 2, 5,
     "a:b0,b:b1,x:b2,y:b3,back:b6,guide:b8,start:b7,leftshoulder:b4,rightshoulder:b5,"
     "leftstick:b9,rightstick:b10,leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,"
     "righttrigger:a5,"},
};

// A virtual pad of its own vendor, so that the mappings given here reach no other test's pads.
class VirtualPad {
  public:
    VirtualPad(SDL_JoystickType type, Uint16 product_id) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.vendor_id = 0x5153;
        desc.product_id = product_id;
        desc.name = "Quarlen test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index_, 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(index_);
        EXPECT_NE(handle_, nullptr) << SDL_GetError();
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { unplug(); }

    std::string guid() const {
        char text[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handle_), text, sizeof text);
        return text;
    }
    void set_axis(int axis, Sint16 value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle_, axis, value), 0) << SDL_GetError();
    }
    void set_button(int button, bool held) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(handle_, button, held ? SDL_PRESSED : SDL_RELEASED),
                  0)
            << SDL_GetError();
    }
    void unplug() {
        if (handle_ == nullptr) {
            return;
        }
        const SDL_JoystickID instance = SDL_JoystickInstanceID(handle_);
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
                SDL_JoystickDetachVirtual(index);
            }
        }
    }

  private:
    int index_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

class GamepadLayoutTest : public FlightFixture, public ::testing::WithParamInterface<PadLayout> {
  protected:
    // The mappings need SDL's game-controller layer. It stays started afterwards, as in the game:
    // quitting it under the flights' input objects, which started it once, would leave later
    // tests' pads reporting each press twice.
    void SetUp() override {
        FlightFixture::SetUp();
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        }
    }
    void TearDown() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // Plugs in the layout's pad, known to SDL by its mapping, with both triggers at rest.
    std::unique_ptr<VirtualPad> plug_in(const PadLayout& layout) {
        auto pad =
            std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_GAMECONTROLLER, layout.product_id);
        const std::string mapping = pad->guid() + ",Quarlen test pad," + layout.mapping;
        EXPECT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        // A virtual pad starts with raw axes 4 and 5 pulled, where Windows puts the triggers.
        for (int axis = 0; axis < 6; ++axis) {
            const bool trigger =
                axis == layout.left_trigger_axis || axis == layout.right_trigger_axis;
            pad->set_axis(axis, trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
        }
        return pad;
    }

    static void press(TravelGame& flight, VirtualPad& pad, int button) {
        pad.set_button(button, true);
        flight.run_frame();
        pad.set_button(button, false);
        flight.run_frame();
    }
};

TEST_P(GamepadLayoutTest, APadIsReadByItsRolesWhateverItsDriverReports) {
    const PadLayout& layout = GetParam();
    std::unique_ptr<VirtualPad> pad = plug_in(layout);
    auto flight = make_flight(true);
    FlightSeam seam(*flight);
    seam.laser_bank().recharge_rate = 0;
    const SDL_Point pointer = seam.input()->get_aim_pos();

    // Sticks and triggers at rest: nothing moves, accelerates or fires.
    for (int frame = 0; frame < 3; ++frame) {
        flight->run_frame();
    }
    EXPECT_TRUE(seam.input()->gamepad_mapped());
    EXPECT_TRUE(seam.input()->using_mouse());
    EXPECT_EQ(seam.input()->get_aim_pos().x, pointer.x);
    EXPECT_EQ(seam.input()->get_aim_pos().y, pointer.y);
    EXPECT_FALSE(seam.input()->is_accelerating());
    EXPECT_FALSE(seam.input()->is_firing());

    press(*flight, *pad, BUTTON_A);
    EXPECT_EQ(flight->state(), FlightState::flying) << "A leaves the start screen";

    pad->set_axis(layout.right_trigger_axis, SDL_JOYSTICK_AXIS_MAX);
    flight->run_frame();
    EXPECT_EQ(seam.effects().lasers.size(), 2u) << "the right trigger fires";
    EXPECT_DOUBLE_EQ(seam.laser_bank().charge, 97.5);
    pad->set_axis(layout.right_trigger_axis, SDL_JOYSTICK_AXIS_MIN);
    flight->run_frame();

    press(*flight, *pad, BUTTON_START);
    EXPECT_EQ(flight->overlay(), FlightOverlay::exit_confirmation)
        << "START opens the exit confirmation";
    press(*flight, *pad, BUTTON_B);
    EXPECT_EQ(flight->state(), FlightState::flying) << "B closes it";
    EXPECT_FALSE(seam.ending());
    EXPECT_DOUBLE_EQ(seam.laser_bank().charge, 97.5) << "no button fired without a fire edge";

    pad->unplug();
    flight->run_frame();
    EXPECT_FALSE(seam.input()->gamepad_connected());
    pad = plug_in(layout);
    flight->run_frame();
    flight->run_frame();
    EXPECT_TRUE(seam.input()->gamepad_mapped()) << "a replugged pad is read by role again";
    EXPECT_TRUE(seam.input()->using_mouse());
    EXPECT_EQ(seam.input()->get_aim_pos().x, pointer.x);

    // The right stick, wherever the driver puts it, takes the aim to the right.
    pad->set_axis(layout.right_x_axis, SDL_JOYSTICK_AXIS_MAX);
    flight->run_frame();
    EXPECT_TRUE(seam.input()->using_gamepad_aim());
    EXPECT_GT(seam.input()->get_aim_pos().x, pointer.x);
    EXPECT_EQ(seam.input()->get_aim_pos().y, pointer.y);
}

INSTANTIATE_TEST_SUITE_P(CommonPad, GamepadLayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const ::testing::TestParamInfo<PadLayout>& info) {
                             return std::string(info.param.name);
                         });

using UnmappedPadTest = GamepadLayoutTest;

TEST_F(UnmappedPadTest, ADeviceSdlCannotMapIsReadByItsRawIndices) {
    VirtualPad stick(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3);
    auto flight = make_flight();
    FlightSeam seam(*flight);
    flight->run_frame();
    ASSERT_TRUE(seam.input()->gamepad_connected());
    ASSERT_FALSE(seam.input()->gamepad_mapped());

    stick.set_button(BUTTON_START, true);
    flight->run_frame();
    EXPECT_EQ(flight->overlay(), FlightOverlay::exit_confirmation) << "raw button 7 is START";
    stick.set_button(BUTTON_START, false);
    stick.set_button(BUTTON_B, true);
    flight->run_frame();
    EXPECT_EQ(flight->state(), FlightState::flying) << "raw button 1 is B";

    const SDL_Point aim = seam.input()->get_aim_pos();
    stick.set_axis(InputFPS::AXIS_RIGHT_X, SDL_JOYSTICK_AXIS_MAX);
    flight->run_frame();
    EXPECT_TRUE(seam.input()->using_gamepad_aim()) << "raw axis 2 is the right stick";
    EXPECT_GT(seam.input()->get_aim_pos().x, aim.x);
}

}  // namespace
}  // namespace quarlen::test
