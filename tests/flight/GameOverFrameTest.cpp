#include "platform/Draw.h"
#include "tests/flight/FlightFixture.h"

#include <cstring>

namespace quarlen {
namespace {

using GameOverFrame = test::FlightFixture;

TEST_F(GameOverFrame, ShowsOnlyTheGameOverScreenAndTheCounterWhileTheFlightStillSteps) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    for (int i = 0; i < 30; ++i) {
        flight->update();
    }
    flight->create_explosion(640, 360, 1.0, 3);
    flight->fire_laser(SDL_Point{640, 360});
    ASSERT_FALSE(seam.effects().explosions.empty());
    ASSERT_FALSE(seam.effects().lasers.empty());
    // One particle on its last frame, so this frame must drop it.
    seam.effects().explosions.front().life = 1;
    const std::size_t particles = seam.effects().explosions.size();
    const int second_life = seam.effects().explosions[1].life;
    // Flat out at the crash, so the readout still has a gap to close.
    seam.ship().speed = seam.ship().max_cruise_speed;
    const double kmh_before = seam.readout().display_kmh;
    seam.set_mode({.state = FlightState::game_over});
    // Whatever the last flying frame left must not show through.
    std::memset(frame()->pixels, 0x5A, static_cast<std::size_t>(frame()->pitch) * frame()->h);

    flight->draw();

    const SurfacePtr expected = convert(frame(), frame()->format->format);
    fill(test::canvas(expected.get()), SDL_Color{0, 0, 0, 255});
    seam.flight_frame().game_over_screen.draw(test::canvas(expected.get()));
    seam.flight_frame().instruments.draw_fps(test::canvas(expected.get()), seam.clock().get_fps());
    EXPECT_EQ(test::differing_pixels(expected.get(), frame()), 0);

    EXPECT_EQ(seam.effects().explosions.size(), particles - 1);
    EXPECT_LT(seam.effects().explosions.front().life, second_life);
    EXPECT_GT(seam.readout().display_kmh, kmh_before);
}

}  // namespace
}  // namespace quarlen
