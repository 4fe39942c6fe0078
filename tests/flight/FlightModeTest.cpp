#include "flight/FlightMode.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

using S = FlightState;
constexpr FlightOverlay NONE = FlightOverlay::none;
constexpr FlightOverlay EXIT = FlightOverlay::exit_confirmation;

// What each mode lets run: the world only while flying with nothing over it; steering and
// firing under the overlay too; the sounds wherever no overlay is shown.
TEST(FlightMode, EachQuestionIsAnsweredFromTheStateAndOverlay) {
    const struct {
        FlightMode mode;
        bool world_runs;
        bool steers;
        bool fires;
        bool sounds_play;
        bool start_screen;
        bool lost;
    } cases[] = {
        {{S::controls, NONE}, false, true, false, true, true, false},
        {{S::flying, NONE}, true, true, true, true, false, false},
        {{S::flying, EXIT}, false, true, true, false, false, false},
        {{S::game_over, NONE}, false, false, false, true, false, true},
        {{S::game_over, EXIT}, false, false, false, false, false, true},
        {{S::ended, NONE}, false, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode.state) * 10 + static_cast<int>(c.mode.overlay));
        EXPECT_EQ(c.mode.world_runs(), c.world_runs);
        EXPECT_EQ(c.mode.steers(), c.steers);
        EXPECT_EQ(c.mode.fires(), c.fires);
        EXPECT_EQ(c.mode.sounds_play(), c.sounds_play);
        EXPECT_EQ(c.mode.shows_start_screen(), c.start_screen);
        EXPECT_EQ(c.mode.lost(), c.lost);
    }
}

}  // namespace
}  // namespace quarlen
