#include "tests/game/FlightFixture.h"

#include "platform/WallClock.h"

namespace quarlen::test {
namespace {

using RunTravelTest = FlightFixture;

TEST_F(RunTravelTest, LeavingTheControlsScreenAndConfirmingTheExitEndsTheRun) {
    // All three arrive in the first frame and are handled in order.
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_RETURN);
    const FlightResult result = run_travel(frame(), false);
    EXPECT_FALSE(result.restart.has_value());
    ASSERT_TRUE(result.duration.has_value());
    EXPECT_GT(*result.duration, 0.0);
    EXPECT_LT(*result.duration, 30.0);
}

TEST_F(RunTravelTest, ClosingTheWindowOnTheControlsScreenEndsTheRunWithItsDuration) {
    double now = 500.0;
    WallClock::set_source([&now] { return now; });
    push_window_close();
    // The clock stands still while the flight is built and run, so the duration is exactly 0.
    const FlightResult result = run_travel(frame(), true);
    WallClock::reset_source();
    ASSERT_TRUE(result.duration.has_value());
    EXPECT_EQ(*result.duration, 0.0);
    EXPECT_EQ(result.to_string(), "{'duration': 0.0}");
}

TEST_F(RunTravelTest, RestartedFlightsStartFlyingWithTheCountersZeroedByTheCrash) {
    counters().points = 900;
    auto first = make_flight(true);
    EXPECT_TRUE(first->show_controls);
    rock_at(*first, 20, WIDTH / 2, HEIGHT / 2, 100);
    first->show_controls = false;
    first->check_collisions();
    ASSERT_TRUE(first->game_over);
    EXPECT_EQ(counters().points, 0);

    push_key(SDLK_RETURN);
    const auto result = first->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->asks_restart());
    first.reset();

    // What run_travel builds next: no controls screen, the first frame already flies.
    auto second = make_flight(false);
    EXPECT_FALSE(second->show_controls);
    const double distance = second->distance_m;
    second->run_frame();
    EXPECT_LT(second->distance_m, distance);
}

}  // namespace
}  // namespace quarlen::test
