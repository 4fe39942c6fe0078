// Frame-time benchmark: composes real frames of real flights at several display sizes on SDL's
// dummy drivers and prints one line per measurement. Run it from the game folder.

#include "bench/BenchOptions.h"
#include "bench/FlightBench.h"
#include "platform/Fonts.h"
#include "platform/Random.h"
#include "quarlen/flight_audio.h"
#include "scene/Asteroid.h"
#include "scene/EnergyRing.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quarlen::bench::BenchOptions;
using quarlen::bench::FlightBench;
using quarlen::bench::FrameStats;

// Every scenario starts from the same seed, so runs and sizes repeat whatever was measured before.
constexpr std::uint64_t SEED = 20240601;
// Counts at full length; --frames-scale multiplies this one, the scenario frames, the volleys and
// the timed restarts.
constexpr int FLOOR_REPETITIONS = 120;
constexpr int SCENARIO_FRAMES = 120;
constexpr int EXPLOSION_VOLLEYS = 3;
// Restarts between the two memory readings, not scaled.
constexpr int RESTARTS = 100;
// Restarts before the memory line starts measuring: the resident size has levelled off by then.
constexpr int WARMUP_RESTARTS = 50;
constexpr int TIMED_RESTARTS = 20;
constexpr SDL_Point MEMORY_SIZE{1280, 720};

// The name is both what --scenarios selects and what the result line prints.
struct Scenario {
    const char* name;
    std::function<FrameStats(FlightBench&)> run;
};

// Builds the table with the counts already scaled. The lambdas copy them, since the local
// variables are gone when the table is used. The closeup takes no count: its approach has a fixed
// length, so --frames-scale leaves it alone.
std::vector<Scenario> scenarios(const BenchOptions& options) {
    const int frames = options.scaled_frames(SCENARIO_FRAMES);
    const int volleys = options.scaled_frames(EXPLOSION_VOLLEYS);
    return {
        {"start", [frames](FlightBench& b) { return b.start(frames); }},
        {"cruise", [frames](FlightBench& b) { return b.cruise(frames); }},
        {"topspeed", [frames](FlightBench& b) { return b.topspeed(frames); }},
        {"explosion", [volleys](FlightBench& b) { return b.explosion(volleys); }},
        {"closeup", [](FlightBench& b) { return b.closeup(); }},
        {"exit", [frames](FlightBench& b) { return b.exit(frames); }},
        {"gameover", [frames](FlightBench& b) { return b.gameover(frames); }},
    };
}

void start_platform() {
    // Headless: no window system and no sound card are needed, and none are touched.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The last argument replaces a driver already named in the environment. SDL picks its drivers
    // when a subsystem starts, so both variables must be set before that.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    quarlen::open_flight_audio();
}

// Cached images and fonts go first, while the libraries that own their memory are still up; a font
// must not be closed after TTF_Quit.
void stop_platform() {
    quarlen::Asteroid::IMAGE_CACHE.clear();
    quarlen::release_fonts();
    quarlen::close_flight_audio();
    TTF_Quit();
    SDL_Quit();
}

void run(const BenchOptions& options) {
    for (const SDL_Point& size : options.sizes) {
        // The two baselines are measured for every size, whichever scenarios were asked for.
        FlightBench bench(size.x, size.y, options.pixel_paths);
        const FrameStats floor = bench.floor(options.scaled_frames(FLOOR_REPETITIONS));
        std::printf("floor %dx%d median_ms=%.3f\n", size.x, size.y, floor.median_ms);
        const FrameStats fill = bench.fill(options.scaled_frames(FLOOR_REPETITIONS));
        std::printf("fill %dx%d median_ms=%.3f\n", size.x, size.y, fill.median_ms);
        // Output to a pipe or file is buffered, so flushing makes each result visible as soon as
        // it is measured.
        std::fflush(stdout);
    }
    for (const SDL_Point& size : options.sizes) {
        for (const Scenario& scenario : scenarios(options)) {
            if (!options.wants(scenario.name)) {
                continue;
            }
            quarlen::Random::seed(SEED);
            // A new bench for each scenario gives it a new frame, with no pixels left from the one
            // before.
            FlightBench bench(size.x, size.y, options.pixel_paths);
            const FrameStats stats = scenario.run(bench);
            std::printf("frame %s %dx%d median_ms=%.3f p99_ms=%.3f frames=%d\n", scenario.name,
                        size.x, size.y, stats.median_ms, stats.p99_ms, stats.frames);
            std::fflush(stdout);
        }
    }
    // Kept out of the table because its samples are whole restarts, construction included, and its
    // line counts restarts instead of frames.
    if (options.wants("restart")) {
        for (const SDL_Point& size : options.sizes) {
            quarlen::Random::seed(SEED);
            FlightBench bench(size.x, size.y, options.pixel_paths);
            const FrameStats stats = bench.restart(options.scaled_frames(TIMED_RESTARTS));
            std::printf("restart %dx%d median_ms=%.3f p99_ms=%.3f restarts=%d\n", size.x, size.y,
                        stats.median_ms, stats.p99_ms, stats.frames);
            std::fflush(stdout);
        }
    }
    // Naming any scenario, even restart, leaves out the memory line.
    if (!options.scenarios.empty()) {
        return;
    }
    quarlen::Random::seed(SEED);
    // Measured at one fixed size with fixed counts, so --sizes and --frames-scale do not change
    // this line.
    FlightBench bench(MEMORY_SIZE.x, MEMORY_SIZE.y);
    const quarlen::bench::MemoryGrowth growth = bench.memory(WARMUP_RESTARTS, RESTARTS);
    std::printf("memory restarts=%d rss_start_kb=%ld rss_end_kb=%ld warmup_restarts=%d\n", RESTARTS,
                growth.start_kb, growth.end_kb, WARMUP_RESTARTS);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Parsed before the platform starts, so a bad argument is reported without starting SDL.
        const BenchOptions options =
            BenchOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
        start_platform();
        // Every bench is local to this call, so its frame is freed before stop_platform shuts SDL
        // down.
        run(options);
        stop_platform();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarlen_bench: %s\n", error.what());
        return 1;
    }
}
