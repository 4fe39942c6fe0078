#include "flight/SpeedReadout.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

// With the ratio held at 1 from 30000, the readout closes 2 % of its gap each frame and first
// exceeds 60000 in the 35th frame, while its target is at the top at once.
TEST(SpeedReadout, LagsBehindTheSpeed) {
    SpeedReadout readout;
    int frames = 0;
    while (readout.display_kmh <= 60000) {
        readout.follow(1.0, SpeedReadout::CRUISE_KMH);
        ++frames;
        ASSERT_EQ(readout.current_kmh, SpeedReadout::TOP_KMH);
    }
    EXPECT_EQ(frames, 35);
}

TEST(SpeedReadout, TheTargetLiesBetweenTheLowestAndTheTop) {
    const struct {
        double ratio;
        double min_kmh;
        double target;
    } cases[] = {
        {0.0, 30000, 30000},
        {0.5, 30000, 60000},
        {1.0, 30000, 90000},
        // The arrival lowers the lowest value: the target follows at once.
        {0.0, 10000, 10000},
        {0.5, 10000, 50000},
    };
    for (const auto& c : cases) {
        SpeedReadout readout;
        readout.follow(c.ratio, c.min_kmh);
        EXPECT_DOUBLE_EQ(readout.current_kmh, c.target) << c.ratio << " " << c.min_kmh;
        EXPECT_DOUBLE_EQ(readout.display_kmh,
                         SpeedReadout::CRUISE_KMH + (c.target - SpeedReadout::CRUISE_KMH) * 0.02);
    }
}

}  // namespace
}  // namespace quarlen
