#include "tests/flight/FlightFixture.h"

#include "app/RunTravel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quarlen::test {
namespace {

using RunTravelTest = FlightFixture;

// Frames the scripted input below has seen; a run longer than this went wrong.
int scripted_frames = 0;
constexpr int MOST_SCRIPTED_FRAMES = 200;

// An input that presses Return once a frame: it reads the pointer once per frame, and that
// reading queues the press for the next frame. Past MOST_SCRIPTED_FRAMES it closes the window
// instead, so that a run gone wrong still ends.
InputFPS::Backend return_every_frame() {
    InputFPS::Backend backend;
    backend.mouse_state = [](int* x, int* y) -> Uint32 {
        *x = 0;
        *y = 0;
        SDL_Event event{};
        if (++scripted_frames <= MOST_SCRIPTED_FRAMES) {
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_RETURN;
            event.key.state = SDL_PRESSED;
        } else {
            event.type = SDL_QUIT;
        }
        SDL_PushEvent(&event);
        return 0;
    };
    return backend;
}

// Puts a rock just ahead of the ship, in the middle of the view: the flight's first world step
// brings it within the crash depth.
void crash_at_first_world_step(TravelGame& flight) {
    FlightSeam seam(flight);
    Asteroid& rock = seam.asteroid_field().asteroids.front();
    rock.x = 0;
    rock.y = 0;
    rock.z = 34;  // 30 after the step's approach of 60 / 15
    rock.speed_factor = 1.0;
    rock.real_radius = 60;
}

TEST_F(RunTravelTest, LeavingTheControlsScreenAndConfirmingTheExitEndsTheRun) {
    // All three arrive in the first frame and are handled in order.
    push_key(SDLK_RETURN);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_RETURN);
    const FlightResult result = run_travel(frame(), false);
    EXPECT_FALSE(result.restart.has_value());
    ASSERT_TRUE(result.duration.has_value());
    EXPECT_GT(*result.duration, 0.0);
    EXPECT_LT(*result.duration, 30.0);
}

// While this variable is set, the dummy video driver writes each frame it is asked to show to
// SDL_window<window id>-<number>.bmp in the working folder.
constexpr const char* SAVE_SHOWN_FRAMES = "SDL_VIDEO_DUMMY_SAVE_FRAMES";

void stop_saving_shown_frames() {
#ifdef _WIN32
    _putenv_s(SAVE_SHOWN_FRAMES, "");
#else
    unsetenv(SAVE_SHOWN_FRAMES);
#endif
}

// The frames the dummy driver saved for the window, removed from the folder as they are read.
std::vector<SurfacePtr> take_shown_frames(SDL_Window* window) {
    const std::string prefix = "SDL_window" + std::to_string(SDL_GetWindowID(window)) + "-";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(prefix)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<SurfacePtr> frames;
    for (const auto& file : files) {
        frames.emplace_back(SDL_LoadBMP(file.string().c_str()));
        std::filesystem::remove(file);
    }
    return frames;
}

TEST_F(RunTravelTest, AHostsWindowShowsTheFramesDrawnOnItsSurface) {
    // A host passes only its window's surface: the run finds the window that owns it.
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("host", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH, HEIGHT,
                         SDL_WINDOW_HIDDEN),
        SDL_DestroyWindow);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_setenv(SAVE_SHOWN_FRAMES, "1", 1), 0);
    // The controls screen's one frame is drawn and shown before the close request ends the run.
    push_window_close();
    const FlightResult result = run_travel(screen, false);
    stop_saving_shown_frames();

    EXPECT_TRUE(result.duration.has_value());
    const std::vector<SurfacePtr> frames = take_shown_frames(window.get());
    ASSERT_EQ(frames.size(), 1u);
    const SurfacePtr& shown = frames.front();
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->w, WIDTH);
    ASSERT_EQ(shown->h, HEIGHT);
    EXPECT_EQ(first_colour_difference(shown.get(), screen), "");
    EXPECT_GT(differing_pixels(shown.get(), make_frame(WIDTH, HEIGHT).get()), 0)
        << "the shown frame must be the controls screen, not a blank one";
}

TEST_F(RunTravelTest, ClosingTheWindowOnTheControlsScreenEndsTheRunWithItsDuration) {
    flight_clock = WallClock([] { return 500.0; });
    push_window_close();
    // The clock stands still while the flight is built and run, so the duration is exactly 0.
    const FlightResult result = run_travel(frame(), true, settings(), flight_options());
    ASSERT_TRUE(result.duration.has_value());
    EXPECT_EQ(*result.duration, 0.0);
    EXPECT_EQ(result.to_string(), "{'duration': 0.0}");
}

TEST_F(RunTravelTest, ACrashZeroesTheCountersReturnAsksForARestartAndTheNextFlightFliesAtOnce) {
    counters().points = 900;
    auto first = make_flight(true);
    rock_at(*first, 20, WIDTH / 2, HEIGHT / 2, 100);
    FlightSeam(*first).set_mode({.state = FlightState::flying});
    first->check_collisions();
    ASSERT_EQ(first->state(), FlightState::game_over);
    EXPECT_EQ(counters().points, 0);

    push_key(SDLK_RETURN);
    const auto result = first->run_frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->asks_restart());
    first.reset();

    // Built the way a restart builds it, without the controls screen: its first frame flies.
    auto second = make_flight(false);
    FlightSeam seam(*second);
    EXPECT_EQ(second->state(), FlightState::flying);
    const double distance = seam.odometer().distance_m;
    second->run_frame();
    EXPECT_LT(seam.odometer().distance_m, distance);
}

TEST_F(RunTravelTest, TwoCrashesEachRestartedThenAnExitShowTheControlsOnlyFirst) {
    counters() = ScoreCounters{3, 900, 250};
    double now = 100.0;
    flight_clock = WallClock([&now] { return now; });
    scripted_frames = 0;
    // What each flight of the run found when it was built.
    struct Built {
        bool show_controls;
        ScoreCounters counters;
    };
    std::vector<Built> flights;

    const auto built = [&](TravelGame& flight) {
        flights.push_back({flight.state() == FlightState::controls, counters()});
        FlightSeam seam(flight);
        seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, return_every_frame());
        if (flights.size() < 3) {
            crash_at_first_world_step(flight);
        } else {
            // As after an Escape: the next Return ends the run.
            seam.set_mode(
                {.state = FlightState::flying, .overlay = FlightOverlay::exit_confirmation});
        }
        // Each flight lasts ten seconds of the stopped clock.
        now += 10.0;
    };
    const FlightResult result = run_travel(frame(), false, settings(), flight_options(), built);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    EXPECT_FALSE(result.restart.has_value()) << "a restart is never handed to the caller";
    ASSERT_TRUE(result.duration.has_value());
    EXPECT_EQ(*result.duration, 10.0) << "only the last flight counts";
    ASSERT_EQ(flights.size(), 3u);
    EXPECT_TRUE(flights[0].show_controls);
    EXPECT_EQ(flights[0].counters.points, 900) << "nothing but a crash zeroes the counters";
    for (std::size_t i = 1; i < flights.size(); ++i) {
        SCOPED_TRACE("flight " + std::to_string(i + 1));
        EXPECT_FALSE(flights[i].show_controls) << "a restarted flight starts flying";
        EXPECT_EQ(flights[i].counters.asteroids_destroyed, 0);
        EXPECT_EQ(flights[i].counters.points, 0);
        EXPECT_EQ(flights[i].counters.score, 0);
    }
    EXPECT_LT(scripted_frames, MOST_SCRIPTED_FRAMES);
}

}  // namespace
}  // namespace quarlen::test
