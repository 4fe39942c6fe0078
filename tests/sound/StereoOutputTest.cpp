#include "platform/Sdl.h"
#include "quarlen/flight_audio.h"
#include "sound/ChannelMap.h"
#include "sound/FlightSounds.h"
#include "tests/sound/MixerFixture.h"
#include "tests/sound/SoundFolder.h"
#include "tests/support/ProcessId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarlen {
namespace {

using test::FixtureSound;

// Frames of at most this level count as silence.
constexpr int SILENCE_LEVEL = 40;
// A quiet stretch longer than this (frames, about 20 ms) separates two sounds.
constexpr std::size_t GAP_FRAMES = 900;

struct StereoRun {
    double left_rms = 0.0;
    double right_rms = 0.0;
    std::size_t frames = 0;
};

// The output file is shared with the child process through the environment, which it inherits.
std::string output_path() {
    static const char* VARIABLE = "QUARLEN_STEREO_TEST_FILE";
    if (const char* path = SDL_getenv(VARIABLE)) {
        return path;
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quarlen_stereo_" + std::to_string(test::process_id()) + ".raw"))
                                 .string();
    SDL_setenv(VARIABLE, path.c_str(), 1);
    return path;
}

// Child process: on SDL's disk driver, a fly-by panned fully right, then (after it ended) a
// one-shot that lands on the same fly-by channel. Everything else is silent.
void record_panned_fly_by_then_one_shot(const std::string& path) {
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    open_flight_audio();
    const FixtureSound silent{3.0, 0.0};
    const FixtureSound tone{0.25, 0.5};
    test::SoundFolder folder({{"sounds/ship_ambiance.mp3", silent},
                              {"sounds/ship_low_amb.mp3", silent},
                              {"sounds/eng_loop_matched.wav", silent},
                              {"sounds/cannon.mp3", silent},
                              {"sounds/whoosh.mp3", tone},
                              {"sounds/recharge.mp3", tone}});
    bool landed_on_fly_by_channel = false;
    {
        FlightSounds sounds;
        const auto whoosh = sounds.play_whoosh(FlightSounds::whoosh_mix(175, 0, 1.0, 500));
        test::wait_until([] { return Mix_Playing(TRAVEL_WHOOSH_CHANNELS[0]) == 0; });
        SDL_Delay(150);
        sounds.play_cannon();
        sounds.play_recharge();
        landed_on_fly_by_channel =
            whoosh == TRAVEL_WHOOSH_CHANNELS[0] &&
            Mix_GetChunk(TRAVEL_WHOOSH_CHANNELS[0]) == sounds.sound(FlightSounds::recharge_sound);
        test::wait_until([] { return Mix_Playing(TRAVEL_WHOOSH_CHANNELS[0]) == 0; });
        SDL_Delay(150);
    }
    close_flight_audio();
    std::fprintf(stderr, "recorded %d\n", landed_on_fly_by_channel);
    std::exit(0);
}

// The sounding stretches of a raw signed 16-bit stereo recording.
std::vector<StereoRun> sounding_runs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    std::vector<StereoRun> runs;
    StereoRun current;
    double left_sum = 0.0;
    double right_sum = 0.0;
    std::size_t quiet = GAP_FRAMES;
    const auto close_run = [&] {
        if (current.frames > 0) {
            current.left_rms = std::sqrt(left_sum / current.frames);
            current.right_rms = std::sqrt(right_sum / current.frames);
            runs.push_back(current);
        }
        current = StereoRun{};
        left_sum = right_sum = 0.0;
    };
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const int left = samples[i];
        const int right = samples[i + 1];
        const bool sounding = std::abs(left) > SILENCE_LEVEL || std::abs(right) > SILENCE_LEVEL;
        quiet = sounding ? 0 : quiet + 1;
        if (quiet == GAP_FRAMES) {
            close_run();
        }
        if (quiet < GAP_FRAMES) {
            ++current.frames;
            left_sum += static_cast<double>(left) * left;
            right_sum += static_cast<double>(right) * right;
        }
    }
    close_run();
    return runs;
}

class StereoOutputDeathTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StereoOutputDeathTest, FlyByGainsReachTheOutputAndEndWithTheFlyBy) {
    const std::string path = output_path();
    EXPECT_EXIT(record_panned_fly_by_then_one_shot(path), testing::ExitedWithCode(0), "recorded 1");
    const std::vector<StereoRun> runs = sounding_runs(path);
    std::filesystem::remove(path);
    ASSERT_EQ(runs.size(), 2u);
    // Panned fully right at volume 0.3: gains 0.03 and 0.27, applied as 8/255 and 69/255.
    EXPECT_NEAR(runs[0].left_rms / runs[0].right_rms, 8.0 / 69.0, 0.02);
    EXPECT_NEAR(runs[0].right_rms, 0.5 * 32767 / std::sqrt(2.0) * 69.0 / 255.0, 300.0);
    // The later one-shot on that channel plays centred and at its own level.
    EXPECT_NEAR(runs[1].left_rms / runs[1].right_rms, 1.0, 0.02);
    EXPECT_NEAR(runs[1].right_rms, 0.5 * 32767 / std::sqrt(2.0) * 77.0 / 128.0, 300.0);
}

}  // namespace
}  // namespace quarlen
