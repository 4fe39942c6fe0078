/*
 * Runs whole flights on a wall clock that the test sets, and checks what the arrival and the
 * off-course countdown do to steering, collisions, shots, sounds and asteroids. A typical test
 * puts the destination at zero distance, lets one update start the arrival, then moves the clock
 * and updates again, so seconds of arrival pass in a single step. FlightSeam reads and sets the
 * flight's inner state along the way. Each test first looks at the build switches it depends on
 * and skips itself when they do not fit.
 */
#include "tests/flight/FlightFixture.h"

#include <string>

namespace quarlen::test {
namespace {

// A flight whose wall clock only moves when the test says so.
class ArrivalTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        // The function reads now_ at each call, so at() also moves time for a flight already
        // built. It captures the fixture, so the clock must not be read after the fixture is gone.
        flight_clock = WallClock([this] { return now_; });
    }

    void at(double seconds) { now_ = START + seconds; }

    // Puts the destination right ahead, so that the next world step starts the arrival.
    static void reach_destination(TravelGame& flight) {
        // With no distance left the planet is drawn taller than the trigger height, which is all
        // the arrival waits for.
        FlightSeam(flight).odometer().distance_m = 0;
    }

    // A start other than 0 lets a check against START tell a time read from the clock from a zero.
    static constexpr double START = 1000.0;
    double now_ = START;
};

TEST_F(ArrivalTest, WithTheSwitchesOffTheDestinationChangesNothing) {
    if (ENABLE_PLANET || ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "built with the destination switched on";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    reach_destination(*flight);
    seam.ship().camera_yaw = 10000;  // far off course
    // Ten updates 3 s apart reach 27 s, beyond both the off-course limit and the Moon's 15 s
    // arrival, so either would have shown itself.
    for (int frame = 0; frame < 10; ++frame) {
        at(frame * 3.0);
        flight->update();
    }
    EXPECT_FALSE(seam.arrival().running);
    EXPECT_FALSE(seam.arrival().moon_out_time.has_value());
    EXPECT_EQ(flight->state(), FlightState::flying);
    EXPECT_EQ(seam.arrival().min_kmh, 30000);
}

struct PhaseCase {
    bool mars_on;
    double seconds;
    int min_kmh;
    int fade_alpha;
    int logo_alpha;
    bool fading_sound;
    // The flight goes on after the frame under way.
    bool goes_on;
};

class ArrivalPhaseTest : public ArrivalTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(ArrivalPhaseTest, PhasesFollowTheWallClock) {
    if (!ENABLE_PLANET || !ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "needs ENABLE_PLANET and ENABLE_ARRIVAL_SEQUENCE";
    }
    const PhaseCase c = GetParam();
    auto flight = make_flight(false, c.mars_on);
    FlightSeam seam(*flight);
    reach_destination(*flight);
    at(0);
    // The first update only starts the arrival and fixes its start time; the second then sees
    // exactly c.seconds elapsed.
    flight->update();
    ASSERT_TRUE(seam.arrival().running);
    ASSERT_EQ(seam.arrival().start_time, START);

    at(c.seconds);
    flight->update();
    // At 7.9 s the Moon's readout has lost 20000 x 7.9 / 8 = 19750 of its 30000, which leaves
    // 10250.
    EXPECT_EQ(seam.arrival().min_kmh, c.min_kmh);
    // Mars fades over 1 s from 4 s on, so 4.5 s gives 127.5, cut to 127.
    EXPECT_EQ(seam.arrival().fade_alpha, c.fade_alpha);
    EXPECT_EQ(seam.arrival().logo_alpha, c.logo_alpha);
    EXPECT_EQ(seam.arrival().audio_fade_started, c.fading_sound);
    EXPECT_EQ(seam.ending(), !c.goes_on);
}

INSTANTIATE_TEST_SUITE_P(MoonAndMars, ArrivalPhaseTest,
                         ::testing::Values(
                             // The Moon: slowing for 8 s, black and logo by 11 s, the end at 15 s.
                             PhaseCase{false, 4.0, 20000, 0, 0, false, true},
                             PhaseCase{false, 7.9, 10250, 0, 0, false, true},
                             PhaseCase{false, 8.0, 10000, 0, 0, true, true},
                             PhaseCase{false, 9.5, 10000, 127, 127, true, true},
                             PhaseCase{false, 11.0, 10000, 255, 255, true, true},
                             PhaseCase{false, 14.9, 10000, 255, 255, true, true},
                             PhaseCase{false, 15.0, 10000, 255, 255, true, false},
                             // Mars: slowing for 4 s, black by 5 s, no logo, the end at 6 s.
                             PhaseCase{true, 4.0, 10000, 0, 0, true, true},
                             PhaseCase{true, 4.5, 10000, 127, 0, true, true},
                             PhaseCase{true, 5.0, 10000, 255, 0, true, true},
                             PhaseCase{true, 6.0, 10000, 255, 0, true, false}),
                         [](const ::testing::TestParamInfo<PhaseCase>& info) {
                             // Test names cannot hold a decimal point, so 7.9 is written as 7_9.
                             // Adding 0.5 rounds to the nearest tenth; without it a product just
                             // under 79 would be cut to 78.
                             const int tenths = static_cast<int>(info.param.seconds * 10 + 0.5);
                             return std::string(info.param.mars_on ? "Mars" : "Moon") + "_at_" +
                                    std::to_string(tenths / 10) + "_" +
                                    std::to_string(tenths % 10) + "s";
                         });

TEST_F(ArrivalTest, TheExitConfirmationDoesNotStopTheArrivalClock) {
    if (!ENABLE_PLANET || !ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "needs ENABLE_PLANET and ENABLE_ARRIVAL_SEQUENCE";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    reach_destination(*flight);
    at(0);
    flight->update();
    ASSERT_TRUE(seam.arrival().running);
    at(3);
    flight->update();
    seam.set_mode({.state = FlightState::flying, .overlay = FlightOverlay::exit_confirmation});
    at(9.0);
    flight->update();  // held by the exit confirmation
    // By the clock the fade would stand at 85 after 9 s, a third of its way; it is still 0 because
    // the held update takes no arrival step.
    EXPECT_EQ(seam.arrival().fade_alpha, 0);
    seam.set_mode({.state = FlightState::flying});
    at(9.5);
    flight->update();
    EXPECT_TRUE(seam.arrival().audio_fade_started);
    // 127 is the value for 9.5 s since the trigger, so the held time counted. Had the clock
    // stopped with the confirmation, the fade would not have begun.
    EXPECT_EQ(seam.arrival().fade_alpha, 127);
}

TEST_F(ArrivalTest, DuringTheArrivalThePlayerCannotSteerOrCrashButCanScore) {
    if (!ENABLE_PLANET || !ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "needs ENABLE_PLANET and ENABLE_ARRIVAL_SEQUENCE";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    reach_destination(*flight);
    // No time is set here: the clock still stands at START, so the arrival stays in its first
    // instant throughout.
    flight->update();
    ASSERT_TRUE(seam.arrival().running);
    seam.input()->accelerate = true;
    seam.input()->move_x = 1.0;
    const double speed = seam.ship().speed;
    // Both inputs are set before this call, so an unchanged speed and a view shift of 0 show that
    // the arrival ignores them.
    flight->handle_input();
    EXPECT_EQ(seam.ship().speed, speed);
    EXPECT_EQ(seam.ship().view_dx, 0.0);

    Asteroid& rock = rock_at(*flight, 20, WIDTH / 2, HEIGHT / 2, 500);
    flight->check_collisions();
    EXPECT_EQ(flight->state(), FlightState::flying);

    // The hitbox is placed by hand, 100 pixels square about the screen centre, so that the shot at
    // the centre hits it.
    rock.hitbox = {WIDTH / 2 - 50, HEIGHT / 2 - 50, 100, 100};
    flight->fire_laser({WIDTH / 2, HEIGHT / 2});
    EXPECT_EQ(counters().asteroids_destroyed, 1);
}

TEST_F(ArrivalTest, ShotsDuringTheArrivalFadeAreHeard) {
    if (!ENABLE_PLANET || !ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "needs ENABLE_PLANET and ENABLE_ARRIVAL_SEQUENCE";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    // The hum must be silent before the fade starts: SDL_mixer fades only audible channels, so a
    // silent loop is halted and its channel becomes free for a shot.
    ASSERT_TRUE(boost_until_low_hum_is_silent(*flight));
    reach_destination(*flight);
    at(0);
    flight->update();
    ASSERT_TRUE(seam.arrival().running);
    // end_seconds is the moment the sounds begin to fade, not the end of the flight.
    at(seam.arrival().end_seconds);
    flight->update();
    ASSERT_TRUE(seam.arrival().audio_fade_started);
    // The silent low hum is halted at once, while the other loops fade.
    ASSERT_EQ(Mix_Playing(TRAVEL_LOW_ENGINE_CHANNEL), 0);
    flight->fire();  // channel 0
    flight->fire();  // the low hum's idle channel
    at(seam.arrival().end_seconds + 0.5);
    // This step comes after a shot has taken the hum's channel. It must not apply a loop level
    // there, or the shot would be turned down.
    flight->update();
    // Mix_GetChunk names the sound last played on a channel even after it has stopped, so the
    // check that the channel is playing is needed as well.
    EXPECT_EQ(Mix_GetChunk(TRAVEL_LOW_ENGINE_CHANNEL),
              seam.sounds().sound(FlightSounds::cannon_sound));
    EXPECT_EQ(Mix_Playing(TRAVEL_LOW_ENGINE_CHANNEL), 1);
    EXPECT_EQ(Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1), MIX_MAX_VOLUME);
}

TEST_F(ArrivalTest, OffCourseCountsDownThenEndsTheFlightWithoutACrash) {
    if (!ENABLE_PLANET) {
        GTEST_SKIP() << "needs ENABLE_PLANET";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    // Nonzero counters let the end of the test show that losing the way keeps the score.
    counters().points = 1234;
    counters().asteroids_destroyed = 7;
    seam.ship().camera_yaw = 10000;  // the planet far to the left of the screen
    at(0);
    flight->update();
    ASSERT_TRUE(seam.arrival().moon_out_time.has_value());
    EXPECT_EQ(seam.arrival().moon_out_time, START);

    at(4.9);
    flight->update();
    EXPECT_EQ(flight->state(), FlightState::flying);

    // Back on course before the time runs out: the warning goes at once.
    seam.ship().camera_yaw = 0;
    // The clock still reads 4.9 s, so it is the planet's return alone that clears the timer.
    flight->update();
    EXPECT_FALSE(seam.arrival().moon_out_time.has_value());

    seam.ship().camera_yaw = 10000;
    at(10);
    flight->update();
    // The second departure was timed at 10 s, so 15 s completes a full 5 s off screen, and the
    // limit itself already loses.
    at(15);
    flight->update();
    EXPECT_EQ(flight->state(), FlightState::game_over);
    EXPECT_FALSE(seam.crashed());
    EXPECT_EQ(counters().points, 1234);
    EXPECT_EQ(counters().asteroids_destroyed, 7);

    // No crash, so the game-over frames play no explosion.
    for (int frame = 0; frame < 5; ++frame) {
        // Game-over frames play the crash explosion only for a flight that crashed; several are
        // run because the sound is handled in every such frame.
        flight->run_frame();
    }
    EXPECT_FALSE(seam.explosion_played());
}

// The arrival starts wherever the planet stands on screen; once it runs, steering is frozen and
// the off-course timer stops, so a planet left off screen can no longer lose the flight.
TEST_F(ArrivalTest, AnArrivalBegunOffScreenNeverEndsInGameOver) {
    if (!ENABLE_PLANET || !ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "needs ENABLE_PLANET and ENABLE_ARRIVAL_SEQUENCE";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    seam.ship().camera_yaw = 10000;  // the planet far to the left of the screen
    reach_destination(*flight);
    at(0);
    flight->handle_input();
    flight->update();
    ASSERT_FALSE(seam.moon().on_screen());
    ASSERT_TRUE(seam.arrival().running) << "the arrival must not wait for the planet";
    const double yaw = seam.ship().camera_yaw;
    // The loop passes the 5 s off-course limit and, as halves are exact in binary, lands on 15.0,
    // when the Moon's arrival ends.
    for (double seconds = 0.5; seconds <= 15.0; seconds += 0.5) {
        at(seconds);
        flight->handle_input();
        flight->update();
        ASSERT_EQ(flight->state(), FlightState::flying) << "at " << seconds << " s";
    }
    EXPECT_EQ(seam.ship().camera_yaw, yaw) << "steering is frozen during the arrival";
    EXPECT_FALSE(seam.moon().on_screen());
    // The arrival ends through this flag while the state is still flying, so it is not mistaken
    // for a game over.
    EXPECT_TRUE(seam.ending()) << "the Moon's arrival ends after 15 s";
}

TEST_F(ArrivalTest, AsteroidsAreNotReplacedNearTheDestinationWhileShotOnesAre) {
    if (!ENABLE_ARRIVAL_SEQUENCE) {
        GTEST_SKIP() << "needs ENABLE_ARRIVAL_SEQUENCE";
    }
    auto flight = make_flight();
    FlightSeam seam(*flight);
    seam.odometer().distance_m = 100000 + 60;  // 100000 left after this frame's step
    Asteroid& passing = seam.asteroid_field().asteroids[0];
    passing.z = 16;
    passing.speed_factor = 1.0;
    // With 100000 m left, the flight is inside this asteroid's stop distance of 145000, so once it
    // has passed the ship it is not sent out again.
    passing.asteroid_stop_distance = 145000;
    flight->update();
    EXPECT_FALSE(passing.visible);
    EXPECT_LE(passing.z, 15.0) << "it stays behind the ship instead of coming again";

    Asteroid& shot = seam.asteroid_field().asteroids[1];
    shot.visible = true;
    shot.z = 300;
    shot.hitbox = {600, 300, 80, 80};
    // The shot lands in the middle of the hitbox, which spans 600 to 680 across and 300 to 380
    // down.
    flight->fire_laser({640, 340});
    // A depth of 800 or more, up from 300, shows that the asteroid was sent out again far ahead
    // although the destination is near.
    EXPECT_GE(shot.z, 800.0);
}

}  // namespace
}  // namespace quarlen::test
