#include "sound/FlightSounds.h"

#include "sound/ChannelMap.h"
#include "tests/sound/DecodedSound.h"
#include "tests/sound/MixerFixture.h"
#include "tests/sound/SoundFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace quarlen {
namespace {

using test::DecodedSound;
using test::to_db;

constexpr const char* MUSIC = "sounds/background_music.mp3";

class GameSoundFilesTest : public test::MixerFixture {
  protected:
    void SetUp() override {
        test::MixerFixture::SetUp();
        if (!std::filesystem::is_directory("sounds")) {
            GTEST_SKIP() << "no sounds/ in " << std::filesystem::current_path()
                         << ": build the assets target first";
        }
    }

    // Each file decoded once per test program: the music takes a moment.
    static const DecodedSound& decoded(const std::string& file) {
        static std::map<std::string, std::unique_ptr<DecodedSound>> cache;
        auto& entry = cache[file];
        if (!entry) {
            entry = std::make_unique<DecodedSound>(file);
        }
        return *entry;
    }
};

// The generated game sounds, from the game folder the tests run in.
TEST_F(GameSoundFilesTest, FlightLoadsAndStartsTheGameSounds) {
    for (const std::string& file : test::flight_sound_files()) {
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file << " is missing";
    }
    FlightSounds sounds;
    for (Mix_Chunk* sound :
         {sounds.sound(FlightSounds::explosion_sound), sounds.sound(FlightSounds::whoosh_sound),
          sounds.sound(FlightSounds::ship_ambiance), sounds.sound(FlightSounds::ship_low_amb),
          sounds.sound(FlightSounds::eng_loop), sounds.sound(FlightSounds::cannon_sound),
          sounds.sound(FlightSounds::explode_asteroid_sound),
          sounds.sound(FlightSounds::recharge_sound),
          sounds.sound(FlightSounds::empty_cannon_sound)}) {
        ASSERT_NE(sound, nullptr);
        EXPECT_GT(sound->alen, 0u);
    }
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        EXPECT_EQ(Mix_Playing(channel), 1) << "channel " << channel;
    }
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_GetMusicType(sounds.music()), MUS_MP3);

    // The decoded effects play on the channels the flight uses.
    sounds.play_cannon();
    EXPECT_EQ(Mix_GetChunk(0), sounds.sound(FlightSounds::cannon_sound));
    EXPECT_EQ(sounds.play_whoosh(FlightSounds::whoosh_mix(0, 0, 1.0, 1024)),
              std::optional<int>(TRAVEL_WHOOSH_CHANNELS[0]));
    sounds.play_asteroid_explosion(0.5);
    EXPECT_EQ(Mix_GetChunk(TRAVEL_ASTEROID_CHANNEL),
              sounds.sound(FlightSounds::explode_asteroid_sound));
}

// An offset wastes headroom and thumps when a sound starts or stops.
TEST_F(GameSoundFilesTest, NoFileCarriesAnOffset) {
    for (const std::string& file : test::flight_sound_files()) {
        EXPECT_LT(decoded(file).dc_percent(), 0.5) << file;
    }
}

// A loop repeats without a click: the decode is exactly the loop (no encoder gap) and the step
// from its end back to its start is no larger than the steps inside it.
void expect_seamless_loop(const DecodedSound& sound, const char* file, double seconds) {
    if (seconds > 0.0) {
        EXPECT_EQ(sound.frames(), static_cast<std::size_t>(seconds * DecodedSound::RATE)) << file;
    }
    EXPECT_LE(sound.seam_ratio(), 1.5) << file;
}

TEST_F(GameSoundFilesTest, EngineLoopJoinsWithoutAStep) {
    expect_seamless_loop(decoded("sounds/eng_loop_matched.wav"), "engine loop", 2.0);
}

TEST_F(GameSoundFilesTest, Mp3LoopsDecodeWholeAndJoinWithoutAStep) {
    // The encoder's delay and padding are declared in the LAME tag; only a gapless decoder
    // (libmpg123) drops them. SDL_mixer's built-in dr_mp3 plays them, with a gap at every repeat.
    if (Mix_HasMusicDecoder("MPG123") == SDL_FALSE) {
        GTEST_SKIP() << "SDL_mixer decodes MP3 without libmpg123 here: not gapless, so the MP3 "
                        "loops repeat with a gap";
    }
    struct Loop {
        const char* file;
        // Length of one repeat, seconds; 0 for the music, whose length is tested below.
        double seconds;
    };
    const Loop loops[] = {
        {"sounds/ship_ambiance.mp3", 6.0}, {"sounds/ship_low_amb.mp3", 4.0}, {MUSIC, 0.0}};
    for (const Loop& loop : loops) {
        expect_seamless_loop(decoded(loop.file), loop.file, loop.seconds);
    }
}

// A track that does not wear out: two minutes or more, with real highs (hats, cymbals, the
// harmonics of the synths) reaching up to the top of the band rather than stopping at an edge.
TEST_F(GameSoundFilesTest, MusicIsLongAndBrightToTheTopOfTheBand) {
    const DecodedSound& music = decoded(MUSIC);
    EXPECT_GE(music.seconds(), 120.0);
    EXPECT_GE(to_db(music.band_share(4000, 22050)), -30.0);
    const double upper_mids = to_db(music.band_share(8000, 12000));
    EXPECT_GE(to_db(music.band_share(12000, 14000)), upper_mids - 10.0);
    EXPECT_GE(to_db(music.band_share(16000, 19000)), upper_mids - 15.0);
}

// The track moves through sections: its level and its brightness change across its length.
TEST_F(GameSoundFilesTest, MusicChangesFromSectionToSection) {
    const DecodedSound& music = decoded(MUSIC);
    constexpr int PARTS = 16;
    const std::size_t part = music.frames() / PARTS;
    std::vector<double> levels, highs;
    for (int i = 0; i < PARTS; ++i) {
        const DecodedSound stretch = music.slice(part * static_cast<std::size_t>(i), part);
        levels.push_back(to_db(stretch.mean_power()));
        highs.push_back(to_db(stretch.band_share(4000, 22050)));
    }
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    const auto [dullest, brightest] = std::minmax_element(highs.begin(), highs.end());
    EXPECT_GE(*loudest - *quietest, 2.0);
    EXPECT_GE(*brightest - *dullest, 8.0);
}

}  // namespace
}  // namespace quarlen
