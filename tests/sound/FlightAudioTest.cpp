/*
 * Checks how the audio output is opened, split into channel groups, closed and opened again, and
 * which errors stop it. Tests on the mixer fixture start with the output open. The death tests
 * each need a process whose audio state they control, so they run in a child and report through
 * its exit code and its error text.
 */
#include "quarlen/flight_audio.h"

#include "platform/GameError.h"
#include "platform/Sdl.h"
#include "sound/ChannelMap.h"
#include "tests/sound/MixerFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace quarlen {
namespace {

using test::MixerFixture;

// Runs in a child process: prints the GameError's text and exits 0, or exits 1 without one.
template <typename Action>
void report_game_error(Action action) {
    // EXPECT_EXIT matches the error output, so the text is printed there. An action that returns
    // normally ends with 1 and fails the expected code 0.
    try {
        action();
    } catch (const GameError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::exit(0);
    }
    std::exit(1);
}

class FlightAudioTest : public MixerFixture {};

TEST_F(FlightAudioTest, OpensTheOutputFormatWithEightNamedChannels) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);
    // An argument of -1 only reports the channel count.
    EXPECT_EQ(Mix_AllocateChannels(-1), MIXER_CHANNELS);

    EXPECT_EQ(Mix_GroupCount(LOOP_GROUP), 3);
    EXPECT_EQ(Mix_GroupCount(WHOOSH_GROUP), 2);
    EXPECT_EQ(Mix_GroupCount(ASTEROID_GROUP), 1);
    // The first idle channel of each group is its lowest named one.
    EXPECT_EQ(Mix_GroupAvailable(LOOP_GROUP), TRAVEL_AMBIENCE_CHANNEL);
    EXPECT_EQ(Mix_GroupAvailable(WHOOSH_GROUP), TRAVEL_WHOOSH_CHANNELS[0]);
    EXPECT_EQ(Mix_GroupAvailable(ASTEROID_GROUP), TRAVEL_ASTEROID_CHANNEL);
}

TEST_F(FlightAudioTest, ChannelMapNeedsAllEightChannels) {
    // With four channels, 4 and 5 of the whoosh group do not exist. Growing back yields untagged
    // channels, so the map has to be assigned again before the group counts 2.
    ASSERT_EQ(Mix_AllocateChannels(4), 4);
    EXPECT_THROW(assign_channel_map(), GameError);
    ASSERT_EQ(Mix_AllocateChannels(MIXER_CHANNELS), MIXER_CHANNELS);
    EXPECT_NO_THROW(assign_channel_map());
    EXPECT_EQ(Mix_GroupCount(WHOOSH_GROUP), 2);
}

class FlightAudioDeathTest : public ::testing::Test {
  protected:
    // The threadsafe style starts the test program afresh for the child, so it inherits neither an
    // open mixer nor running audio threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FlightAudioDeathTest, NoUsableOutputStopsStartUpWithAnError) {
    EXPECT_EXIT(report_game_error([] {
                    // Overwrites the driver choice in the child only; the parent's environment
                    // stays as it was.
                    SDL_setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
                    open_flight_audio();
                }),
                testing::ExitedWithCode(0), "cannot open the audio output");
}

TEST_F(FlightAudioDeathTest, ChannelMapNeedsAnOpenOutput) {
    EXPECT_EXIT(report_game_error([] { assign_channel_map(); }), testing::ExitedWithCode(0),
                "cannot assign the sound channels");
}

TEST_F(FlightAudioDeathTest, ClosedOutputCanBeOpenedAgain) {
    // The results are printed as 0 or 1 and matched as text, so a failed check shows which half
    // went wrong. The group count after reopening shows that the channel map was assigned anew.
    EXPECT_EXIT(
        {
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            open_flight_audio();
            close_flight_audio();
            const bool closed =
                Mix_QuerySpec(nullptr, nullptr, nullptr) == 0 && SDL_WasInit(SDL_INIT_AUDIO) == 0;
            open_flight_audio();
            const bool reopened =
                Mix_QuerySpec(nullptr, nullptr, nullptr) != 0 && Mix_GroupCount(WHOOSH_GROUP) == 2;
            close_flight_audio();
            std::fprintf(stderr, "closed %d reopened %d\n", closed, reopened);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "closed 1 reopened 1");
}

}  // namespace
}  // namespace quarlen
