/*
 * Checks the flight's sound control against the mixer's own state: which chunk a channel holds,
 * its volume, and whether it plays, fades or is paused. The three loops occupy channels 1 to 3
 * from construction, so one-shots find idle channels in the order 0, 4, 5, 6, 7, and many
 * expectations rest on that order. The engine levels belong to the caller and pass by reference
 * through the mix steps. One fixture keeps a folder of test sounds and a running flight; the other
 * leaves the flight to the test, which expects its construction to fail.
 */
#include "sound/FlightSounds.h"

#include "platform/GameError.h"
#include "sound/ChannelMap.h"
#include "sound/MixerLevels.h"
#include "tests/sound/MixerFixture.h"
#include "tests/sound/SoundFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quarlen {
namespace {

using test::FixtureSound;
using test::SoundFolder;
using test::wait_until;

// Meant for polling with wait_until, since loops may end some time after the call that stops them.
// A paused loop still counts as playing here.
bool loops_stopped() {
    return Mix_Playing(TRAVEL_AMBIENCE_CHANNEL) == 0 &&
           Mix_Playing(TRAVEL_LOW_ENGINE_CHANNEL) == 0 && Mix_Playing(TRAVEL_ENGINE_CHANNEL) == 0;
}

// Mix_GetChunk also returns a chunk that has finished, so the playing check is needed beside it.
// The volume is the channel's; the chunk's own volume is a separate factor that this does not look
// at.
void expect_full_volume_one_shot(int channel, const Mix_Chunk* sound) {
    SCOPED_TRACE(testing::Message() << "channel " << channel);
    EXPECT_EQ(Mix_GetChunk(channel), sound);
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(Mix_FadingChannel(channel), MIX_NO_FADING);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

// Every effect lasts 3 s, far longer than any test looks at it.
class FlightSoundsTest : public test::MixerFixture {
  protected:
    // The order matters: the mixer must be open and the files in place before a flight is built,
    // because its constructor loads the sounds and starts the loops.
    void SetUp() override {
        MixerFixture::SetUp();
        folder_ = std::make_unique<SoundFolder>();
        sounds_ = std::make_unique<FlightSounds>();
    }
    // Takes things down in reverse, so the flight lets go of its sounds while the mixer still
    // runs.
    void TearDown() override {
        sounds_.reset();
        folder_.reset();
        MixerFixture::TearDown();
    }

    // Builds the flight's sounds again from files with the given tones.
    void reload(const std::map<std::string, FixtureSound>& sounds) {
        // Both are dropped before either is rebuilt. Assigning a new folder directly would create
        // it while the old one still existed, and the old one's clean-up would run last.
        sounds_.reset();
        folder_.reset();
        folder_ = std::make_unique<SoundFolder>(sounds);
        sounds_ = std::make_unique<FlightSounds>();
    }

    // Declared before the flight, so it outlives it even when the members are destroyed without
    // TearDown.
    std::unique_ptr<SoundFolder> folder_;
    std::unique_ptr<FlightSounds> sounds_;
};

TEST_F(FlightSoundsTest, StartsTheLoopsAndTheMusicAtTheirLevels) {
    EXPECT_EQ(Mix_GetChunk(TRAVEL_AMBIENCE_CHANNEL), sounds_->sound(FlightSounds::ship_ambiance));
    EXPECT_EQ(Mix_GetChunk(TRAVEL_LOW_ENGINE_CHANNEL), sounds_->sound(FlightSounds::ship_low_amb));
    EXPECT_EQ(Mix_GetChunk(TRAVEL_ENGINE_CHANNEL), sounds_->sound(FlightSounds::eng_loop));
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        EXPECT_EQ(Mix_Playing(channel), 1) << "channel " << channel;
    }
    // Volumes run from 0 to 128, so 64 is half. The engine loop already plays at 0, which lets
    // later steps raise it without starting it.
    EXPECT_EQ(Mix_Volume(TRAVEL_AMBIENCE_CHANNEL, -1), 64);
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), 102);
    EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Paused music still counts as playing, so both queries are needed to know that it sounds.
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 26);
    // Only the loops sound; every other channel is idle.
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(FlightSoundsTest, SoundsCarryTheirOwnVolumes) {
    // SDL_mixer multiplies chunk and channel volume. A cannon at 19 on a channel at 128 therefore
    // sounds at 19/128 of full level, and one-shots can leave their channel at maximum.
    EXPECT_EQ(Mix_VolumeChunk(sounds_->sound(FlightSounds::cannon_sound), -1), 19);
    EXPECT_EQ(Mix_VolumeChunk(sounds_->sound(FlightSounds::recharge_sound), -1), 77);
    EXPECT_EQ(Mix_VolumeChunk(sounds_->sound(FlightSounds::empty_cannon_sound), -1), 58);
    for (Mix_Chunk* full :
         {sounds_->sound(FlightSounds::explosion_sound), sounds_->sound(FlightSounds::whoosh_sound),
          sounds_->sound(FlightSounds::ship_ambiance), sounds_->sound(FlightSounds::ship_low_amb),
          sounds_->sound(FlightSounds::eng_loop),
          sounds_->sound(FlightSounds::explode_asteroid_sound)}) {
        EXPECT_EQ(Mix_VolumeChunk(full, -1), MIX_MAX_VOLUME);
    }
}

// One throttle state and the levels both engine loops settle at. While accelerating, the targets
// fit 0.35 + 0.65 × ratio for the engine and 0.45 × (1 - ratio) for the low hum: ratio 0.5 gives
// 0.675 and 0.225. Once released, the ratio no longer matters.
struct EngineCase {
    bool accelerating;
    double speed_ratio;
    double engine_target;
    double low_engine_target;
};

TEST_F(FlightSoundsTest, EngineMixEasesTowardTheThrottleTargets) {
    const EngineCase cases[] = {
        {true, 0.0, 0.35, 0.45},                           // accelerate pressed at cruise
        {true, 0.5, 0.675, 0.225}, {true, 1.0, 1.0, 0.0},  // top speed
        {false, 0.7, 0.05, 0.4},                           // released, whatever the speed
        {false, 0.0, 0.05, 0.4},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "accelerating " << c.accelerating << " ratio " << c.speed_ratio);
        // Every case starts from the same levels, so no case depends on the one before it.
        double engine = 0.0;
        double low_engine = 0.35;
        sounds_->engine_mix_step(engine, low_engine, c.accelerating, c.speed_ratio);
        // One step covers 8 % of the gap to the target: at top speed the engine goes from 0 to
        // 0.08 and the low hum from 0.35 to 0.322.
        EXPECT_NEAR(engine, c.engine_target * 0.08, 1e-12);
        EXPECT_NEAR(low_engine, 0.35 + (c.low_engine_target - 0.35) * 0.08, 1e-12);
        EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), mixer_volume(engine));
        EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), mixer_volume(low_engine));
        // After 401 steps the remaining gap is 0.92^401 of the first, far below the tolerance used
        // here.
        for (int frame = 0; frame < 400; ++frame) {
            sounds_->engine_mix_step(engine, low_engine, c.accelerating, c.speed_ratio);
        }
        EXPECT_NEAR(engine, c.engine_target, 1e-6);
        EXPECT_NEAR(low_engine, c.low_engine_target, 1e-6);
        EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), mixer_volume(c.engine_target));
        EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), mixer_volume(c.low_engine_target));
    }
}

// The channel starts at 0.8 but the caller's level at 0.35, and a step writes the caller's level
// to the channel. The hum thus drops at once, although the level itself rises by 0.05 × 0.08 to
// 0.354.
TEST_F(FlightSoundsTest, FirstStepPullsTheLowHumDownFromItsStartLevel) {
    double engine = 0.0;
    double low_engine = 0.35;
    sounds_->engine_mix_step(engine, low_engine, false, 0.0);
    EXPECT_NEAR(low_engine, 0.354, 1e-12);
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), 45);  // from 102 (0.8)
    // Volumes are rounded to the nearest step: 0.004 × 128 = 0.512 becomes 1, and 0.354 × 128 =
    // 45.3 becomes 45 above.
    EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), 1);
}

TEST_F(FlightSoundsTest, EngineCoversAboutTwoThirdsOfAStepIn12Frames) {
    double engine = 0.05;
    double low_engine = 0.4;
    for (int frame = 0; frame < 12; ++frame) {
        sounds_->engine_mix_step(engine, low_engine, true, 1.0);
    }
    // Twelve steps leave 0.92^12 = 0.368 of the gap, so 0.632 of it is covered, whether the level
    // rises or falls.
    EXPECT_NEAR((engine - 0.05) / (1.0 - 0.05), 0.632, 0.005);
    EXPECT_NEAR((0.4 - low_engine) / 0.4, 0.632, 0.005);
}

TEST_F(FlightSoundsTest, EngineVolumeForTheArrivalRamp) {
    // Sets only the engine channel, 0.75 × 128 = 96; the low hum must keep its start level.
    sounds_->set_engine_volume(0.75);
    EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), 96);
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), 102);
}

// A fly-by may use only the two channels of its group. When both are busy it is dropped and the
// caller gets no channel number.
TEST_F(FlightSoundsTest, FlyBysTakeChannelFourThenFiveThenNone) {
    const WhooshMix right = FlightSounds::whoosh_mix(210, 0, 1.0, 600);
    const WhooshMix ahead = FlightSounds::whoosh_mix(0, 0, 1.2, 600);
    EXPECT_EQ(sounds_->play_whoosh(right), std::optional<int>(4));
    EXPECT_EQ(sounds_->play_whoosh(ahead), std::optional<int>(5));
    EXPECT_EQ(sounds_->play_whoosh(ahead), std::nullopt);

    EXPECT_EQ(Mix_GetChunk(4), sounds_->sound(FlightSounds::whoosh_sound));
    EXPECT_EQ(Mix_GetChunk(5), sounds_->sound(FlightSounds::whoosh_sound));
    // The two gains add up to the fly-by's volume: at 210 to the right, a tenth goes left and nine
    // tenths go right. One straight ahead is split evenly.
    EXPECT_NEAR(last_channel_gains(4).left, 0.1 * right.volume, 1e-12);
    EXPECT_NEAR(last_channel_gains(4).right, 0.9 * right.volume, 1e-12);
    EXPECT_DOUBLE_EQ(last_channel_gains(5).left, 0.5);
    EXPECT_DOUBLE_EQ(last_channel_gains(5).right, 0.5);
    // Fly-bys never spill onto other channels.
    EXPECT_EQ(Mix_Playing(-1), 5);
}

TEST_F(FlightSoundsTest, InaudibleFlyByPlaysNothing) {
    // The limit is a distance of 250 from the centre, inclusive: (251, 0) lies beyond it, while
    // (150, 200) is exactly 250 away and still plays.
    EXPECT_EQ(sounds_->play_whoosh(FlightSounds::whoosh_mix(251, 0, 1.0, 600)), std::nullopt);
    EXPECT_EQ(Mix_Playing(-1), 3);
    // The edge itself is heard.
    EXPECT_EQ(sounds_->play_whoosh(FlightSounds::whoosh_mix(150, 200, 1.0, 600)),
              std::optional<int>(4));
}

// One-shots are not bound to a group and can occupy a fly-by channel. The fly-by must then take
// the other channel or give up, never cut the shot short.
TEST_F(FlightSoundsTest, OneShotOnAFlyByChannelMakesTheNextFlyByWait) {
    sounds_->play_cannon();  // channel 0
    sounds_->play_cannon();  // lands on the first fly-by channel
    EXPECT_EQ(Mix_GetChunk(4), sounds_->sound(FlightSounds::cannon_sound));
    const WhooshMix mix = FlightSounds::whoosh_mix(0, 0, 1.0, 600);
    EXPECT_EQ(sounds_->play_whoosh(mix), std::optional<int>(5));
    EXPECT_EQ(sounds_->play_whoosh(mix), std::nullopt);
    EXPECT_EQ(Mix_GetChunk(4), sounds_->sound(FlightSounds::cannon_sound));
}

TEST_F(FlightSoundsTest, OneShotsTakeTheLowestIdleChannelOrAreDropped) {
    sounds_->play_cannon();
    sounds_->play_empty_cannon();
    sounds_->play_recharge();
    sounds_->play_crash_explosion();
    sounds_->play_cannon();
    // Listed in the order of the calls above, with the loop channels skipped.
    const std::map<int, Mix_Chunk*> expected{
        {0, sounds_->sound(FlightSounds::cannon_sound)},
        {4, sounds_->sound(FlightSounds::empty_cannon_sound)},
        {5, sounds_->sound(FlightSounds::recharge_sound)},
        {6, sounds_->sound(FlightSounds::explosion_sound)},
        {7, sounds_->sound(FlightSounds::cannon_sound)},
    };
    for (const auto& [channel, chunk] : expected) {
        EXPECT_EQ(Mix_GetChunk(channel), chunk) << "channel " << channel;
        EXPECT_EQ(Mix_Playing(channel), 1) << "channel " << channel;
        // The level of the effect sits in its chunk, so even the quiet cannon leaves its channel
        // at maximum.
        EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME) << "channel " << channel;
    }
    // No idle channel left: further one-shots vanish without disturbing anything.
    sounds_->play_recharge();
    sounds_->play_empty_cannon();
    for (const auto& [channel, chunk] : expected) {
        EXPECT_EQ(Mix_GetChunk(channel), chunk) << "channel " << channel;
    }
    // The loops were not displaced either; all eight channels are now in use.
    EXPECT_EQ(Mix_GetChunk(TRAVEL_ENGINE_CHANNEL), sounds_->sound(FlightSounds::eng_loop));
    EXPECT_EQ(Mix_Playing(-1), MIXER_CHANNELS);
}

// The curve is not a straight line: factor 0.5 gives 37, where halfway between 6 and 128 would be
// 67. The farthest hit remains audible at 6.
TEST_F(FlightSoundsTest, AsteroidExplosionVolumeFollowsTheHitDepth) {
    // Depth factors of hits at depth 150 (or nearer), 875 and 1600 (or farther).
    const std::pair<double, int> cases[] = {{1.0, 128}, {0.5, 37}, {0.0, 6}};
    for (const auto& [factor, volume] : cases) {
        sounds_->play_asteroid_explosion(factor);
        EXPECT_EQ(Mix_Volume(TRAVEL_ASTEROID_CHANNEL, -1), volume) << "factor " << factor;
        EXPECT_EQ(Mix_GetChunk(TRAVEL_ASTEROID_CHANNEL),
                  sounds_->sound(FlightSounds::explode_asteroid_sound));
        EXPECT_EQ(Mix_Playing(TRAVEL_ASTEROID_CHANNEL), 1);
    }
    // Each explosion replaced the one before it on the same channel, so there is one beside the
    // three loops.
    EXPECT_EQ(Mix_Playing(-1), 4);
}

TEST_F(FlightSoundsTest, AsteroidExplosionCutsAOneShotOnItsChannel) {
    // Five shots fill channels 0, 4, 5, 6 and 7, and the last of them lands on the asteroid
    // channel.
    for (int shot = 0; shot < 5; ++shot) {
        sounds_->play_cannon();
    }
    ASSERT_EQ(Mix_GetChunk(TRAVEL_ASTEROID_CHANNEL), sounds_->sound(FlightSounds::cannon_sound));
    sounds_->play_asteroid_explosion(1.0);
    EXPECT_EQ(Mix_GetChunk(TRAVEL_ASTEROID_CHANNEL),
              sounds_->sound(FlightSounds::explode_asteroid_sound));
    // Only the asteroid channel gives way; the shot next to it plays on.
    EXPECT_EQ(Mix_GetChunk(6), sounds_->sound(FlightSounds::cannon_sound));
}

TEST_F(FlightSoundsTest, OneShotOnTheAsteroidChannelPlaysAtFullVolume) {
    // A far explosion, short enough to end here, leaves its channel at the lowest level.
    reload({{"sounds/explode_asteroid.mp3", FixtureSound{0.05}}});
    // The channel has to fall idle while it keeps the volume of 6, since ending a sound does not
    // reset a channel's volume. A one-shot that did not set the volume itself would be almost
    // inaudible here.
    sounds_->play_asteroid_explosion(0.0);
    ASSERT_TRUE(wait_until([] { return Mix_Playing(TRAVEL_ASTEROID_CHANNEL) == 0; }));
    ASSERT_EQ(Mix_Volume(TRAVEL_ASTEROID_CHANNEL, -1), 6);
    for (int shot = 0; shot < 4; ++shot) {
        sounds_->play_cannon();  // channels 0, 4, 5 and 6
    }
    sounds_->play_recharge();
    expect_full_volume_one_shot(TRAVEL_ASTEROID_CHANNEL,
                                sounds_->sound(FlightSounds::recharge_sound));
}

// Arrival frees the loop channels, but they keep whatever volume the loops had. One-shots that
// land there must set their own, and later engine volume calls must leave them alone.
TEST_F(FlightSoundsTest, OneShotsAfterTheArrivalFadeTakeTheLoopChannelsAtFullVolume) {
    double engine = 0.0;
    double low_engine = 0.35;
    // Moves the channels off their start levels, so leftovers from the loops would show up in the
    // final check.
    sounds_->engine_mix_step(engine, low_engine, false, 0.0);
    sounds_->set_engine_volume(0.5);
    sounds_->fade_out_for_arrival();
    // The fade restores each loop's level on its idle channel when it ends.
    ASSERT_TRUE(wait_until(loops_stopped, std::chrono::milliseconds(3000)));
    // With the loops gone, the lowest idle channels are 0 to 3, so one shot lands on each former
    // loop channel.
    for (int shot = 0; shot < 4; ++shot) {
        sounds_->play_cannon();
    }
    // The arrival's engine ramp goes on every world step after the fade.
    for (int step = 0; step < 10; ++step) {
        // Writing 0.6 to the engine channel now would turn down the cannon playing there to 77.
        sounds_->set_engine_volume(0.6);
    }
    for (int channel = 0; channel <= TRAVEL_ENGINE_CHANNEL; ++channel) {
        expect_full_volume_one_shot(channel, sounds_->sound(FlightSounds::cannon_sound));
    }
}

TEST_F(FlightSoundsTest, PauseHoldsWhatPlaysAndLetsNewShotsSound) {
    // Takes channel 4, so four channels are playing when the pause comes.
    sounds_->play_whoosh(FlightSounds::whoosh_mix(0, 0, 1.0, 600));
    sounds_->pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    for (const int channel : {1, 2, 3, 4}) {
        EXPECT_EQ(Mix_Paused(channel), 1) << "channel " << channel;
    }
    // A shot fired under the exit confirmation is heard while the rest stays paused.
    sounds_->play_cannon();
    // The pause holds channels that are playing at that moment; channel 0 was idle and starts a
    // new sound freely.
    EXPECT_EQ(Mix_GetChunk(0), sounds_->sound(FlightSounds::cannon_sound));
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_EQ(Mix_Paused(-1), 4);
    EXPECT_EQ(Mix_PausedMusic(), 1);

    sounds_->resume();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Three loops, the fly-by and the shot: the pause ended none of them.
    EXPECT_EQ(Mix_Playing(-1), 5);
}

TEST_F(FlightSoundsTest, CrashSilencePlaysTheExplosionOnceOverManyFrames) {
    double engine = 0.0;
    double low_engine = 0.35;
    sounds_->engine_mix_step(engine, low_engine, true, 0.5);
    sounds_->play_whoosh(FlightSounds::whoosh_mix(0, 0, 1.0, 600));
    // The caller owns this flag and passes it in on every frame. The first crash call plays the
    // explosion and sets it, and later calls find it set.
    bool explosion_played = false;

    sounds_->game_over_silence(true, explosion_played);
    EXPECT_TRUE(explosion_played);
    // The music is halted at once, while the loops are given time to end below.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_GetChunk(0), sounds_->sound(FlightSounds::explosion_sound));
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_TRUE(wait_until(loops_stopped));

    // Calls made after the loops have ended must not start the explosion again, although idle
    // channels are now plentiful.
    for (int frame = 0; frame < 120; ++frame) {
        sounds_->game_over_silence(true, explosion_played);
    }
    // Still the one explosion on channel 0; the fly-by plays on untouched.
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_GetChunk(0), sounds_->sound(FlightSounds::explosion_sound));
    EXPECT_EQ(Mix_Playing(4), 1);
    EXPECT_EQ(Mix_Playing(6), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(FlightSoundsTest, GameOverWithoutACrashIsSilent) {
    bool explosion_played = false;
    for (int frame = 0; frame < 10; ++frame) {
        sounds_->game_over_silence(false, explosion_played);
    }
    // The flag stays false, so it records a played explosion and not merely the end of the game.
    EXPECT_FALSE(explosion_played);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Channel 3 is still at volume 0 here: the loop must stop all the same.
    EXPECT_TRUE(wait_until(loops_stopped));
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Looks only at the moment after the call: everything is still playing but already on its way
// down.
TEST_F(FlightSoundsTest, ArrivalFadesTheLoopsAndTheMusic) {
    double engine = 0.0;
    double low_engine = 0.35;
    // Lifts the engine channel from 0 to 1. SDL_mixer does not begin a fade on a channel whose
    // volume is 0, so without this step the engine loop would not report one.
    sounds_->engine_mix_step(engine, low_engine, false, 0.0);
    sounds_->fade_out_for_arrival();
    for (const int channel : TRAVEL_LOOP_CHANNELS) {
        EXPECT_EQ(Mix_FadingChannel(channel), MIX_FADING_OUT) << "channel " << channel;
    }
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// Mix_FreeMusic waits for music that is fading out, so the flight has to halt the music before
// freeing it. The second round does the same with the fade held by a pause.
TEST_F(FlightSoundsTest, DroppingAFadingFlightDoesNotWaitForTheFade) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        // The first round uses the flight from SetUp; the second needs a new one, because the
        // first ended by dropping it.
        if (!sounds_) {
            sounds_ = std::make_unique<FlightSounds>();
        }
        sounds_->fade_out_for_arrival();
        if (paused) {
            sounds_->pause();
        }
        // Only the destruction is timed, not the loading of the sounds.
        const auto start = std::chrono::steady_clock::now();
        sounds_.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_F(FlightSoundsTest, RestartReplacesTheLoopsAndTheMusic) {
    double engine = 0.0;
    double low_engine = 0.35;
    // Drives the engine levels far from their start values, so the new flight must set them again
    // to pass.
    for (int frame = 0; frame < 30; ++frame) {
        sounds_->engine_mix_step(engine, low_engine, true, 1.0);
    }
    bool explosion_played = false;
    sounds_->game_over_silence(true, explosion_played);
    // Destroyed before the next flight is built: both use the same channels, and the old one's
    // clean-up would otherwise silence the new loops.
    sounds_.reset();
    EXPECT_EQ(Mix_Playing(-1), 0);

    sounds_ = std::make_unique<FlightSounds>();
    EXPECT_EQ(Mix_GetChunk(TRAVEL_AMBIENCE_CHANNEL), sounds_->sound(FlightSounds::ship_ambiance));
    EXPECT_EQ(Mix_GetChunk(TRAVEL_LOW_ENGINE_CHANNEL), sounds_->sound(FlightSounds::ship_low_amb));
    EXPECT_EQ(Mix_GetChunk(TRAVEL_ENGINE_CHANNEL), sounds_->sound(FlightSounds::eng_loop));
    EXPECT_EQ(Mix_Volume(TRAVEL_AMBIENCE_CHANNEL, -1), 64);
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), 102);
    EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), 0);
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 26);
}

// The mixer outlives the flight, so a pause must not carry over from the dropped flight to the
// next one.
TEST_F(FlightSoundsTest, FlightAfterAPausedExitStartsUnpaused) {
    sounds_->pause();
    sounds_.reset();
    sounds_ = std::make_unique<FlightSounds>();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Mix_PlayingMusic above is 1 for paused music too, so this is the check that proves the music
    // runs.
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(FlightSoundsTest, FlightStartedDuringAnArrivalFadeKeepsItsLevels) {
    sounds_->fade_out_for_arrival();
    // Lets the fade run for a while, so the channel volumes are already lowered when the flight is
    // dropped.
    SDL_Delay(300);
    sounds_.reset();
    sounds_ = std::make_unique<FlightSounds>();
    // Gives the mixer time to process some audio. A fade left over from the old flight would lower
    // the new levels in this span.
    SDL_Delay(50);
    EXPECT_EQ(Mix_Volume(TRAVEL_AMBIENCE_CHANNEL, -1), 64);
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), 102);
    EXPECT_EQ(Mix_FadingChannel(TRAVEL_AMBIENCE_CHANNEL), MIX_NO_FADING);
    EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
}

// Opens the mixer but builds no flight, since each test prepares its files first and expects the
// constructor to throw.
class FlightSoundsLoadingTest : public test::MixerFixture {};

TEST_F(FlightSoundsLoadingTest, MissingFileStopsTheFlightNamingIt) {
    for (const std::string& file : test::flight_sound_files()) {
        // The second argument names the files to leave out. Each round removes one, so every file
        // of the flight is shown to be required.
        SoundFolder folder({}, {file});
        try {
            FlightSounds sounds;
            ADD_FAILURE() << "no error without " << file;
        } catch (const GameError& error) {
            // Says that the file could not be opened, and why: not SDL_mixer's word for it.
            const std::string message = error.what();
            const std::string kind = file == "sounds/background_music.mp3" ? "music" : "sound";
            EXPECT_TRUE(message.starts_with("cannot open " + kind + " '" + file + "': "))
                << message;
            // The reason is SDL's own text for a failed open; the system's wording is checked only
            // outside Windows.
            EXPECT_NE(message.find("Couldn't open"), std::string::npos) << message;
#ifndef _WIN32
            EXPECT_NE(message.find(std::strerror(ENOENT)), std::string::npos) << message;
#endif
            // Loading from a stream that was never opened would make SDL_mixer complain about a
            // null pointer, which tells the player nothing about the file.
            EXPECT_EQ(message.find("NULL"), std::string::npos) << message;
        }
        // Nothing of the failed flight keeps sounding.
        EXPECT_EQ(Mix_Playing(-1), 0) << file;
        EXPECT_EQ(Mix_PlayingMusic(), 0) << file;
    }
}

// A file that opens but holds no sound is reported as one that does not decode.
TEST_F(FlightSoundsLoadingTest, UnreadableSoundStopsTheFlight) {
    // One sound effect and the music, as the two kinds have different wording in the error.
    for (const std::string file : {"sounds/cannon.mp3", "sounds/background_music.mp3"}) {
        SoundFolder folder;
        // Replaces the file's content under the same relative path. The temporary stream closes at
        // the end of the statement, so the text is on disk before the flight loads it.
        std::ofstream(file, std::ios::trunc) << "not a sound";
        const std::string kind = file == "sounds/background_music.mp3" ? "music" : "sound";
        try {
            FlightSounds sounds;
            ADD_FAILURE() << "no error with " << file << " spoiled";
        } catch (const GameError& error) {
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("cannot decode " + kind + " '" + file + "': "))
                << error.what();
        }
    }
}

}  // namespace
}  // namespace quarlen
