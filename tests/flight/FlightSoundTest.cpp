/*
 * Runs flights frame by frame and reads the mixer's channels to check what a player would hear.
 * One test toggles the exit confirmation through queued key events, which take effect in the next
 * run_frame. The other sets up a crash with check_collisions, then lets run_frame swap the engine
 * loops for the explosion.
 */
#include "tests/flight/FlightFixture.h"

namespace quarlen::test {
namespace {

using FlightSoundTest = FlightFixture;

TEST_F(FlightSoundTest, EscapePausesTheSoundsAndASecondEscapeResumesThem) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    push_key(SDLK_ESCAPE);
    flight->run_frame();
    ASSERT_EQ(flight->overlay(), FlightOverlay::exit_confirmation);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        EXPECT_EQ(Mix_Paused(channel), 1) << "channel " << channel;
    }
    // A shot under the exit confirmation is heard all the same.
    flight->fire();
    EXPECT_EQ(Mix_GetChunk(0), seam.sounds().sound(FlightSounds::cannon_sound));
    // SDL_mixer counts a paused channel as playing, so the shot is heard only if Mix_Paused is
    // also 0.
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Paused(0), 0);

    push_key(SDLK_ESCAPE);
    flight->run_frame();
    ASSERT_EQ(flight->state(), FlightState::flying);
    // With -1 this counts the paused channels of the whole mixer, so 0 means none stayed paused.
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        EXPECT_EQ(Mix_Playing(channel), 1) << "channel " << channel;
    }
}

TEST_F(FlightSoundTest, CrashAfterALongBoostIsHeard) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    ASSERT_TRUE(boost_until_low_hum_is_silent(*flight));
    flight->fire();  // the shot takes channel 0
    // Depth 20 is inside even the cruise-speed crash depth of 31, and the rock is dead centre.
    rock_at(*flight, 20, WIDTH / 2, HEIGHT / 2, 500);
    flight->check_collisions();
    ASSERT_TRUE(seam.crashed());

    Mix_Chunk* const explosion = seam.sounds().sound(FlightSounds::explosion_sound);
    flight->run_frame();
    // The silence halts the silent low hum at once, and the explosion takes its idle channel.
    ASSERT_EQ(Mix_GetChunk(0), seam.sounds().sound(FlightSounds::cannon_sound));
    ASSERT_EQ(Mix_GetChunk(TRAVEL_LOW_ENGINE_CHANNEL), explosion);
    for (int frame = 0; frame < 30; ++frame) {
        flight->run_frame();
    }
    EXPECT_EQ(Mix_GetChunk(TRAVEL_LOW_ENGINE_CHANNEL), explosion);
    EXPECT_EQ(Mix_Playing(TRAVEL_LOW_ENGINE_CHANNEL), 1);
    EXPECT_EQ(Mix_FadingChannel(TRAVEL_LOW_ENGINE_CHANNEL), MIX_NO_FADING);
    // Volume belongs to the channel, not the chunk, so the hum's 0 would mute the explosion unless
    // raised again.
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), MIX_MAX_VOLUME);
}

}  // namespace
}  // namespace quarlen::test
