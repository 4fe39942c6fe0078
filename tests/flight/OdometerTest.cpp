#include "core/Settings.h"
#include "flight/Odometer.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

constexpr double CRUISE_KMH = 30000;
constexpr double CRUISE = 60;
constexpr double FRAME_S = 1.0 / 60;

// Each world step takes the shown speed's share of the interval and the ship's speed off the
// remaining distance.
TEST(Odometer, TheDistanceFallsTwiceAStep) {
    const struct {
        double dt;
        double kmh;
        double speed;
        double fall;
    } cases[] = {
        {1.0, CRUISE_KMH, CRUISE, CRUISE_KMH / 3.6 + CRUISE},
        {FRAME_S, CRUISE_KMH, CRUISE, CRUISE_KMH / 3.6 / 60 + CRUISE},
        // The first frame's interval is 0: only the speed counts.
        {0.0, CRUISE_KMH, 360, 360},
    };
    for (const auto& c : cases) {
        Odometer odometer(MOON_DISTANCE);
        odometer.step(c.dt, c.kmh, c.speed);
        EXPECT_NEAR(odometer.distance_m, MOON_DISTANCE - c.fall, 1e-6) << c.dt;
        EXPECT_NEAR(odometer.distance_travelled, c.fall, 1e-6) << c.dt;
        // The shown value eases toward the distance flown.
        EXPECT_NEAR(odometer.display_travelled, c.fall * Odometer::DISPLAY_EASING, 1e-6) << c.dt;
    }
}

TEST(Odometer, RunsOutAtZeroThenGrowsBySpeed) {
    Odometer odometer(50);
    odometer.step(0.0, CRUISE_KMH, CRUISE);
    EXPECT_EQ(odometer.distance_m, 0.0);
    EXPECT_DOUBLE_EQ(odometer.distance_travelled, odometer.total_distance);

    const double before = odometer.display_travelled;
    odometer.step(FRAME_S, CRUISE_KMH, CRUISE);
    EXPECT_EQ(odometer.distance_m, 0.0);
    EXPECT_DOUBLE_EQ(odometer.display_travelled, before + CRUISE);
}

// At cruise speed and 30000 km/h in frames of 1/60 s the Moon is reached after about 138 s.
TEST(Odometer, TheMoonIsReachedAfterAbout138SecondsAtCruise) {
    Odometer odometer(MOON_DISTANCE);
    int frames = 0;
    while (odometer.distance_m > 0) {
        odometer.step(FRAME_S, CRUISE_KMH, CRUISE);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 138.0, 1.0);
}

}  // namespace
}  // namespace quarlen
