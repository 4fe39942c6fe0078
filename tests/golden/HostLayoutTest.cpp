#include "app/RunTravel.h"
#include "core/Settings.h"
#include "quarlen/flight_audio.h"
#include "quarlen/run_travel.h"
#include "tests/golden/GoldenFlight.h"
#include "tests/golden/GoldenImage.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A host's 1280 x 720 window on a 1920 x 1080 display, laid out for its own surface, shows the
// frames the stand-alone game shows on a 1280 x 720 display: the stored golden frames.

namespace quarlen::test::host_layout {
namespace {

constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;

// The start screen, its dust motes drifting.
void start_screen_scene(GoldenFlight& golden) {
    golden.frames(90);
}

// A crash into a rock put dead ahead, then the exit confirmation over the game-over screen.
void exit_over_game_over_scene(GoldenFlight& golden) {
    golden.crash_dead_ahead();
    ASSERT_TRUE(golden.seam().crashed());
    golden.frames(3);
    golden.seam().set_mode(
        {.state = FlightState::game_over, .overlay = FlightOverlay::exit_confirmation});
    golden.frame();
}

struct Scene {
    const char* name;
    bool show_controls;
    void (*compose)(GoldenFlight&);
};

class HostLayout : public ::testing::TestWithParam<Scene> {
  protected:
    void SetUp() override {
        ensure_sdl();
        static bool audio_open = false;
        if (!audio_open) {
            open_flight_audio();
            audio_open = true;
        }
        if (ENABLE_PLANET || ENABLE_ARRIVAL_SEQUENCE) {
            GTEST_SKIP() << "the stored frames of this build show the planet";
        }
    }
};

// The settings run_travel gives the host's window, on a display of the given size.
Settings host_window_layout(bool layout_for_surface, const Settings& display) {
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("host", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WINDOW_WIDTH,
                         WINDOW_HEIGHT, SDL_WINDOW_HIDDEN),
        SDL_DestroyWindow);
    EXPECT_NE(window, nullptr) << SDL_GetError();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    EXPECT_NE(screen, nullptr) << SDL_GetError();
    TravelOptions options;
    options.layout_for_surface = layout_for_surface;
    return travel_settings(*screen, options, display);
}

TEST_P(HostLayout, AWindowLaidOutForItsSurfaceShowsTheStandAloneFramesOfItsSize) {
    const Scene& scene = GetParam();
    const Settings full_hd = make_settings(1920, 1080);
    GoldenFlight host(WINDOW_WIDTH, WINDOW_HEIGHT, scene.show_controls,
                      host_window_layout(true, full_hd));
    ASSERT_NO_FATAL_FAILURE(scene.compose(host));
    const std::string name = std::string(scene.name) + "_1280x720";
    EXPECT_EQ(GoldenImage(name + ".png", name + "_host_window").check(host.screen()), "");

    // Laid out for the display instead, the same window shows another frame: the test sees the
    // difference the option makes.
    GoldenFlight display(WINDOW_WIDTH, WINDOW_HEIGHT, scene.show_controls,
                         host_window_layout(false, full_hd));
    ASSERT_NO_FATAL_FAILURE(scene.compose(display));
    EXPECT_GT(differing_pixels(display.screen(), host.screen()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HostLayout,
    ::testing::Values(Scene{"start_screen", true, start_screen_scene},
                      Scene{"exit_over_game_over", false, exit_over_game_over_scene}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarlen::test::host_layout
