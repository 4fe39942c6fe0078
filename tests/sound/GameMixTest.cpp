#include "sound/ChannelMap.h"
#include "sound/FlightSounds.h"
#include "tests/sound/DecodedSound.h"
#include "tests/sound/MixerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

namespace quarlen {
namespace {

using test::DecodedSound;
using test::to_db;

// Copies the mixer's finished output (every channel and the music, after volumes) while asked to.
class MixRecorder {
  public:
    MixRecorder() { Mix_SetPostMix(&MixRecorder::collect, this); }
    ~MixRecorder() { Mix_SetPostMix(nullptr, nullptr); }
    MixRecorder(const MixRecorder&) = delete;
    MixRecorder& operator=(const MixRecorder&) = delete;

    // The next `seconds` of the mix.
    DecodedSound record(double seconds) {
        const auto wanted = static_cast<std::size_t>(seconds * DecodedSound::RATE) * 2;
        {
            const std::lock_guard lock(mutex_);
            samples_.clear();
            recording_ = true;
        }
        const bool done = test::wait_until(
            [&] {
                const std::lock_guard lock(mutex_);
                return samples_.size() >= wanted;
            },
            std::chrono::milliseconds(5000));
        const std::lock_guard lock(mutex_);
        recording_ = false;
        EXPECT_TRUE(done) << "the mixer stopped producing sound";
        samples_.resize(std::min(samples_.size(), wanted));
        return DecodedSound(samples_);
    }

  private:
    static void collect(void* self, Uint8* stream, int bytes) {
        auto& recorder = *static_cast<MixRecorder*>(self);
        const std::lock_guard lock(recorder.mutex_);
        if (!recorder.recording_) {
            return;
        }
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        for (int i = 0; i < bytes / 2; ++i) {
            recorder.samples_.push_back(static_cast<float>(samples[i]) / 32768.0f);
        }
    }

    std::mutex mutex_;
    std::vector<float> samples_;
    bool recording_ = false;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -120.0 : values[values.size() / 2];
}

double loudest(const std::vector<double>& values) {
    return values.empty() ? -120.0 : *std::max_element(values.begin(), values.end());
}

// A channel's or sound's mixer volume as a power factor.
double power_gain(int mixer_volume) {
    const double gain = mixer_volume / static_cast<double>(MIX_MAX_VOLUME);
    return gain * gain;
}

struct Throttle {
    const char* name;
    bool accelerating;
    double speed_ratio;
};
constexpr Throttle THROTTLES[] = {{"cruising", false, 0.0}, {"full throttle", true, 1.0}};

class GameMixTest : public test::MixerFixture {
  protected:
    void SetUp() override {
        test::MixerFixture::SetUp();
        if (!std::filesystem::is_directory("sounds")) {
            GTEST_SKIP() << "no sounds/ in " << std::filesystem::current_path()
                         << ": build the assets target first";
        }
    }

    // Runs the engine mix long enough for both loops to settle at the throttle's levels.
    static void settle(FlightSounds& sounds, const Throttle& throttle) {
        double engine_volume = 0.0, low_engine_volume = 0.35;
        for (int frame = 0; frame < 240; ++frame) {
            sounds.engine_mix_step(engine_volume, low_engine_volume, throttle.accelerating,
                                   throttle.speed_ratio);
        }
    }
};

// The flight's real mix, recorded from the mixer: a shot is heard well over the loops and the
// music, and a hit's explosion over the shot.
TEST_F(GameMixTest, ShotsAndExplosionsStandAboveTheFlightBed) {
    FlightSounds sounds;
    MixRecorder recorder;
    for (const Throttle& throttle : THROTTLES) {
        settle(sounds, throttle);
        const double bed = median(recorder.record(0.6).window_levels());
        sounds.play_cannon();
        const double shot = loudest(recorder.record(0.3).window_levels());
        EXPECT_GE(shot - bed, 6.0) << throttle.name << ": bed " << bed << ", shot " << shot;
        ASSERT_TRUE(test::wait_until([] { return Mix_Playing(-1) == 3; })) << throttle.name;
        // A hit halfway out, at depth factor 0.5.
        sounds.play_asteroid_explosion(0.5);
        const double explosion = loudest(recorder.record(0.3).window_levels());
        EXPECT_GE(explosion - shot, 3.0) << throttle.name << ": explosion " << explosion;
        Mix_HaltChannel(TRAVEL_ASTEROID_CHANNEL);
    }
}

// Over the whole music, at the volumes the flight sets: the music sits under the engine yet is
// heard where the ear is keenest (200 Hz – 4 kHz, above the low hum), and even its loudest
// stretch leaves a shot 6 dB clear.
TEST_F(GameMixTest, MusicSitsUnderTheEngineButIsHeard) {
    const DecodedSound music("sounds/background_music.mp3");
    const DecodedSound ambience("sounds/ship_ambiance.mp3");
    const DecodedSound hum("sounds/ship_low_amb.mp3");
    const DecodedSound engine("sounds/eng_loop_matched.wav");
    const DecodedSound cannon("sounds/cannon.mp3");
    FlightSounds sounds;
    const double music_gain = power_gain(Mix_VolumeMusic(-1));
    const double shot =
        loudest(cannon.window_levels()) +
        to_db(power_gain(Mix_VolumeChunk(sounds.sound(FlightSounds::cannon_sound), -1)));
    double loudest_stretch = 0.0;
    for (std::size_t first = 0; first + music.frames() / 16 <= music.frames();
         first += music.frames() / 16) {
        loudest_stretch = std::max(loudest_stretch, music.power(first, music.frames() / 16));
    }
    for (const Throttle& throttle : THROTTLES) {
        settle(sounds, throttle);
        double loops = 0.0, loops_mid = 0.0;
        for (const auto& [channel, sound] : {std::pair{TRAVEL_AMBIENCE_CHANNEL, &ambience},
                                             std::pair{TRAVEL_LOW_ENGINE_CHANNEL, &hum},
                                             std::pair{TRAVEL_ENGINE_CHANNEL, &engine}}) {
            const double gain = power_gain(Mix_Volume(channel, -1));
            loops += sound->mean_power() * gain;
            loops_mid += sound->mean_power() * sound->band_share(200, 4000) * gain;
        }
        const double music_level = to_db(music.mean_power() * music_gain);
        const double music_mid =
            to_db(music.mean_power() * music.band_share(200, 4000) * music_gain);
        EXPECT_LT(music_level, to_db(loops)) << throttle.name;
        EXPECT_GE(music_mid, to_db(loops_mid) - 10.0) << throttle.name;
        EXPECT_GE(shot - to_db(loops + loudest_stretch * music_gain), 6.0) << throttle.name;
    }
}

}  // namespace
}  // namespace quarlen
