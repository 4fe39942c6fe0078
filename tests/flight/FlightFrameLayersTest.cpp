#include "hud/Crosshair.h"
#include "platform/Draw.h"
#include "tests/flight/FlightFixture.h"

#include <vector>

namespace quarlen {
namespace {

using FlightFrameLayers = test::FlightFixture;

struct LayerCase {
    const char* name;
    SDL_Point aim;
    // Whether the cockpit hides the aim point, so the crosshair must not show.
    bool aim_under_cockpit;
    bool confirm_exit;
    bool game_over;
};

// Flying with the crosshair under the dashboard; flying with the crosshair in the window, over a
// score popup and under a bolt; the exit confirmation over flying and over the game-over screen.
const LayerCase LAYER_CASES[] = {
    {"crosshair under the dashboard", {640, 690}, true, false, false},
    {"crosshair between popup and bolt", {600, 300}, false, false, false},
    {"exit confirmation over flying", {600, 300}, false, true, false},
    {"exit confirmation over game over", {600, 300}, false, true, true},
};

// The effects as they stood before a frame, which steps them.
struct Effects {
    std::vector<ExplosionParticle> explosions;
    std::vector<ScorePopup> score_popups;
    std::vector<LaserShot> lasers;
};

// A popup keeps its rendered text to itself: the copy renders its own.
Effects copy_of(TravelGame& flight) {
    FlightSeam seam(flight);
    Effects copy{seam.effects().explosions, {}, seam.effects().lasers};
    for (const ScorePopup& popup : seam.effects().score_popups) {
        ScorePopup& twin =
            copy.score_popups.emplace_back(popup.x, popup.y, popup.points, seam.settings());
        twin.life = popup.life;
        twin.alpha = popup.alpha;
    }
    return copy;
}

template <typename Effect>
void step_and_draw(std::vector<Effect>& effects, SDL_Surface* frame) {
    for (Effect& effect : effects) {
        effect.update();
        effect.draw(test::canvas(frame));
    }
}

// The flight frame composed the straightforward way, one layer after the other, onto a fresh
// frame: fill, scene, debris, popups, crosshair, bolts, cockpit, instruments, off-course warning,
// FPS counter, exit confirmation. Only the game-over screen replaces the layers under it.
SurfacePtr compose_reference(TravelGame& flight, Effects& before) {
    FlightSeam seam(flight);
    FlightFrame& composer = seam.flight_frame();
    SurfacePtr frame = test::make_frame(seam.width(), seam.height());
    fill(test::canvas(frame.get()), SDL_Color{0, 0, 0, 255});
    if (flight.state() == FlightState::game_over) {
        composer.game_over_screen.draw(test::canvas(frame.get()));
    } else {
        for (const DeepStar& star : seam.deep_stars()) {
            star.draw(test::canvas(frame.get()));
        }
        seam.starfield().draw(test::canvas(frame.get()));
        if (ENABLE_PLANET) {
            seam.moon().draw(test::canvas(frame.get()));
        }
        seam.asteroid_field().draw(test::canvas(frame.get()));
        if (seam.energy_ring()) {
            seam.energy_ring()->draw(test::canvas(frame.get()));
        }
        step_and_draw(before.explosions, frame.get());
        step_and_draw(before.score_popups, frame.get());
        const SDL_Point aim = seam.input()->get_aim_pos();
        Crosshair(seam.settings()).draw(test::canvas(frame.get()), aim.x, aim.y);
        step_and_draw(before.lasers, frame.get());
        composer.cockpit().draw(test::canvas(frame.get()));
        const ScoreCounters& totals = counters();
        composer.instruments.draw(
            test::canvas(frame.get()),
            InstrumentReadings{.speed_ratio = flight.speed_ratio(),
                               .arrival_sequence = seam.arrival().running,
                               .display_kmh = seam.readout().display_kmh,
                               .display_travelled = seam.odometer().display_travelled,
                               .laser_charge = seam.laser_bank().charge,
                               .max_laser_charge = LaserBank::MAX_CHARGE,
                               .asteroids_destroyed = totals.asteroids_destroyed,
                               .points = totals.points});
        if (const auto countdown = OffCourseWarning::countdown(seam.arrival().moon_out_time,
                                                               seam.wall_clock().now())) {
            composer.off_course_warning.draw(test::canvas(frame.get()), *countdown);
        }
    }
    composer.instruments.draw_fps(test::canvas(frame.get()), seam.clock().get_fps());
    if (flight.overlay() == FlightOverlay::exit_confirmation) {
        composer.exit_confirmation.draw(test::canvas(frame.get()));
    }
    return frame;
}

// A bolt whose next step puts its head just right of and below the aim point, flying right: its
// trail crosses the crosshair's lower right stroke.
LaserShot bolt_across(SDL_Point aim, const Settings& settings) {
    LaserShot bolt(SDL_Point{aim.x - 100, aim.y}, SDL_Point{aim.x, aim.y - 20}, settings);
    bolt.x = aim.x + 12 - LaserShot::SPEED;
    bolt.y = aim.y + 7;
    bolt.vx = LaserShot::SPEED;
    bolt.vy = 0;
    bolt.life = 2;
    bolt.max_life = 2;
    return bolt;
}

TEST_F(FlightFrameLayers, FrameMatchesTheLayersComposedInOrder) {
    // A clock that stands still, so an off-course countdown reads the same in both frames.
    flight_clock = WallClock([] { return 1000.0; });
    for (const LayerCase& c : LAYER_CASES) {
        SCOPED_TRACE(c.name);
        auto flight = make_flight();
        FlightSeam seam(*flight);
        for (int i = 0; i < 30; ++i) {
            flight->update();
        }
        // Frames before, so the one compared redraws the cockpit only where it was drawn over.
        flight->draw();
        flight->draw();

        seam.input()->aim_x = c.aim.x;
        seam.input()->aim_y = c.aim.y;
        const Uint8 cockpit_alpha =
            read_pixel(seam.flight_frame().cockpit().image(), c.aim.x, c.aim.y).a;
        ASSERT_EQ(cockpit_alpha, c.aim_under_cockpit ? 255 : 0);
        flight->create_explosion(c.aim.x - 40, c.aim.y + 30, 0.8, 3);
        seam.effects().score_popups.emplace_back(c.aim.x, c.aim.y, 1234, settings());
        seam.effects().lasers.push_back(bolt_across(c.aim, settings()));
        flight->fire_laser(c.aim);
        seam.set_mode(test::mode_showing(c.confirm_exit, c.game_over));
        Effects before = copy_of(*flight);

        flight->draw();

        const SurfacePtr expected = compose_reference(*flight, before);
        EXPECT_EQ(test::first_colour_difference(expected.get(), frame()), "");
    }
}

}  // namespace
}  // namespace quarlen
