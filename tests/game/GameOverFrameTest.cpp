#include "platform/Draw.h"
#include "tests/game/FlightFixture.h"

#include <cstring>

namespace quarlen {
namespace {

using GameOverFrame = test::FlightFixture;

TEST_F(GameOverFrame, ShowsOnlyTheGameOverScreenAndTheCounterWhileTheFlightStillSteps) {
    auto flight = make_flight();
    for (int i = 0; i < 30; ++i) {
        flight->update();
    }
    flight->create_explosion(640, 360, 1.0, 3);
    flight->fire_laser(SDL_Point{640, 360});
    ASSERT_FALSE(flight->explosions.empty());
    ASSERT_FALSE(flight->lasers.empty());
    // One particle on its last frame, so this frame must drop it.
    flight->explosions.front().life = 1;
    const std::size_t particles = flight->explosions.size();
    const int second_life = flight->explosions[1].life;
    // Flat out at the crash, so the readout still has a gap to close.
    flight->speed = flight->max_cruise_speed;
    const double kmh_before = flight->display_kmh;
    flight->game_over = true;
    // Whatever the last flying frame left must not show through.
    std::memset(frame()->pixels, 0x5A, static_cast<std::size_t>(frame()->pitch) * frame()->h);

    flight->draw();

    const SurfacePtr expected = convert(frame(), frame()->format->format);
    fill(test::canvas(expected.get()), SDL_Color{0, 0, 0, 255});
    flight->flight_frame.game_over_screen.draw(test::canvas(expected.get()));
    flight->flight_frame.instruments.draw_fps(test::canvas(expected.get()),
                                              flight->clock.get_fps());
    EXPECT_EQ(test::differing_pixels(expected.get(), frame()), 0);

    EXPECT_EQ(flight->explosions.size(), particles - 1);
    EXPECT_LT(flight->explosions.front().life, second_life);
    EXPECT_GT(flight->display_kmh, kmh_before);
}

}  // namespace
}  // namespace quarlen
