#include "sound/FlightSounds.h"

#include "sound/ChannelMap.h"
#include "tests/sound/MixerFixture.h"
#include "tests/sound/SoundFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarlen {
namespace {

class GameSoundFilesTest : public test::MixerFixture {};

// The generated game sounds, from the game folder the tests run in.
TEST_F(GameSoundFilesTest, FlightLoadsAndStartsTheGameSounds) {
    if (!std::filesystem::is_directory("sounds")) {
        GTEST_SKIP() << "no sounds/ in " << std::filesystem::current_path()
                     << ": build the assets target first";
    }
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

}  // namespace
}  // namespace quarlen
