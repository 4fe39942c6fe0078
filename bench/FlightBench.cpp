/*
 * Runs real flights on one off-screen frame and reduces the time of their frames to a median and a
 * 99th percentile. A flying scenario builds a flight, steps its world untimed, forces the state to
 * measure through FlightSeam and passes the flight to time_frames. Hooks called ahead of each
 * world step hold that state, which the running game could otherwise leave. Restart and memory
 * rounds build a new flight each time and share one asset store. All flights of a bench draw on
 * the same frame_, so their results assume one flight at a time.
 */
#include "bench/FlightBench.h"

#include "bench/ResidentMemory.h"
#include "core/Settings.h"
#include "flight/FlightSeam.h"
#include "flight/TravelGame.h"
#include "platform/Draw.h"
#include "platform/Image.h"

#include <algorithm>
#include <chrono>

namespace quarlen::bench {

namespace {

using Clock = std::chrono::steady_clock;

double elapsed_ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Top speed of the throttle, world units per frame.
constexpr double TOP_SPEED = 360;
// Depths of the close-up asteroid's first and last frame, world units.
constexpr double CLOSEUP_FAR = 200;
constexpr double CLOSEUP_NEAR = 15.5;
constexpr double CLOSEUP_SCALE = quarlen::Asteroid::MAX_SCALE_FACTOR;
// Spin of the close-up asteroid, degrees per frame.
constexpr double CLOSEUP_SPIN = 0.25;
// Point-blank depth (depth factor 1) and sprite size of a hit asteroid.
constexpr double HIT_DEPTH = 150;
constexpr int HIT_SIZE = 2000;
// Approach multiplier that marks the close-up asteroid: it holds still while the bench moves it.
constexpr double HELD_STILL = 0.0;

bool is_game_over(const TravelGame& flight) {
    return flight.state() == FlightState::game_over;
}

// A seeded crash would otherwise turn a flying scenario into the game-over screen.
void keep_flying(TravelGame& flight) {
    FlightSeam seam(flight);
    // Cleared whatever the state, so that a crash already flagged cannot end the flight later.
    seam.crashed() = false;
    if (flight.state() == FlightState::game_over) {
        // The overlay is carried over, so the exit scenario keeps its confirmation on screen
        // through a crash.
        seam.set_mode({.state = FlightState::flying, .overlay = flight.overlay()});
    }
}

// Removes the present ring and puts the timer at a billion seconds, out of reach of any run. The
// scenarios repeat this before every step, so no ring adds its cost to some frames and not to
// others.
void no_energy_ring(TravelGame& flight) {
    FlightSeam seam(flight);
    seam.energy_ring().reset();
    seam.ring_timer().seconds_left = 1e9;
}

// Once the game is over both calls are skipped, so a game-over frame times little more than its
// drawing.
void world_step(TravelGame& flight) {
    if (!is_game_over(flight)) {
        flight.handle_input();
        flight.update();
    }
}

// Advances the world without drawing or timing. The hook gets frame number 0 at every step, so it
// must not rely on a rising count here; an empty hook is allowed.
void settle(TravelGame& flight, const std::function<void(TravelGame&, int)>& before) {
    for (int i = 0; i < FlightBench::SETTLE_STEPS; ++i) {
        if (before) {
            before(flight, 0);
        }
        world_step(flight);
        keep_flying(flight);
    }
}

// Puts a large asteroid point-blank under the aim point and shoots it.
void point_blank_hit(TravelGame& flight, SDL_Point aim) {
    // The field is drawn far to near, so the last asteroid is the first a shot tests.
    Asteroid& target = FlightSeam(flight).asteroid_field().asteroids.back();
    target.visible = true;
    target.z = HIT_DEPTH;
    target.size = HIT_SIZE;
    target.sx = aim.x;
    target.sy = aim.y;
    // A 100 x 100 box centred on the aim: for an aim of (640, 360) it starts at (590, 310). No
    // world step runs between these writes and the shot, so the shot meets the values set here.
    target.hitbox = SDL_Rect{aim.x - 50, aim.y - 50, 100, 100};
    flight.fire_laser(aim);
}

// Frames as fast as they come: the frame-rate cap would time the waits.
FlightOptions uncapped(PixelPaths paths) {
    FlightOptions options;
    options.frame_cap = 0;
    options.pixel_paths = paths;
    return options;
}

// Finds the marked asteroid anew on each call, because its place in the field is not fixed from
// frame to frame. The exact comparison works since the mark is the very constant that closeup()
// stored. With no marked asteroid the first one is taken, so the field must not be empty.
Asteroid& closeup_asteroid(TravelGame& flight) {
    auto& asteroids = FlightSeam(flight).asteroid_field().asteroids;
    const auto found = std::find_if(asteroids.begin(), asteroids.end(),
                                    [](const Asteroid& a) { return a.speed_factor == HELD_STILL; });
    return found != asteroids.end() ? *found : asteroids.front();
}

}  // namespace

FlightBench::FlightBench(int width, int height, PixelPaths paths)
    : width_(width), height_(height), settings_(make_settings(width, height)), pixel_paths_(paths) {
    frame_ = create_opaque(width, height, SDL_PIXELFORMAT_RGB888);
}

FrameStats FlightBench::floor(int repetitions) {
    const SurfacePtr loaded = load_image("images/cockpit.png");
    const SurfacePtr cockpit = scale(loaded.get(), width_, height_);
    std::vector<double> times;
    // Negative rounds are the warm-up: i runs from -10 to -1 unrecorded, then from 0 to
    // repetitions - 1 recorded. At least one repetition is needed, as FrameStats::of throws on an
    // empty series.
    for (int i = -WARMUP_FRAMES; i < repetitions; ++i) {
        const Clock::time_point start = Clock::now();
        // SDL's own calls, so that speeding up the game's drawing layer never moves the floor.
        SDL_FillRect(frame_.get(), nullptr, 0);
        SDL_BlitSurface(cockpit.get(), nullptr, frame_.get(), nullptr);
        if (i >= 0) {
            times.push_back(elapsed_ms(start));
        }
    }
    return FrameStats::of(std::move(times));
}

FrameStats FlightBench::fill(int repetitions) {
    std::vector<double> times;
    for (int i = -WARMUP_FRAMES; i < repetitions; ++i) {
        const Clock::time_point start = Clock::now();
        SDL_FillRect(frame_.get(), nullptr, 0);
        if (i >= 0) {
            times.push_back(elapsed_ms(start));
        }
    }
    return FrameStats::of(std::move(times));
}

std::unique_ptr<TravelGame> FlightBench::flying_flight() {
    // The flight borrows the frame, so it must not outlive this bench.
    return std::make_unique<TravelGame>(frame_.get(), settings_, false, false,
                                        uncapped(pixel_paths_));
}

// Runs both hooks with the index of the frame, which starts at 0 again on each call. Work in the
// first hook stays out of the measurement; work in the second counts as part of the frame. Either
// may be empty.
std::vector<double> FlightBench::time_frames(TravelGame& flight, int frames,
                                             const std::function<void(TravelGame&, int)>& before,
                                             const std::function<void(TravelGame&, int)>& inside) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The loop's own tick, untimed: it feeds the frame interval and the FPS readout.
        FlightSeam(flight).clock().tick();
        if (before) {
            before(flight, i);
        }
        const Clock::time_point start = Clock::now();
        if (inside) {
            inside(flight, i);
        }
        world_step(flight);
        // Undone before the draw, so the frame that follows a crash is still composed as a flying
        // one.
        if (FlightSeam(flight).crashed()) {
            keep_flying(flight);
        }
        flight.draw();
        times.push_back(elapsed_ms(start));
    }
    return times;
}

FrameStats FlightBench::timed_flight(TravelGame& flight, int frames,
                                     const std::function<void(TravelGame&, int)>& before) {
    // These times are dropped. The same hook runs here as in the measured frames, so the warm-up
    // does the same kind of work.
    time_frames(flight, WARMUP_FRAMES, before, {});
    return FrameStats::of(time_frames(flight, frames, before, {}));
}

// No settling here: the flight is timed from its start screen, with no hook to hold it.
FrameStats FlightBench::start(int frames) {
    auto flight =
        std::make_unique<TravelGame>(frame_.get(), settings_, false, true, uncapped(pixel_paths_));
    return timed_flight(*flight, frames);
}

FrameStats FlightBench::cruise(int frames) {
    auto flight = flying_flight();
    const auto calm = [](TravelGame& f, int) { no_energy_ring(f); };
    settle(*flight, calm);
    return timed_flight(*flight, frames, calm);
}

FrameStats FlightBench::topspeed(int frames) {
    auto flight = flying_flight();
    const auto flat_out = [](TravelGame& f, int) {
        no_energy_ring(f);
        ShipDynamics& ship = FlightSeam(f).ship();
        // Both speeds are set again ahead of every step, so whatever the step does to them never
        // carries into the next frame.
        ship.cruise_speed = TOP_SPEED;
        ship.speed = TOP_SPEED;
    };
    settle(*flight, flat_out);
    return timed_flight(*flight, frames, flat_out);
}

FrameStats FlightBench::explosion(int volleys) {
    auto flight = flying_flight();
    const auto calm = [](TravelGame& f, int) { no_energy_ring(f); };
    settle(*flight, calm);
    time_frames(*flight, WARMUP_FRAMES, calm, {});
    const SDL_Point aim{width_ / 2, height_ / 2};
    // Passed as the timed hook, so firing counts in the frame that fires. Three volleys make 3 *
    // 45 = 135 frames, with three hits each at frames 0, 45 and 90.
    const auto volley = [aim](TravelGame& f, int frame) {
        if (frame % DEBRIS_FRAMES == 0) {
            for (int hit = 0; hit < HITS_PER_VOLLEY; ++hit) {
                point_blank_hit(f, aim);
            }
        }
    };
    return FrameStats::of(time_frames(*flight, volleys * DEBRIS_FRAMES, calm, volley));
}

FrameStats FlightBench::closeup() {
    auto flight = flying_flight();
    const auto calm = [](TravelGame& f, int) { no_energy_ring(f); };
    settle(*flight, calm);
    time_frames(*flight, WARMUP_FRAMES, calm, {});
    Asteroid& rock = FlightSeam(*flight).asteroid_field().asteroids.front();
    // The mark is set only after settling and warm-up, so the asteroid moves like the others until
    // then.
    rock.speed_factor = HELD_STILL;
    rock.scale_factor = CLOSEUP_SCALE;
    rock.rotation_speed = CLOSEUP_SPIN;
    const auto approach = [](TravelGame& f, int frame) {
        no_energy_ring(f);
        Asteroid& target = closeup_asteroid(f);
        target.x = 0;
        target.y = 0;
        // Even steps that include both ends: (200 - 15.5) / 19 is about 9.71, so frame 0 is at
        // 200, frame 10 near 102.9 and frame 19 at 15.5.
        target.z = CLOSEUP_FAR - frame * (CLOSEUP_FAR - CLOSEUP_NEAR) / (CLOSEUP_FRAMES - 1);
    };
    return FrameStats::of(time_frames(*flight, CLOSEUP_FRAMES, approach, {}));
}

FrameStats FlightBench::exit(int frames) {
    auto flight = flying_flight();
    const auto calm = [](TravelGame& f, int) { no_energy_ring(f); };
    settle(*flight, calm);
    // Set after settling, so the 600 steps run without the overlay.
    FlightSeam(*flight).set_mode(
        {.state = FlightState::flying, .overlay = FlightOverlay::exit_confirmation});
    return timed_flight(*flight, frames, calm);
}

FrameStats FlightBench::gameover(int frames) {
    auto flight = flying_flight();
    const auto calm = [](TravelGame& f, int) { no_energy_ring(f); };
    settle(*flight, calm);
    // Only the mode changes. The crash flag was cleared by the last settling step; were it set,
    // time_frames would put the flight back to flying.
    FlightSeam(*flight).set_mode({.state = FlightState::game_over});
    return timed_flight(*flight, frames, calm);
}

// The store is lent by pointer, so the caller must keep it alive for as long as the flight.
void FlightBench::restart_once(AssetStore& assets) {
    FlightOptions options = uncapped(pixel_paths_);
    options.assets = &assets;
    TravelGame flight(frame_.get(), settings_, false, false, options);
    flight.draw();
    // The game-over screen the next flight starts from.
    FlightSeam(flight).set_mode({.state = FlightState::game_over});
    flight.draw();
}

FrameStats FlightBench::restart(int restarts) {
    // The run's store, as run_travel lends it to each flight; the first flight fills it.
    AssetStore assets;
    restart_once(assets);
    std::vector<double> times;
    for (int i = 0; i < restarts; ++i) {
        FlightOptions options = uncapped(pixel_paths_);
        options.assets = &assets;
        // Taken after the options are ready and read again after the first draw. The game-over
        // frame below and the flight's destruction at the end of the round stay outside the time.
        const Clock::time_point start = Clock::now();
        TravelGame flight(frame_.get(), settings_, false, false, options);
        flight.draw();
        times.push_back(elapsed_ms(start));
        FlightSeam(flight).set_mode({.state = FlightState::game_over});
        flight.draw();
    }
    return FrameStats::of(std::move(times));
}

MemoryGrowth FlightBench::memory(int warmup_restarts, int restarts) {
    AssetStore assets;
    for (int i = 0; i < warmup_restarts; ++i) {
        restart_once(assets);
    }
    MemoryGrowth growth;
    // Read between rounds, when the previous flight is already destroyed, so both readings count
    // what outlives a flight, including the shared store.
    growth.start_kb = resident_kb();
    for (int i = 0; i < restarts; ++i) {
        restart_once(assets);
    }
    growth.end_kb = resident_kb();
    return growth;
}

}  // namespace quarlen::bench
