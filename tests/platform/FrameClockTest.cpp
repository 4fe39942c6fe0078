#include "platform/FrameClock.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarlen {
namespace {

// A counter that moves only when the clock waits for it or the test says so, and the moments the
// clock let frames be shown.
struct HandCounter {
    explicit HandCounter(Uint64 ticks_per_second) : frequency(ticks_per_second) {}

    FrameClock::Timer timer() {
        return FrameClock::Timer{[this] { return now; }, frequency,
                                 [this](Uint64 until) { now = std::max(now, until); }};
    }
    void pass_ms(double ms) {
        now += static_cast<Uint64>(ms * static_cast<double>(frequency) / 1000.0);
    }
    double ms(Uint64 ticks) const {
        return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency);
    }

    Uint64 frequency;
    Uint64 now = 1000;
};

// One frame as the loop runs it: the tick, `work_ms` of events, world step and composition, then
// the presenter's wait; returns the moment the frame was let through.
Uint64 run_frame(FrameClock& clock, HandCounter& counter, double work_ms, double lead_ms = 0) {
    clock.tick();
    counter.pass_ms(work_ms);
    clock.await_deadline(lead_ms);
    return counter.now;
}

// At the cap the frames are let through on deadlines that average exactly 1/60 s, whatever the
// counter's frequency (nanoseconds, Windows' usual 10 MHz, a 3.58 MHz ACPI timer), and the
// counter reads exactly 60.
TEST(FrameClock, DeadlinesAverageExactlyOneSixtiethOfASecond) {
    for (const Uint64 frequency : {Uint64{1000000000}, Uint64{10000000}, Uint64{3579545}}) {
        SCOPED_TRACE(frequency);
        HandCounter counter(frequency);
        FrameClock clock(60, counter.timer());
        const Uint64 first = run_frame(clock, counter, 5.0);
        Uint64 last = first;
        for (int frame = 1; frame <= 600; ++frame) {
            last = run_frame(clock, counter, 3.0 + frame % 7);
            if (frame % 60 == 0) {
                ASSERT_EQ(last - first, frequency * static_cast<Uint64>(frame / 60))
                    << "frame " << frame;
            }
        }
        EXPECT_EQ(clock.get_fps(), 60.0);
        EXPECT_EQ(static_cast<int>(clock.get_fps()), 60);
        EXPECT_NEAR(clock.get_time(), 1000.0 / 60, 0.01) << "intervals measured at frame starts";
    }
}

// The first frame's interval runs from the clock's creation, so it includes the loading, and
// its counter is not 0; it is shown at once, and the deadlines follow from it.
TEST(FrameClock, FirstFrameCountsItsLoadingAndWaitsForNothing) {
    HandCounter counter(1000000000);
    FrameClock clock(60, counter.timer());
    counter.pass_ms(250);
    clock.tick();
    EXPECT_NEAR(clock.get_time(), 250.0, 1e-6);
    EXPECT_NEAR(clock.get_fps(), 4.0, 1e-6);
    counter.pass_ms(4);
    const Uint64 ready = counter.now;
    clock.await_deadline();
    EXPECT_EQ(counter.now, ready) << "the first frame waits for nothing";
    const Uint64 second = run_frame(clock, counter, 2.0);
    EXPECT_NEAR(counter.ms(second - ready), 1000.0 / 60, 1e-6);
}

// A late frame is shown at once and the next ones catch up with the deadlines, which stay where
// they were; a long stall moves them on by whole periods instead of rushing frames out.
TEST(FrameClock, LateFramesCatchUpAndLongStallsMoveTheDeadlinesOn) {
    const double period = 1000.0 / 60;
    struct Case {
        const char* name;
        double stall_ms;
        // Frames shown at once after the stall, before the clock waits again.
        int rushed;
    };
    const Case cases[] = {{"a frame 8 ms late", period + 8, 0},
                          {"two frames late", 2.5 * period, 1},
                          {"a stall", 290.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandCounter counter(1000000000);
        FrameClock clock(60, counter.timer());
        const Uint64 origin = run_frame(clock, counter, 1.0);
        for (int frame = 0; frame < 40; ++frame) {
            run_frame(clock, counter, 2.0);
        }
        const Uint64 late = run_frame(clock, counter, c.stall_ms);
        std::vector<double> waits;
        for (int frame = 0; frame < 40; ++frame) {
            const Uint64 ready = counter.now + static_cast<Uint64>(2e6);
            const Uint64 shown = run_frame(clock, counter, 2.0);
            waits.push_back(counter.ms(shown - ready));
        }
        int rushed = 0;
        while (rushed < static_cast<int>(waits.size()) && waits[rushed] == 0.0) {
            ++rushed;
        }
        EXPECT_EQ(rushed, c.rushed);
        // Every frame after the catch-up is let through on the old grid of deadlines.
        const double since_origin = counter.ms(counter.now - origin) / period;
        EXPECT_NEAR(since_origin, std::round(since_origin), 1e-6);
        EXPECT_GT(counter.now, late);
        EXPECT_EQ(clock.get_fps(), 60.0) << "on time again for a whole window";
    }
}

// The counter is honest: frames that take 20 ms read 50, not the cap.
TEST(FrameClock, SlowFramesReadTheirOwnRate) {
    HandCounter counter(1000000000);
    FrameClock clock(60, counter.timer());
    for (int frame = 0; frame < 200; ++frame) {
        run_frame(clock, counter, 20.0);
    }
    EXPECT_NEAR(clock.get_fps(), 50.0, 0.5);
}

// A presenter whose display waits for its vertical blank hands the frame over up to one refresh
// early, so that the display's wait is the only one; the deadlines and the counter stay the cap's.
TEST(FrameClock, LeadHandsFramesOverBeforeTheirDeadline) {
    HandCounter counter(1000000000);
    FrameClock clock(60, counter.timer());
    const double refresh = 1000.0 / 144;
    const Uint64 origin = run_frame(clock, counter, 1.0, refresh);
    for (int frame = 1; frame <= 120; ++frame) {
        const Uint64 shown = run_frame(clock, counter, 1.0, refresh);
        EXPECT_NEAR(counter.ms(shown - origin), frame * 1000.0 / 60 - refresh, 1e-3);
    }
    EXPECT_EQ(clock.get_fps(), 60.0);
}

TEST(FrameClock, WithoutCapNothingWaits) {
    HandCounter counter(1000000000);
    FrameClock clock(0, counter.timer());
    for (int frame = 0; frame < 5; ++frame) {
        const Uint64 ready = counter.now + static_cast<Uint64>(1e6);
        EXPECT_EQ(run_frame(clock, counter, 1.0), ready);
    }
    EXPECT_NEAR(clock.get_time(), 1.0, 1e-6);
}

// A pinned clock: recorded intervals are the measurement, and push the measured ones out of the
// frame rate's window like any other.
TEST(FrameClock, RecordedIntervalsCountAsMeasured) {
    HandCounter counter(1000000000);
    FrameClock clock(0, counter.timer());
    counter.pass_ms(5);
    clock.tick();
    for (int i = 0; i < 40; ++i) {
        clock.record(16.0);
    }
    EXPECT_EQ(clock.get_time(), 16.0);
    EXPECT_EQ(clock.get_fps(), 62.5);
}

// The real counter and real sleeps: the cap holds, and frames are let through close to their
// deadlines (a busy machine may make them a little later).
TEST(FrameClock, RealTimerHoldsTheCap) {
    test::ensure_sdl();
    FrameClock clock(60);
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int i = 0; i < 11; ++i) {
        clock.tick();
        clock.await_deadline();
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_GE(seconds, 10.0 / 60);
    EXPECT_LE(clock.get_fps(), 60.0);
    EXPECT_GE(clock.get_fps(), 45.0);
}

}  // namespace
}  // namespace quarlen
