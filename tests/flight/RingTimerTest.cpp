#include "flight/RingTimer.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quarlen {
namespace {

constexpr int DRAWS = 2000;

struct Range {
    double low;
    double high;
};

// Many draws all lie in [low, high] and reach close to both ends: a range of another size or
// place fails.
void expect_draws_span(const std::function<double()>& draw, Range range) {
    double lowest = range.high;
    double highest = range.low;
    for (int i = 0; i < DRAWS; ++i) {
        const double value = draw();
        ASSERT_GE(value, range.low);
        ASSERT_LE(value, range.high);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, range.low + 0.1);
    EXPECT_GT(highest, range.high - 0.1);
}

TEST(RingTimer, TheFirstRingComesAfter30To45Seconds) {
    Random::seed(5);
    expect_draws_span([] { return RingTimer::first().seconds_left; }, {30.0, 45.0});
}

TEST(RingTimer, APickedUpRingIsFollowedAfter20To35Seconds) {
    Random::seed(6);
    RingTimer timer;
    expect_draws_span(
        [&timer] {
            timer.restart();
            return timer.seconds_left;
        },
        {20.0, 35.0});
}

// Due once the seconds left reach 0 or less, not before.
TEST(RingTimer, IsDueOnceItRunsOut) {
    const struct {
        double left;
        double dt;
        bool due;
    } cases[] = {
        {1.0, 0.5, false},
        {1.0, 1.0, true},
        {1.0, 1.5, true},
        {0.1, 0.0, false},
    };
    for (const auto& c : cases) {
        RingTimer timer{.seconds_left = c.left};
        EXPECT_EQ(timer.run(c.dt), c.due) << c.left << " - " << c.dt;
        EXPECT_DOUBLE_EQ(timer.seconds_left, c.left - c.dt);
    }
}

}  // namespace
}  // namespace quarlen
