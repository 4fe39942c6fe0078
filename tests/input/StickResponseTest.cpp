/*
 * Tests the shaping functions of InputFPS with plain numbers and no input object or SDL device:
 * the dead-zone rescale, the response curve and the trigger threshold.
 */
#include "input/InputFPS.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

struct StickCase {
    double raw;
    double expected;
};

// Left stick: dead-zone rescale then response curve, as the movement reads it.
TEST(StickResponse, MoveAxisRescalesPastTheDeadZoneAndBendsTheCurve) {
    // Readings up to and including 0.15 give 0, and 1.2, past full deflection, is held at 1.
    const StickCase cases[] = {
        {0.0, 0.0}, {0.1, 0.0},   {0.15, 0.0},     {0.5, 0.3605}, {0.575, 0.4506},
        {1.0, 1.0}, {-0.15, 0.0}, {-0.5, -0.3605}, {-1.0, -1.0},  {1.2, 1.0},
    };
    for (const StickCase& c : cases) {
        const double shaped = InputFPS::_curve(InputFPS::_deadzone(c.raw, InputFPS::MOVE_DEADZONE),
                                               InputFPS::MOVE_CURVE);
        // 0.575 sits half-way through the live range: 0.5^1.15 = 0.4506.
        EXPECT_NEAR(shaped, c.expected, 0.001) << "raw " << c.raw;
    }
}

TEST(StickResponse, DeadZoneRescaleStartsNearZeroJustOutsideTheZone) {
    EXPECT_EQ(InputFPS::_deadzone(0.12, InputFPS::AIM_DEADZONE), 0.0);
    EXPECT_NEAR(InputFPS::_deadzone(0.121, InputFPS::AIM_DEADZONE), 0.001 / 0.88, 1e-9);
    // (0.56 - 0.12) / 0.88 = 0.5, with the sign put back.
    EXPECT_NEAR(InputFPS::_deadzone(-0.56, InputFPS::AIM_DEADZONE), -0.5, 1e-9);
    EXPECT_EQ(InputFPS::_deadzone(-3.0, InputFPS::AIM_DEADZONE), -1.0);
}

TEST(StickResponse, CurveKeepsTheSignAndZero) {
    EXPECT_EQ(InputFPS::_curve(0.0, InputFPS::AIM_CURVE), 0.0);
    EXPECT_NEAR(InputFPS::_curve(0.25, InputFPS::AIM_CURVE), 0.125, 1e-12);
    // The power has to be taken of the magnitude, since a negative base with a fractional exponent
    // gives NaN: 0.25^1.5 = 0.125, then the sign returns.
    EXPECT_NEAR(InputFPS::_curve(-0.25, InputFPS::AIM_CURVE), -0.125, 1e-12);
    EXPECT_EQ(InputFPS::_curve(-1.0, InputFPS::MOVE_CURVE), -1.0);
}

TEST(StickResponse, TriggerCountsAsPressedPastTwentyPercentOfItsTravel) {
    // A negative value is read as travel from -1: -0.61 gives 0.195 and -0.59 gives 0.205, either
    // side of 0.2. Zero and above is used as it is, and 0.2 itself is not yet pressed.
    const struct {
        double value;
        bool pressed;
    } cases[] = {
        {-1.0, false}, {-0.61, false}, {-0.59, true}, {-0.5, true}, {0.0, false},
        {0.1, false},  {0.2, false},   {0.21, true},  {0.25, true}, {1.0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputFPS::_trigger_pressed(c.value), c.pressed) << "value " << c.value;
    }
}

}  // namespace
}  // namespace quarlen
