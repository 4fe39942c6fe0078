#include "sound/MixerState.h"

#include "platform/Sdl.h"
#include "sound/ChannelMap.h"
#include "tests/sound/MixerFixture.h"

#include <gtest/gtest.h>

// The pauses a host set are put back over what a run changed, on the sounds that still play; the
// music is stopped, keeping the host's pause for the next music it plays.

namespace quarlen::test {
namespace {

using MixerStateTest = MixerFixture;

// A channel the host keeps playing through the run (the flight stops none of it here).
constexpr int HOST_CHANNEL = 6;

TEST_F(MixerStateTest, PausesAndVolumesComeBackAsTakenAndTheMusicStops) {
    const ChunkPtr tone(Mix_LoadWAV("sounds/whoosh.mp3"));
    ASSERT_NE(tone, nullptr) << Mix_GetError();
    const MusicPtr music(Mix_LoadMUS("sounds/background_music.mp3"));
    ASSERT_NE(music, nullptr) << Mix_GetError();
    for (const bool host_paused : {true, false}) {
        SCOPED_TRACE(host_paused ? "host paused" : "host playing");
        ASSERT_EQ(Mix_PlayChannel(HOST_CHANNEL, tone.get(), -1), HOST_CHANNEL) << Mix_GetError();
        ASSERT_EQ(Mix_PlayMusic(music.get(), -1), 0) << Mix_GetError();
        Mix_Volume(HOST_CHANNEL, 33);
        Mix_VolumeMusic(44);
        if (host_paused) {
            Mix_Pause(HOST_CHANNEL);
            Mix_PauseMusic();
        }
        const MixerState host = MixerState::capture();

        // A run that turns every pause around and changes the levels.
        if (host_paused) {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        } else {
            Mix_Pause(-1);
            Mix_PauseMusic();
        }
        Mix_Volume(-1, 5);
        Mix_VolumeMusic(6);
        host.restore();

        EXPECT_EQ(Mix_Paused(HOST_CHANNEL) != 0, host_paused);
        EXPECT_EQ(Mix_Playing(HOST_CHANNEL), 1);
        EXPECT_EQ(Mix_Volume(HOST_CHANNEL, -1), 33);
        EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), MIX_MAX_VOLUME);
        EXPECT_EQ(Mix_VolumeMusic(-1), 44);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_EQ(Mix_PausedMusic() != 0, host_paused);
        Mix_HaltChannel(HOST_CHANNEL);
        Mix_ResumeMusic();
    }
}

}  // namespace
}  // namespace quarlen::test
