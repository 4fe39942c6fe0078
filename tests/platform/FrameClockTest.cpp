#include "platform/FrameClock.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

double seconds_since(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

TEST(FrameClock, CapHoldsTheFrameRate) {
    test::ensure_sdl();
    FrameClock clock;
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int i = 0; i < 10; ++i) {
        clock.tick(60);
    }
    EXPECT_GE(seconds_since(start), 0.150);
    EXPECT_GE(clock.get_time(), 16.0);
    EXPECT_LT(clock.get_time(), 40.0);
    // Never faster than the cap; a busy machine may make it a little slower.
    EXPECT_LE(clock.get_fps(), 60.5);
    EXPECT_GE(clock.get_fps(), 45.0);
}

TEST(FrameClock, IntervalMeasuresTheWorkBetweenTicksWithoutCap) {
    test::ensure_sdl();
    FrameClock clock;
    clock.tick(0);
    SDL_Delay(30);
    clock.tick(0);
    EXPECT_GE(clock.get_time(), 29.0);
    EXPECT_LT(clock.get_time(), 80.0);
    const Uint64 start = SDL_GetPerformanceCounter();
    clock.tick(0);
    EXPECT_LT(seconds_since(start), 0.005) << "no cap must not wait";
}

// A pinned clock: recorded intervals are the measurement, and push the measured ones out of the
// frame rate's window like any other.
TEST(FrameClock, RecordedIntervalsCountAsMeasured) {
    test::ensure_sdl();
    FrameClock clock;
    SDL_Delay(5);
    clock.tick(0);
    for (int i = 0; i < 40; ++i) {
        clock.record(16.0);
    }
    EXPECT_EQ(clock.get_time(), 16.0);
    EXPECT_EQ(clock.get_fps(), 62.5);
}

}  // namespace
}  // namespace quarlen
