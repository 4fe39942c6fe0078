/*
 * Checks the volume, pan and channel gains that whoosh_mix derives from an offset, a speed factor
 * and a width. Each table row pairs inputs with expected results and runs as its own test; the
 * expected gains are computed from the row's volume and pan. A separate test pins the gain split
 * at full pan and at the centre.
 */
#include "sound/FlightSounds.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quarlen {
namespace {

struct WhooshCase {
    const char* name;
    double dx;
    double dy;
    double speed_factor;
    int width;
    bool audible;
    double volume;
    double pan;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WhooshCase.
void PrintTo(const WhooshCase& c, std::ostream* out) {
    *out << c.name;
}

class WhooshMixTest : public ::testing::TestWithParam<WhooshCase> {};

TEST_P(WhooshMixTest, VolumePanAndGains) {
    const WhooshCase& c = GetParam();
    const WhooshMix mix = FlightSounds::whoosh_mix(c.dx, c.dy, c.speed_factor, c.width);
    EXPECT_EQ(mix.audible, c.audible);
    // Inaudible rows carry zeros for volume and pan that nothing compares.
    if (!c.audible) {
        return;
    }
    EXPECT_NEAR(mix.volume, c.volume, 1e-9);
    EXPECT_NEAR(mix.pan, c.pan, 1e-9);
    EXPECT_NEAR(mix.left_gain, c.volume * (1.0 - c.pan) * 0.5, 1e-9);
    EXPECT_NEAR(mix.right_gain, c.volume * (1.0 + c.pan) * 0.5, 1e-9);
}

// Worked row, HalfRight: volume 1 − 105 / 250 = 0.58 and pan 105 / (0.35 × 600) = 0.5. The row
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FlyBys, WhooshMixTest,
    ::testing::Values(
        // A fast asteroid dead ahead is capped at full volume, centred.
        WhooshCase{"DeadAheadFast", 0, 0, 1.2, 1000, true, 1.0, 0.0},
        WhooshCase{"DeadAheadSlow", 0, 0, 0.5, 1000, true, 0.5, 0.0},
        WhooshCase{"BelowCentre", 0, 100, 1.0, 1000, true, 0.6, 0.0},
        // Exactly on the 250-pixel edge: still heard, at the lowest volume.
        WhooshCase{"OnTheEdge", 150, 200, 1.0, 1000, true, 0.15, 150.0 / 350.0},
        WhooshCase{"JustOutside", 250.001, 0, 1.0, 1000, false, 0, 0},
        WhooshCase{"FarOutside", 0, -400, 2.0, 1000, false, 0, 0},
        // 0.35 × width to the right pans fully: gains 0.1 and 0.9 of the volume.
        WhooshCase{"FullRight", 210, 0, 1.0, 600, true, 0.16, 0.8},
        WhooshCase{"FullLeft", -210, 0, 1.0, 600, true, 0.16, -0.8},
        WhooshCase{"HalfRight", 105, 0, 1.0, 600, true, 0.58, 0.5}),
    [](const ::testing::TestParamInfo<WhooshCase>& info) { return info.param.name; });

TEST(WhooshMixTest, FullyPannedGainsAreOneAndNineTenths) {
    const WhooshMix mix = FlightSounds::whoosh_mix(210, 0, 1.0, 600);
    EXPECT_NEAR(mix.left_gain, 0.1 * mix.volume, 1e-9);
    EXPECT_NEAR(mix.right_gain, 0.9 * mix.volume, 1e-9);
    const WhooshMix centred = FlightSounds::whoosh_mix(0, 0, 1.2, 1920);
    EXPECT_DOUBLE_EQ(centred.left_gain, 0.5);
    EXPECT_DOUBLE_EQ(centred.right_gain, 0.5);
}

}  // namespace
}  // namespace quarlen
