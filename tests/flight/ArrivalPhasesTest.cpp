/*
 * Drives an Arrival on its own, without a flight, by handing it times in seconds, so phase edges
 * are hit exactly and nothing waits. lost_off_course runs the countdown for a planet off screen,
 * watch_planet starts the arrival from the planet's drawn height, and step turns the seconds since
 * that start into the speed readout, the fade levels and a cue for the sounds and the end. The
 * calls share the arrival's state: once it runs, the countdown no longer loses the flight, and
 * before it runs, step leaves the readout at cruise.
 */
#include "core/Settings.h"
#include "flight/Arrival.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quarlen {
namespace {

// The scale of a screen 1080 pixels high; with a base height of 720 the trigger below is 594
// pixels.
constexpr double UI_SCALE = 1.5;
// The planet's drawn height at which the arrival begins at UI_SCALE, pixels.
constexpr double TRIGGER_HEIGHT = 0.55 * BASE_HEIGHT * UI_SCALE;

struct OffCourseCase {
    const char* name;
    // Seconds since the planet left the screen.
    double seconds_off;
    bool lost;
};

void PrintTo(const OffCourseCase& c, std::ostream* out) {
    *out << c.name;
}

class OffCourseTest : public ::testing::TestWithParam<OffCourseCase> {};

TEST_P(OffCourseTest, APlanetOffScreenForTimeToBackLosesTheFlight) {
    const OffCourseCase c = GetParam();
    Arrival arrival(false);
    // The first call off screen only starts the timer, here at 100 s; the second measures from it.
    // The limit is inclusive: 4.99 s is still short, TIME_TO_BACK itself loses.
    ASSERT_FALSE(arrival.lost_off_course(false, 100.0));
    EXPECT_EQ(arrival.moon_out_time, 100.0);
    EXPECT_EQ(arrival.lost_off_course(false, 100.0 + c.seconds_off), c.lost);
}

INSTANTIATE_TEST_SUITE_P(Edges, OffCourseTest,
                         ::testing::Values(OffCourseCase{"AtOnce", 0, false},
                                           OffCourseCase{"JustShort", 4.99, false},
                                           OffCourseCase{"Exactly", TIME_TO_BACK, true},
                                           OffCourseCase{"Long", 60, true}),
                         [](const ::testing::TestParamInfo<OffCourseCase>& info) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(Arrival, BackOnScreenClearsTheOffCourseTimer) {
    Arrival arrival(false);
    arrival.lost_off_course(false, 10.0);
    EXPECT_FALSE(arrival.lost_off_course(true, 14.0));
    EXPECT_FALSE(arrival.moon_out_time.has_value());
    // Off again: the count starts anew.
    EXPECT_FALSE(arrival.lost_off_course(false, 14.5));
    // 19.0 is 9 s after the first departure but only 4.5 s after the second at 14.5, so a timer
    // that was not cleared would fail here. At 19.5 the full 5 s are up.
    EXPECT_FALSE(arrival.lost_off_course(false, 19.0));
    EXPECT_TRUE(arrival.lost_off_course(false, 19.5));
}

// The trigger reads the drawn height alone, compared as a real; the arrival then runs for good.
TEST(Arrival, BeginsOnceThePlanetLoomsLarge) {
    const struct {
        double height;
        bool begins;
    } cases[] = {{0, false}, {TRIGGER_HEIGHT - 0.001, false}, {TRIGGER_HEIGHT, true}, {2000, true}};
    for (const auto& c : cases) {
        // Each height needs a fresh arrival, because one that has begun never goes back.
        Arrival arrival(false);
        arrival.watch_planet(c.height, UI_SCALE, 50.0);
        EXPECT_EQ(arrival.running, c.begins) << c.height;
        EXPECT_EQ(arrival.start_time.has_value(), c.begins) << c.height;
    }
    Arrival arrival(false);
    arrival.watch_planet(TRIGGER_HEIGHT, UI_SCALE, 50.0);
    arrival.watch_planet(0, UI_SCALE, 51.0);
    EXPECT_TRUE(arrival.running);
    EXPECT_EQ(arrival.start_time, 50.0) << "a later step never starts it again";
}

// The planet left the screen 2 s before the arrival began: the timer stops with the arrival, and
// the flight, world step after world step off screen, is never lost.
TEST(Arrival, AnArrivalBegunOffScreenIsNeverLostOffCourse) {
    Arrival arrival(false);
    ASSERT_FALSE(arrival.lost_off_course(false, 0.0));
    arrival.watch_planet(TRIGGER_HEIGHT, UI_SCALE, 2.0);
    ASSERT_TRUE(arrival.running);
    // The countdown begun at 0 would run out within this loop. Steps of 0.25 are exact in binary,
    // so 20.0 itself is tested.
    for (double now = 2.0; now <= 20.0; now += 0.25) {
        ASSERT_FALSE(arrival.lost_off_course(false, now)) << "at " << now << " s";
    }
    EXPECT_EQ(arrival.moon_out_time, 0.0) << "the warning stays until its time is up";
}

struct PhaseCase {
    const char* name;
    bool mars_on;
    double seconds;
    int min_kmh;
    int fade_alpha;
    int logo_alpha;
    bool ends;
};

void PrintTo(const PhaseCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrivalStepTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(ArrivalStepTest, PhasesFollowTheSecondsSinceTheTrigger) {
    const PhaseCase c = GetParam();
    Arrival arrival(c.mars_on);
    arrival.watch_planet(TRIGGER_HEIGHT, UI_SCALE, 100.0);
    // A single step jumps straight to the tested second, so the values must come from the elapsed
    // time and not from adding up earlier steps.
    const Arrival::Cue cue = arrival.step(100.0 + c.seconds);
    // The Moon's readout falls from 30000 to 10000 over 8 s, giving 20000 at 4 s. Its fade then
    // takes 3 s: at 9.5 s half of 255 is 127.5, cut to 127.
    EXPECT_EQ(arrival.min_kmh, c.min_kmh);
    EXPECT_EQ(arrival.fade_alpha, c.fade_alpha);
    EXPECT_EQ(arrival.logo_alpha, c.logo_alpha);
    EXPECT_EQ(cue.ends, c.ends);
    // end_seconds closes the slowing, 8 s for the Moon and 4 s for Mars; the end of the arrival
    // itself is cue.ends.
    EXPECT_EQ(cue.fade_out_sounds, c.seconds >= arrival.end_seconds);
}

INSTANTIATE_TEST_SUITE_P(
    MoonAndMars, ArrivalStepTest,
    ::testing::Values(PhaseCase{"MoonAtTheTrigger", false, 0, 30000, 0, 0, false},
                      PhaseCase{"MoonHalfwaySlowing", false, 4, 20000, 0, 0, false},
                      PhaseCase{"MoonFadeBegins", false, 8, 10000, 0, 0, false},
                      PhaseCase{"MoonHalfFaded", false, 9.5, 10000, 127, 127, false},
                      PhaseCase{"MoonBlack", false, 11, 10000, 255, 255, false},
                      PhaseCase{"MoonJustBeforeTheEnd", false, 14.99, 10000, 255, 255, false},
                      PhaseCase{"MoonEnds", false, 15, 10000, 255, 255, true},
                      PhaseCase{"MarsFadeBegins", true, 4, 10000, 0, 0, false},
                      PhaseCase{"MarsBlackWithoutLogo", true, 5, 10000, 255, 0, false},
                      PhaseCase{"MarsEnds", true, 6, 10000, 255, 0, true}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return info.param.name; });

TEST(Arrival, TheSoundsFadeOutOnceAndTheReadoutRestsOutsideTheArrival) {
    Arrival arrival(false);
    EXPECT_FALSE(arrival.step(0).fade_out_sounds);
    EXPECT_EQ(arrival.min_kmh, Arrival::CRUISE_KMH);
    arrival.watch_planet(TRIGGER_HEIGHT, UI_SCALE, 0.0);
    EXPECT_TRUE(arrival.step(8.0).fade_out_sounds);
    // The cue is given by one step only, and audio_fade_started remembers it, so a fade under way
    // is not started again.
    EXPECT_FALSE(arrival.step(8.5).fade_out_sounds);
    EXPECT_TRUE(arrival.audio_fade_started);
}

}  // namespace
}  // namespace quarlen
