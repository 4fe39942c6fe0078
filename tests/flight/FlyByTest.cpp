#include "sound/ChannelMap.h"
#include "sound/MixerLevels.h"
#include "tests/flight/FlightFixture.h"

#include <ostream>

namespace quarlen::test {
namespace {

struct FlyByCase {
    const char* name;
    // Where the rock crosses the fly-by depth, pixels from the screen centre.
    double dx;
    double dy;
    // Channel gains of its whoosh.
    double left_gain;
    double right_gain;
};

void PrintTo(const FlyByCase& c, std::ostream* out) {
    *out << c.name;
}

class FlyByTest : public FlightFixture, public ::testing::WithParamInterface<FlyByCase> {};

// A rock 112 pixels from the centre is heard at 1 - 112 / 250 = 0.552; on a screen 1280 pixels
// wide, 112 pixels sideways pan it a quarter of the way (112 / 448) to that side.
TEST_P(FlyByTest, TheWhooshComesFromTheSideTheRockPassesOn) {
    const FlyByCase c = GetParam();
    auto flight = make_flight();
    FlightSeam seam(*flight);
    for (Asteroid& asteroid : seam.asteroid_field().asteroids) {
        asteroid.x = 4000;
        asteroid.y = 4000;
        asteroid.z = 1600;
    }
    // At cruise speed the fly-by depth is 8 x 31 = 248, which this step's approach of 4 reaches.
    constexpr double CROSSING_Z = 248;
    Asteroid& rock = seam.asteroid_field().asteroids.front();
    rock.speed_factor = 1.0;
    rock.z = CROSSING_Z + seam.ship().speed / 15;
    rock.x = c.dx * CROSSING_Z / settings().FOV;
    rock.y = c.dy * CROSSING_Z / settings().FOV;
    const int channel = TRAVEL_WHOOSH_CHANNELS[0];
    Mix_HaltChannel(channel);
    ASSERT_TRUE(set_channel_gains(channel, 1.0, 1.0));

    flight->update();

    ASSERT_NEAR(rock.sx - WIDTH / 2.0, c.dx, 1e-6);
    ASSERT_NEAR(rock.sy - HEIGHT / 2.0, c.dy, 1e-6);
    EXPECT_TRUE(rock.whoosh_played);
    EXPECT_EQ(Mix_GetChunk(channel), seam.sounds().sound(FlightSounds::whoosh_sound));
    const ChannelGains gains = last_channel_gains(channel);
    EXPECT_NEAR(gains.left, c.left_gain, 1e-9);
    EXPECT_NEAR(gains.right, c.right_gain, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    SidesOfTheScreen, FlyByTest,
    ::testing::Values(FlyByCase{"Left", -112, 0, 0.552 * 1.25 / 2, 0.552 * 0.75 / 2},
                      FlyByCase{"Right", 112, 0, 0.552 * 0.75 / 2, 0.552 * 1.25 / 2},
                      // Above or below the centre pans nowhere.
                      FlyByCase{"Above", 0, -112, 0.552 / 2, 0.552 / 2}),
    [](const ::testing::TestParamInfo<FlyByCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quarlen::test
