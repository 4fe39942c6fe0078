// The game as a player feels it: the real flight loop (frame-rate cap, events, world step,
// composition, present) in a real window the size of the display, set up as the stand-alone game
// sets up its own. Run it from the game folder under Xvfb or on a desktop; it prints
// `launch <W>x<H> first_frame_ms=…` (from entering main to the first frame shown: SDL, audio,
// window, the first flight and its frame), `pace <W>x<H> median_ms=… p99_ms=… max_ms=… frames=…
// late=… cpu_pct=…` (intervals between frames shown while flying, and the process's CPU time in
// percent of one core), `gameover <W>x<H> cpu_pct=… frames=…` and, with the cap lifted,
// `cost <W>x<H> compose_ms=… present_ms=… present_p99_ms=… frames=…` (medians per flying frame of
// the work before the present and of the present itself). The presenter is the stand-alone game's
// choice, which QUARLEN_PRESENT=vsync or surface forces; `presenter <W>x<H> name=…` names it.
#include "app/PresenterChoice.h"
#include "bench/FrameStats.h"
#include "core/Settings.h"
#include "flight/FlightSeam.h"
#include "flight/TravelGame.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"
#include "platform/RendererPresenter.h"
#include "platform/Sdl.h"
#include "quarlen/flight_audio.h"
#include "scene/Asteroid.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using quarlen::FlightSeam;
using quarlen::FlightState;
using quarlen::TravelGame;
using quarlen::bench::FrameStats;

// Ten seconds of flying and five of the game-over screen at 60 frames a second.
constexpr int FLYING_FRAMES = 600;
constexpr int GAME_OVER_FRAMES = 300;
// Frames after the start before intervals count: the first frames of a flight fill caches.
constexpr int SETTLE_FRAMES = 30;
// An interval longer than this is a frame shown late, milliseconds.
constexpr double LATE_MS = 17.5;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

void start_platform() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_AUDIO) !=
        0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    quarlen::open_flight_audio();
}

void stop_platform() {
    quarlen::Asteroid::IMAGE_CACHE.clear();
    quarlen::release_fonts();
    quarlen::close_flight_audio();
    TTF_Quit();
    SDL_Quit();
}

// Times each show of the presenter it lends, which the flight's clock does not wait in when the
// frame rate is not capped.
class TimedPresenter final : public quarlen::Presenter {
  public:
    explicit TimedPresenter(quarlen::Presenter& shown) : shown_(shown) {}

    SDL_Surface* frame() override { return shown_.frame(); }
    void show(const quarlen::TileGrid& changed, quarlen::FrameClock& clock) override {
        const Clock::time_point from = Clock::now();
        shown_.show(changed, clock);
        show_ms.push_back(ms_between(from, Clock::now()));
    }
    void note(const SDL_Event& event) override { shown_.note(event); }
    const std::vector<SDL_Rect>& last_rects() const override { return shown_.last_rects(); }
    SDL_Rect window_place() const override { return shown_.window_place(); }

    std::vector<double> show_ms;

  private:
    quarlen::Presenter& shown_;
};

std::string presenter_name(quarlen::Presenter& presenter) {
    const auto* renderer = dynamic_cast<const quarlen::RendererPresenter*>(&presenter);
    return renderer != nullptr ? "vsync:" + renderer->description() : "surface";
}

// A crash would end the flying part early: the flight flies on.
void keep_flying(TravelGame& flight) {
    FlightSeam seam(flight);
    if (flight.state() == FlightState::game_over) {
        seam.crashed() = false;
        seam.set_mode({.state = FlightState::flying});
    }
}

// Share of the window the last frame showed, percent.
double shown_percent(TravelGame& flight) {
    FlightSeam seam(flight);
    double area = 0;
    for (const SDL_Rect& rect : seam.presenter().last_rects()) {
        area += static_cast<double>(rect.w) * rect.h;
    }
    return 100.0 * area / (static_cast<double>(seam.width()) * seam.height());
}

// Runs frames of the loop, each through its frame-rate cap, and returns the times each ended
// (its frame shown); adds the share of the window each frame showed to `shown_total`.
std::vector<Clock::time_point> run_frames(TravelGame& flight, int frames, bool flying,
                                          double* shown_total = nullptr) {
    std::vector<Clock::time_point> shown;
    shown.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        if (flight.run_frame()) {
            throw std::runtime_error("the flight ended");
        }
        shown.push_back(Clock::now());
        if (shown_total != nullptr) {
            *shown_total += shown_percent(flight);
        }
        if (flying) {
            keep_flying(flight);
        }
    }
    return shown;
}

std::vector<double> intervals_ms(const std::vector<Clock::time_point>& shown) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        intervals.push_back(ms_between(shown[i - 1], shown[i]));
    }
    return intervals;
}

// CPU time of the process, all threads, in percent of one core over the wall time.
double cpu_percent(std::clock_t cpu_from, std::clock_t cpu_to, Clock::time_point from,
                   Clock::time_point to) {
    const double cpu_ms = 1000.0 * static_cast<double>(cpu_to - cpu_from) / CLOCKS_PER_SEC;
    return 100.0 * cpu_ms / ms_between(from, to);
}

void press_enter() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.state = SDL_PRESSED;
    if (SDL_PushEvent(&event) != 1) {
        throw std::runtime_error(std::string("cannot push a key: ") + SDL_GetError());
    }
}

// What a flying frame costs without the cap: the work before the present, and the present.
void measure_cost(quarlen::Presenter& presenter, const quarlen::Settings& settings) {
    TimedPresenter timed(presenter);
    quarlen::FlightOptions options;
    options.presenter = &timed;
    options.frame_cap = 0;
    TravelGame flight(timed.frame(), settings, false, false, options);
    run_frames(flight, SETTLE_FRAMES, true);
    timed.show_ms.clear();
    std::vector<double> compose_ms;
    for (int i = 0; i < FLYING_FRAMES; ++i) {
        const Clock::time_point from = Clock::now();
        run_frames(flight, 1, true);
        compose_ms.push_back(ms_between(from, Clock::now()) - timed.show_ms.back());
    }
    const FrameStats compose = FrameStats::of(compose_ms);
    const FrameStats show = FrameStats::of(timed.show_ms);
    std::printf("cost %dx%d compose_ms=%.2f present_ms=%.2f present_p99_ms=%.2f frames=%d\n",
                timed.frame()->w, timed.frame()->h, compose.median_ms, show.median_ms, show.p99_ms,
                show.frames);
    std::fflush(stdout);
}

void run(Clock::time_point entered) {
    start_platform();
    const quarlen::Settings settings = quarlen::primary_display_settings();
    SDL_ShowCursor(SDL_DISABLE);
    const WindowPtr window(SDL_CreateWindow(
        "quarlen_feel_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
        settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN));
    if (!window) {
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    }
    const std::unique_ptr<quarlen::Presenter> presenter =
        quarlen::choose_presenter(window.get(), quarlen::forced_present_mode());
    SDL_ShowWindow(window.get());
    SDL_Surface* screen = presenter->frame();
    quarlen::FlightOptions options;
    options.presenter = presenter.get();
    {
        TravelGame flight(screen, settings, false, true, options);
        run_frames(flight, 1, false);
        std::printf("launch %dx%d first_frame_ms=%.1f\n", screen->w, screen->h,
                    ms_between(entered, Clock::now()));
        std::fflush(stdout);

        run_frames(flight, SETTLE_FRAMES, false);
        press_enter();
        run_frames(flight, SETTLE_FRAMES, true);
        const std::clock_t cpu_from = std::clock();
        const Clock::time_point from = Clock::now();
        double shown_total = 0;
        const std::vector<Clock::time_point> shown =
            run_frames(flight, FLYING_FRAMES, true, &shown_total);
        const double cpu = cpu_percent(cpu_from, std::clock(), from, shown.back());
        const std::vector<double> intervals = intervals_ms(shown);
        const FrameStats stats = FrameStats::of(intervals);
        const auto late = std::count_if(intervals.begin(), intervals.end(),
                                        [](double interval) { return interval > LATE_MS; });
        std::printf(
            "pace %dx%d median_ms=%.1f p99_ms=%.1f max_ms=%.1f frames=%d late=%d "
            "cpu_pct=%.0f shown_pct=%.0f\n",
            screen->w, screen->h, stats.median_ms, stats.p99_ms,
            *std::max_element(intervals.begin(), intervals.end()), stats.frames,
            static_cast<int>(late), cpu, shown_total / FLYING_FRAMES);
        std::fflush(stdout);

        FlightSeam(flight).set_mode({.state = FlightState::game_over});
        FlightSeam(flight).crashed() = true;
        run_frames(flight, SETTLE_FRAMES, false);
        const std::clock_t over_cpu_from = std::clock();
        const Clock::time_point over_from = Clock::now();
        double over_shown = 0;
        const std::vector<Clock::time_point> over =
            run_frames(flight, GAME_OVER_FRAMES, false, &over_shown);
        std::printf("gameover %dx%d cpu_pct=%.1f frames=%d shown_pct=%.2f\n", screen->w, screen->h,
                    cpu_percent(over_cpu_from, std::clock(), over_from, over.back()),
                    GAME_OVER_FRAMES, over_shown / GAME_OVER_FRAMES);
        std::fflush(stdout);
    }
    measure_cost(*presenter, settings);
    std::printf("presenter %dx%d name=%s\n", screen->w, screen->h,
                presenter_name(*presenter).c_str());
}

}  // namespace

int main(int, char**) {
    const Clock::time_point entered = Clock::now();
    try {
        run(entered);
        stop_platform();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarlen_feel_bench: %s\n", error.what());
        return 1;
    }
}
