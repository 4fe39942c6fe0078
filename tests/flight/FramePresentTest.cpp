#include "platform/AssetStore.h"
#include "platform/Draw.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/WindowSurfacePresenter.h"
#include "sound/ChannelMap.h"
#include "tests/flight/FlightFixture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarlen {
namespace {

using FramePresent = test::FlightFixture;

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// A hidden window for flights shown through a presenter; its surface is null when the window
// could not be made.
struct ShownWindow {
    ShownWindow(int width, int height)
        : window(SDL_CreateWindow("present test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width, height, SDL_WINDOW_HIDDEN)),
          screen(window ? SDL_GetWindowSurface(window.get()) : nullptr) {}
    WindowPtr window;
    SDL_Surface* screen;
};

// What happens in frame `frame` of the script: the start screen with its drifting dust, flying
// with shots and an explosion, the exit confirmation over flying, a game over with the counter
// changing, the exit confirmation opened and closed over it, and flying again.
void play_script(TravelGame& flight, int frame) {
    FlightSeam seam(flight);
    // A counter that changes from frame to frame, the same in every flight.
    seam.clock().record(8.0 + frame % 9);
    if (frame < 15) {
        seam.set_mode({.state = FlightState::controls});
        return;
    }
    if (frame == 15) {
        seam.control_particles().clear();
    }
    if (frame % 5 == 2) {
        flight.fire_laser(SDL_Point{(frame * 137) % 1280, (frame * 53) % 720});
    }
    if (frame == 22) {
        flight.create_explosion(640, 400, 1.0, 40);
    }
    const bool game_over = frame >= 40 && frame < 70;
    const bool confirm_exit = (frame >= 30 && frame < 34) || (frame >= 52 && frame < 58);
    seam.set_mode(test::mode_showing(confirm_exit, game_over));
    if (game_over) {
        seam.crashed() = true;
    }
}

// One frame of the script: the state and effects, the world step, the composition and the
// present, with the random numbers of that frame.
void run_script_frame(TravelGame& flight, int frame) {
    FlightSeam seam(flight);
    Random::seed(5000 + static_cast<std::uint64_t>(frame));
    play_script(flight, frame);
    if (flight.state() != FlightState::controls && flight.state() != FlightState::game_over) {
        flight.handle_input();
        flight.update();
        seam.crashed() = false;
    }
    flight.draw();
}

constexpr int SCRIPT_FRAMES = 80;

bool inside_any(const std::vector<SDL_Rect>& rects, int x, int y) {
    const SDL_Point point{x, y};
    for (const SDL_Rect& rect : rects) {
        if (SDL_PointInRect(&point, &rect) == SDL_TRUE) {
            return true;
        }
    }
    return false;
}

// Pixels of `after` that differ from `before` (a copy in the same format) outside the rectangles.
int changes_outside(const SDL_Surface* before, const SDL_Surface* after,
                    const std::vector<SDL_Rect>& rects) {
    int outside = 0;
    for (int y = 0; y < after->h; ++y) {
        const auto* was =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(before->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * before->pitch);
        const auto* is =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(after->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * after->pitch);
        for (int x = 0; x < after->w; ++x) {
            if (was[x] != is[x] && !inside_any(rects, x, y)) {
                ++outside;
            }
        }
    }
    return outside;
}

long long area_of(const std::vector<SDL_Rect>& rects) {
    long long area = 0;
    for (const SDL_Rect& rect : rects) {
        area += static_cast<long long>(rect.w) * rect.h;
    }
    return area;
}

// Two flights from the same seed, fed the same random numbers and frame intervals: one redraws a
// still screen only where it changed, the other composes every frame with a new composer, which
// draws it whole. Every frame of the
// two must be the same, through the start screen, game over and the exit confirmation over it.
TEST_F(FramePresent, StillScreensDrawnInPartMatchWholeFrames) {
    const SurfacePtr other_frame = test::make_frame(WIDTH, HEIGHT);
    Random::seed(31);
    auto in_part = make_flight(true);
    Random::seed(31);
    auto whole =
        std::make_unique<TravelGame>(other_frame.get(), settings(), false, true, flight_options());
    for (int frame = 0; frame < SCRIPT_FRAMES; ++frame) {
        counters().clear();
        run_script_frame(*in_part, frame);
        counters().clear();
        FlightSeam(*whole).renew_flight_frame();
        run_script_frame(*whole, frame);
        ASSERT_EQ(test::first_colour_difference(this->frame(), other_frame.get()), "")
            << "frame " << frame;
    }
}

// A flight in a real window: every pixel a frame changes lies in what the presenter showed of
// it. The first frame is shown whole; a game-over frame shows little more than its counter.
TEST_F(FramePresent, EveryChangedPixelIsShown) {
    const ShownWindow shown_window(WIDTH, HEIGHT);
    SDL_Surface* screen = shown_window.screen;
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    WindowSurfacePresenter presenter(shown_window.window.get());
    FlightOptions options = flight_options();
    options.presenter = &presenter;
    Random::seed(32);
    TravelGame flight(screen, settings(), false, true, options);
    FlightSeam seam(flight);
    const long long window_area = static_cast<long long>(WIDTH) * HEIGHT;
    for (int frame = 0; frame < SCRIPT_FRAMES; ++frame) {
        const SurfacePtr before = convert(screen, screen->format->format);
        counters().clear();
        run_script_frame(flight, frame);
        const std::vector<SDL_Rect>& shown = seam.presenter().last_rects();
        ASSERT_EQ(changes_outside(before.get(), screen, shown), 0) << "frame " << frame;
        if (frame == 0) {
            EXPECT_EQ(area_of(shown), window_area);
        }
        // Once the game-over screen stands, with or without the exit confirmation.
        if ((frame > 42 && frame < 52) || (frame > 54 && frame < 58)) {
            EXPECT_LT(area_of(shown) * 50, window_area) << "frame " << frame;
        }
    }
}

// On the game-over screen a frame whose counter reads as the last one did draws nothing and shows
// nothing; a new reading is drawn and shown again.
TEST_F(FramePresent, GameOverFrameWithTheSameCounterShowsNothing) {
    const ShownWindow shown_window(WIDTH, HEIGHT);
    SDL_Surface* screen = shown_window.screen;
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    WindowSurfacePresenter presenter(shown_window.window.get());
    FlightOptions options = flight_options();
    options.presenter = &presenter;
    Random::seed(35);
    TravelGame flight(screen, settings(), false, false, options);
    FlightSeam seam(flight);
    seam.set_mode({.state = FlightState::game_over});
    seam.crashed() = true;
    const auto shown_after = [&](double interval_ms) {
        seam.clock().record(interval_ms);
        flight.draw();
        return area_of(seam.presenter().last_rects());
    };
    EXPECT_GT(shown_after(16.0), 0);
    const SurfacePtr before = convert(screen, screen->format->format);
    EXPECT_EQ(shown_after(16.0), 0);
    EXPECT_EQ(shown_after(16.0), 0);
    EXPECT_EQ(test::first_colour_difference(screen, before.get()), "");
    EXPECT_GT(shown_after(25.0), 0) << "a new reading is shown";
}

// A restarted flight's first frame is measured from the clock's making, early in the flight's
// construction: its world step covers the loading, and its counter does not read 0.
TEST_F(FramePresent, FirstFrameOfARestartCountsTheLoading) {
    Random::seed(36);
    const Uint64 built_from = SDL_GetPerformanceCounter();
    auto flight = make_flight(false);
    const double building_ms = static_cast<double>(SDL_GetPerformanceCounter() - built_from) *
                               1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    FlightSeam seam(*flight);
    const double ring_timer = seam.ring_timer().seconds_left;
    ASSERT_FALSE(flight->run_frame().has_value());
    const double first_ms = seam.clock().get_time();
    EXPECT_GT(first_ms, 0.5 * building_ms) << "the interval includes the loading";
    EXPECT_NEAR(seam.ring_timer().seconds_left, ring_timer - first_ms / 1000.0, 1e-9);
    EXPECT_GE(static_cast<int>(seam.clock().get_fps()), 1);
}

// A restart takes the images, screens and sounds an earlier flight of the run left in the store,
// and its first frame is the very frame a flight that loaded everything itself draws, though it
// is drawn over the last flight's game-over screen.
TEST_F(FramePresent, RestartedFlightDrawsTheFirstFrameOfAFreshOne) {
    Random::seed(33);
    auto fresh = make_flight();
    fresh->draw();
    const SurfacePtr fresh_frame = convert(frame(), frame()->format->format);
    fresh.reset();

    AssetStore assets;
    FlightOptions options = flight_options();
    options.assets = &assets;
    const SurfacePtr restart_frame = test::make_frame(WIDTH, HEIGHT);
    Mix_Chunk* first_engine = nullptr;
    {
        Random::seed(34);
        TravelGame earlier(restart_frame.get(), settings(), false, true, options);
        first_engine = FlightSeam(earlier).sounds().sound(FlightSounds::eng_loop);
        for (int frame = 0; frame < SCRIPT_FRAMES; ++frame) {
            run_script_frame(earlier, frame);
        }
    }
    const std::size_t kept = assets.size();
    Random::seed(33);
    TravelGame restarted(restart_frame.get(), settings(), false, false, options);
    restarted.draw();

    EXPECT_EQ(test::first_colour_difference(restart_frame.get(), fresh_frame.get()), "");
    EXPECT_EQ(assets.size(), kept) << "a restart must load nothing new";
    FlightSounds& sounds = FlightSeam(restarted).sounds();
    EXPECT_EQ(sounds.sound(FlightSounds::eng_loop), first_engine);
    EXPECT_NE(Mix_Playing(TRAVEL_ENGINE_CHANNEL), 0);
    EXPECT_EQ(Mix_GetChunk(TRAVEL_ENGINE_CHANNEL), sounds.sound(FlightSounds::eng_loop));
}

}  // namespace
}  // namespace quarlen
