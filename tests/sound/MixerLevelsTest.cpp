/*
 * Checks the conversion from a 0 to 1 level to mixer volume steps, and the left and right gains
 * recorded per channel. The conversion is plain arithmetic and needs no mixer, while the gain
 * tests use MixerFixture, which starts them at 1.0 on both sides.
 */
#include "sound/MixerLevels.h"

#include "platform/Sdl.h"
#include "sound/ChannelMap.h"
#include "tests/sound/MixerFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace quarlen {
namespace {

TEST(MixerVolumeTest, RoundsToTheNearestMixerStepAndClamps) {
    // The level is multiplied by 128 and rounded: 0.15 gives 19.2 and so 19, 0.2 gives 25.6 and so
    // 26. Levels below 0 or above 1 end at 0 or 128.
    const std::pair<double, int> cases[] = {
        {0.0, 0},   {0.004, 1}, {0.15, 19}, {0.2, 26},  {0.45, 58},   {0.5, 64}, {0.6, 77},
        {0.8, 102}, {1.0, 128}, {-0.3, 0},  {1.7, 128}, {0.2875, 37}, {0.05, 6},
    };
    for (const auto& [volume, expected] : cases) {
        EXPECT_EQ(mixer_volume(volume), expected) << "volume " << volume;
    }
    EXPECT_EQ(mixer_volume(1.0), MIX_MAX_VOLUME);
}

class ChannelGainsTest : public test::MixerFixture {};

TEST_F(ChannelGainsTest, RecordsTheGainsSetPerChannel) {
    ASSERT_TRUE(set_channel_gains(4, 0.1, 0.9));
    ASSERT_TRUE(set_channel_gains(5, 1.4, -0.2));
    EXPECT_DOUBLE_EQ(last_channel_gains(4).left, 0.1);
    EXPECT_DOUBLE_EQ(last_channel_gains(4).right, 0.9);
    // Gains are clamped to what the mixer can apply.
    EXPECT_DOUBLE_EQ(last_channel_gains(5).left, 1.0);
    EXPECT_DOUBLE_EQ(last_channel_gains(5).right, 0.0);
    // Other channels keep their own gains.
    EXPECT_DOUBLE_EQ(last_channel_gains(0).left, 1.0);
    EXPECT_DOUBLE_EQ(last_channel_gains(0).right, 1.0);
}

TEST_F(ChannelGainsTest, RejectsChannelsOutsideTheMap) {
    EXPECT_THROW(set_channel_gains(MIXER_CHANNELS, 0.5, 0.5), std::out_of_range);
    // SDL_mixer calls often take -1 to mean all channels; here it is rejected like any other index
    // outside the map.
    EXPECT_THROW(set_channel_gains(-1, 0.5, 0.5), std::out_of_range);
    EXPECT_THROW(last_channel_gains(MIXER_CHANNELS), std::out_of_range);
}

}  // namespace
}  // namespace quarlen
