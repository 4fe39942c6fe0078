#include "flight/ShipDynamics.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quarlen {
namespace {

// A ship at the given throttle and speed, everything else at rest.
ShipDynamics ship_at(double cruise_speed, double speed) {
    ShipDynamics ship;
    ship.cruise_speed = cruise_speed;
    ship.speed = speed;
    return ship;
}

void step_frames(ShipDynamics& ship, int frames, double move_x, double move_y, bool accelerating) {
    for (int frame = 0; frame < frames; ++frame) {
        ship.step(move_x, move_y, accelerating);
    }
}

struct ThrottleCase {
    const char* name;
    double start;
    bool accelerating;
    int frames;
    // Throttle after the frames, world units per frame.
    double cruise_speed;
};

void PrintTo(const ThrottleCase& c, std::ostream* out) {
    *out << c.name;
}

class ThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

// Full throttle takes 600 frames from cruise to the top (0.5 a frame), and 500 back (0.6 a frame).
TEST_P(ThrottleTest, RisesAndFallsByFixedStepsBetweenCruiseAndTop) {
    const ThrottleCase c = GetParam();
    ShipDynamics ship = ship_at(c.start, c.start);
    step_frames(ship, c.frames, 0, 0, c.accelerating);
    EXPECT_NEAR(ship.cruise_speed, c.cruise_speed, 1e-9);
    EXPECT_GE(ship.speed, ShipDynamics::CRUISE_SPEED);
    EXPECT_LE(ship.speed, ship.max_cruise_speed);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ThrottleTest,
    ::testing::Values(ThrottleCase{"OneFrameUp", 60, true, 1, 60.5},
                      ThrottleCase{"OneFrameShortOfTheTop", 60, true, 599, 359.5},
                      ThrottleCase{"TopAfter600Frames", 60, true, 600, 360},
                      ThrottleCase{"HeldAtTheTop", 60, true, 1000, 360},
                      ThrottleCase{"OneFrameDown", 360, false, 1, 359.4},
                      ThrottleCase{"OneFrameShortOfCruise", 360, false, 499, 60.6},
                      ThrottleCase{"CruiseAfter500Frames", 360, false, 500, 60},
                      ThrottleCase{"NeverBelowCruise", 60, false, 10, 60}),
    [](const ::testing::TestParamInfo<ThrottleCase>& info) { return info.param.name; });

TEST(ShipDynamics, SpeedEasesTowardTheThrottleByAFixedShare) {
    ShipDynamics ship;
    ship.step(0, 0, true);
    EXPECT_DOUBLE_EQ(ship.speed, 60 + 0.5 * 0.08);
    step_frames(ship, 599, 0, 0, true);
    EXPECT_GT(ship.speed, 350.0) << "the speed follows the throttle with its easing";
    EXPECT_LT(ship.speed, 360.0);
}

struct TurnCase {
    double speed;
    bool accelerating;
    double turn_factor;
};

// The turn factor falls from 0.08 at cruise speed to 0.02 at the top, with the speed of the step.
TEST(ShipDynamics, TurnFactorFallsWithSpeed) {
    for (const TurnCase c :
         {TurnCase{60, false, 0.08}, TurnCase{360, true, 0.02}, TurnCase{210, true, 0.05}}) {
        ShipDynamics ship = ship_at(c.speed, c.speed);
        ship.step(0, 0, c.accelerating);
        EXPECT_NEAR(ship.turn_factor, c.turn_factor, 1e-4) << "speed " << c.speed;
    }
}

struct DriftCase {
    double move_x;
    double move_y;
};

// Each frame the drift moves 0.15 of the way to the input and then keeps 0.92 of itself, so held
// input settles where d = 0.92 (d + 0.15 (m - d)): d = 0.138 / 0.218 m, below the input.
TEST(ShipDynamics, HeldSteeringSettlesBelowTheInputAndTheLookAnglesAddItUp) {
    for (const DriftCase c : {DriftCase{1, -1}, DriftCase{-0.5, 1}, DriftCase{0, 0}}) {
        ShipDynamics ship;
        ship.step(c.move_x, c.move_y, false);
        EXPECT_DOUBLE_EQ(ship.view_dx, 0.138 * c.move_x);
        EXPECT_DOUBLE_EQ(ship.camera_yaw, 2 * 0.138 * c.move_x);
        EXPECT_DOUBLE_EQ(ship.camera_pitch, 2 * 0.138 * c.move_y);

        double yaw = ship.camera_yaw;
        for (int frame = 0; frame < 400; ++frame) {
            ship.step(c.move_x, c.move_y, false);
            yaw += ship.view_dx * ShipDynamics::LOOK_SPEED;
        }
        EXPECT_NEAR(ship.view_dx, 0.138 / 0.218 * c.move_x, 1e-9);
        EXPECT_NEAR(ship.view_dy, 0.138 / 0.218 * c.move_y, 1e-9);
        EXPECT_DOUBLE_EQ(ship.camera_yaw, yaw);

        // Let go: the drift dies away and the look angles stay where it left them.
        step_frames(ship, 400, 0, 0, false);
        EXPECT_NEAR(ship.view_dx, 0, 1e-9);
        const double settled_yaw = ship.camera_yaw;
        ship.step(0, 0, false);
        EXPECT_NEAR(ship.camera_yaw, settled_yaw, 1e-9);
    }
}

// Speed += (60 - speed) x 0.03 a frame, the throttle shut, the view left alone.
TEST(ShipDynamics, ArrivalEasesBackToCruiseSpeed) {
    struct ArrivalCase {
        double start;
        int frames;
        double speed;
    };
    for (const ArrivalCase c :
         {ArrivalCase{360, 1, 351}, ArrivalCase{360, 2, 342.27}, ArrivalCase{60, 5, 60}}) {
        ShipDynamics ship = ship_at(c.start, c.start);
        ship.view_dx = 0.3;
        ship.camera_yaw = 12;
        for (int frame = 0; frame < c.frames; ++frame) {
            ship.arrival_step();
        }
        EXPECT_NEAR(ship.speed, c.speed, 1e-9) << c.frames << " frames from " << c.start;
        EXPECT_EQ(ship.cruise_speed, ShipDynamics::CRUISE_SPEED);
        EXPECT_EQ(ship.view_dx, 0.3);
        EXPECT_EQ(ship.camera_yaw, 12);
    }
}

TEST(ShipDynamics, SpeedRatioIsClampedBetweenCruiseAndTop) {
    struct RatioCase {
        double speed;
        double ratio;
    };
    for (const RatioCase c : {RatioCase{30, 0}, RatioCase{60, 0}, RatioCase{210, 0.5},
                              RatioCase{360, 1}, RatioCase{400, 1}}) {
        EXPECT_DOUBLE_EQ(ship_at(60, c.speed).speed_ratio(), c.ratio) << "speed " << c.speed;
    }
}

TEST(ShipDynamics, TheViewStepCarriesTheSpeedDriftAndTurnFactor) {
    ShipDynamics ship = ship_at(200, 180);
    ship.view_dx = 0.25;
    ship.view_dy = -0.5;
    ship.turn_factor = 0.06;
    const ViewStep step = ship.view_step(3, -4);
    EXPECT_EQ(step.speed, 180);
    EXPECT_EQ(step.camera_x, 3);
    EXPECT_EQ(step.camera_y, -4);
    EXPECT_EQ(step.view_dx, 0.25);
    EXPECT_EQ(step.view_dy, -0.5);
    EXPECT_EQ(step.turn_factor, 0.06);
}

}  // namespace
}  // namespace quarlen
