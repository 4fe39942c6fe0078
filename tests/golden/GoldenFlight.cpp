/*
 * Plays a real TravelGame on an in-memory surface, one scripted frame at a time. The constructor
 * resets state shared across the process, then builds the flight on a wall clock that reads now_.
 * Each frame moves both clocks before the script runs and draws last, so what the script changes
 * already shows in that frame.
 */
#include "tests/golden/GoldenFlight.h"

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "platform/Random.h"
#include "tests/support/TestSdl.h"

#include <utility>

namespace quarlen::test {

namespace {
// Wall-clock seconds at the start of every golden flight.
constexpr double START_SECONDS = 1000.0;
}  // namespace

GoldenFlight::GoldenFlight(int width, int height, bool show_controls, PixelPaths paths)
    : GoldenFlight(width, height, show_controls, make_settings(width, height), paths) {}

GoldenFlight::GoldenFlight(int width, int height, bool show_controls, const Settings& layout,
                           PixelPaths paths)
    : screen_(make_frame(width, height)), now_(START_SECONDS) {
    // Counters, queued events and the random sequence outlive a flight, so they are reset before
    // the new one is built.
    counters().clear();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Random::seed(SEED);
    // On a wall clock that moves with the frames.
    FlightOptions options;
    // The clock reads now_ through this object, which must therefore stay at its address while the
    // flight lives.
    options.wall_clock = WallClock([this] { return now_; });
    options.frame_cap = 0;
    options.pixel_paths = paths;
    flight_ = std::make_unique<TravelGame>(screen_.get(), layout, false, show_controls,
                                           std::move(options));
    // Where the pointer happens to be is no part of the frame.
    seam().input()->aim_x = width * 0.5;
    seam().input()->aim_y = height * 0.42;
}

void GoldenFlight::frame(const std::function<void(TravelGame&)>& script) {
    TravelGame& game = *flight_;
    FlightSeam(game).clock().record(FRAME_MS);
    now_ += FRAME_MS / 1000.0;
    if (script) {
        script(game);
    }
    if (game.state() != FlightState::game_over) {
        game.handle_input();
        game.update();
    }
    game.draw();
}

void GoldenFlight::frames(int count, const std::function<void(TravelGame&)>& script) {
    for (int i = 0; i < count; ++i) {
        frame(script);
    }
}

void GoldenFlight::crash_dead_ahead() {
    frames(20);
    frame([](TravelGame& f) {
        // Reuses the last rock of the field, which must not be empty by then.
        Asteroid& rock = FlightSeam(f).asteroid_field().asteroids.back();
        rock.x = 0;
        rock.y = 0;
        rock.z = 20;
        rock.real_radius = 100;
    });
}

}  // namespace quarlen::test
