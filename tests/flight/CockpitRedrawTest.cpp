#include "platform/Draw.h"
#include "platform/Random.h"
#include "tests/flight/FlightFixture.h"

#include <memory>

namespace quarlen {
namespace {

using CockpitRedraw = test::FlightFixture;

// What happens in frame `frame` of the script: shots all over the frame, a large explosion, the
// crosshair dragged over the dashboard, the exit confirmation opened and closed twice (with the
// crosshair moving under it), a game over and a flight that goes on after it. The test adds a
// rock that fills the window.
void play_script(TravelGame& flight, int frame) {
    FlightSeam seam(flight);
    if (frame % 7 == 3) {
        flight.fire_laser(SDL_Point{(frame * 137) % 1280, (frame * 53) % 720});
    }
    if (frame == 20) {
        flight.create_explosion(640, 400, 1.0, 40);
    }
    if (frame >= 30 && frame < 50) {
        seam.input()->aim_x = 100 + frame * 20;
        seam.input()->aim_y = 560 + (frame - 30) * 8;
    }
    // Under the exit confirmation the crosshair crosses the window and the dashboard too.
    if (frame >= 62 && frame < 72) {
        seam.input()->aim_x = 1200 - (frame - 62) * 110;
        seam.input()->aim_y = 250 + (frame - 62) * 45;
    }
    const bool game_over = frame >= 120 && frame < 130;
    const bool confirm_exit = (frame >= 60 && frame < 75) || (frame >= 90 && frame < 93);
    seam.set_mode(test::mode_showing(confirm_exit, game_over));
    if (game_over) {
        seam.crashed() = true;
    }
}

// Two flights from the same seed, fed the same random numbers frame by frame: one redraws only
// the parts of the cockpit that something was drawn over, the other composes every frame with a
// new composer, which copies the cockpit whole. Every frame of the two must be the same.
TEST_F(CockpitRedraw, FramesMatchCopyingTheWholeCockpitEveryFrame) {
    const SurfacePtr other_frame = test::make_frame(WIDTH, HEIGHT);
    Random::seed(77);
    auto redrawn = make_flight();
    Random::seed(77);
    auto copied =
        std::make_unique<TravelGame>(other_frame.get(), settings(), false, false, flight_options());
    // The score counters are process-wide: each flight keeps its own between its frames.
    ScoreCounters redrawn_counters = counters();
    ScoreCounters copied_counters = counters();
    const TravelGame* redrawn_flight = redrawn.get();
    const auto step = [redrawn_flight](TravelGame& flight, ScoreCounters& totals, int frame) {
        FlightSeam seam(flight);
        counters() = totals;
        Random::seed(1000 + static_cast<std::uint64_t>(frame));
        play_script(flight, frame);
        // A rock near enough to fill the window, over the struts that cross it.
        if (frame >= 100 && frame < 112) {
            rock_at(flight, 30.0 - (frame - 100) * 2, WIDTH / 2.0 + 40, HEIGHT / 2.0 - 60, 400);
        }
        if (flight.state() != FlightState::game_over) {
            flight.handle_input();
            flight.update();
            seam.crashed() = false;
        }
        // Where the planet is drawn, it slides along the top of the window, over the struts.
        if (ENABLE_PLANET && frame >= 40 && frame < 56) {
            seam.moon().sx = 200 + frame * 20;
            seam.moon().sy = 40;
            seam.moon().scale = 0.4;
        }
        if (&flight != redrawn_flight) {
            seam.renew_flight_frame();
        }
        flight.draw();
        totals = counters();
    };
    for (int frame = 0; frame < 150; ++frame) {
        step(*redrawn, redrawn_counters, frame);
        step(*copied, copied_counters, frame);
        ASSERT_EQ(test::first_colour_difference(this->frame(), other_frame.get()), "")
            << "frame " << frame;
    }
}

// The start screen redraws the whole frame, so the flight frame after it copies the whole
// cockpit again instead of trusting what the frame held: a colour painted over everything in
// between shows nowhere afterwards.
TEST_F(CockpitRedraw, AfterTheStartScreenTheWholeCockpitIsCopiedAgain) {
    auto flight = make_flight(true);
    FlightSeam seam(*flight);
    seam.set_mode({.state = FlightState::flying});
    flight->draw();
    flight->draw();
    seam.set_mode({.state = FlightState::controls});
    flight->draw();
    const SDL_Color paint{200, 10, 10, 255};
    fill(test::canvas(frame()), paint);
    seam.set_mode({.state = FlightState::flying});
    flight->draw();
    const SurfacePtr painted = test::make_frame(WIDTH, HEIGHT);
    fill(test::canvas(painted.get()), paint);
    EXPECT_EQ(test::differing_pixels(frame(), painted.get()), WIDTH * HEIGHT);
}

}  // namespace
}  // namespace quarlen
