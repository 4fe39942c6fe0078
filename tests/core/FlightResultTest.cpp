/*
 * Checks that a flight result is either a restart request or a duration, never both, and that each
 * kind prints as one dictionary-style line.
 */
#include "quarlen/flight_result.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

TEST(FlightResult, PrintsAsOneRecordLine) {
    struct Case {
        double seconds;
        const char* expected;
    };
    // Whole seconds keep their ".0": 12.0 must print as 12.0 and not as 12.
    const Case cases[] = {
        {83.5, "{'duration': 83.5}"},   {12.0, "{'duration': 12.0}"},
        {0.1, "{'duration': 0.1}"},     {0.0, "{'duration': 0.0}"},
        {61.25, "{'duration': 61.25}"}, {1234.0, "{'duration': 1234.0}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlightResult::ended(c.seconds).to_string(), c.expected);
    }
    EXPECT_EQ(FlightResult::restart_request().to_string(), "{'restart': True}");
}

TEST(FlightResult, HoldsExactlyOneOfRestartAndDuration) {
    const FlightResult restart = FlightResult::restart_request();
    EXPECT_TRUE(restart.asks_restart());
    EXPECT_FALSE(restart.duration.has_value());
    const FlightResult ended = FlightResult::ended(4.5);
    EXPECT_FALSE(ended.asks_restart());
    // Empty rather than false: the printed line of an ended flight has no restart entry.
    EXPECT_FALSE(ended.restart.has_value());
    EXPECT_DOUBLE_EQ(*ended.duration, 4.5);
}

}  // namespace
}  // namespace quarlen
