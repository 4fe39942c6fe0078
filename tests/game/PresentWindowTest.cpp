#include "app/PresenterChoice.h"
#include "app/RunTravel.h"
#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/RendererPresenter.h"
#include "platform/WindowSurfacePresenter.h"
#include "tests/flight/FlightFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quarlen {
namespace {

using PresentWindow = test::FlightFixture;

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

WindowPtr open_window(int w, int h, Uint32 flags = SDL_WINDOW_HIDDEN) {
    WindowPtr window(SDL_CreateWindow("present window test", 0, 0, w, h, flags));
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
}

// Sets QUARLEN_PRESENT for the test's life, unset after.
struct PresentVariable {
    explicit PresentVariable(const char* value) { SDL_setenv("QUARLEN_PRESENT", value, 1); }
    ~PresentVariable() { SDL_setenv("QUARLEN_PRESENT", "", 1); }
    PresentVariable(const PresentVariable&) = delete;
    PresentVariable& operator=(const PresentVariable&) = delete;
};

TEST(PresenterChoice, ReadsTheForcedModeFromTheEnvironment) {
    struct Case {
        const char* value;
        std::optional<PresentMode> mode;
        bool fails;
    };
    const Case cases[] = {{"", std::nullopt, false},
                          {"vsync", PresentMode::vsync, false},
                          {"surface", PresentMode::surface, false},
                          {"VSYNC", std::nullopt, true},
                          {"gpu", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const PresentVariable variable(c.value);
        if (c.fails) {
            try {
                forced_present_mode();
                ADD_FAILURE() << "no error";
            } catch (const GameError& error) {
                EXPECT_NE(std::string(error.what()).find("QUARLEN_PRESENT"), std::string::npos);
                EXPECT_NE(std::string(error.what()).find(c.value), std::string::npos);
            }
        } else {
            EXPECT_EQ(forced_present_mode(), c.mode);
        }
    }
}

// The stand-alone game takes a renderer only where it is not drawn by the processor: here (the
// dummy driver's software renderer, Xvfb's llvmpipe) the window's surface. Forced, it takes
// either.
TEST_F(PresentWindow, ChoosesTheWindowSurfaceOverASoftwareRenderer) {
    struct Case {
        std::optional<PresentMode> forced;
        bool renderer;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{PresentMode::surface, false},
                          Case{PresentMode::vsync, true}}) {
        const WindowPtr window = open_window(320, 200);
        const std::unique_ptr<Presenter> presenter = choose_presenter(window.get(), c.forced);
        const bool renderer = dynamic_cast<RendererPresenter*>(presenter.get()) != nullptr;
        EXPECT_EQ(renderer, c.renderer);
        EXPECT_EQ(dynamic_cast<WindowSurfacePresenter*>(presenter.get()) != nullptr, !c.renderer);
        ASSERT_NE(presenter->frame(), nullptr);
        EXPECT_EQ(presenter->frame()->w, 320);
    }
}

// Where the display cannot draw with a graphics card (Xvfb has no direct rendering), no renderer
// is tried; the dummy driver cannot tell, so there the renderer is made and weighed.
TEST_F(PresentWindow, KnowsAnXServerWithoutDirectRenderingDrawsInSoftware) {
    const WindowPtr window = open_window(320, 200);
    const bool x11 = std::string(SDL_GetCurrentVideoDriver()) == "x11";
    EXPECT_EQ(may_render_in_hardware(window.get()), !x11);
}

// What the window shows of the frame: its surface, or what its renderer holds.
SurfacePtr shown_in(SDL_Window* window, Presenter& presenter) {
    if (auto* renderer = dynamic_cast<RendererPresenter*>(&presenter)) {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer->renderer(), &w, &h);
        SurfacePtr shown = test::make_frame(w, h);
        EXPECT_EQ(SDL_RenderReadPixels(renderer->renderer(), nullptr, shown->format->format,
                                       shown->pixels, shown->pitch),
                  0)
            << SDL_GetError();
        return shown;
    }
    return convert(SDL_GetWindowSurface(window), SDL_PIXELFORMAT_RGB888);
}

// A host's resizable window, resized in the middle of a run: the flight goes on, and its frames
// show at their own size in the middle of the window with black around, through either presenter.
TEST_F(PresentWindow, AResizeDuringATravelDoesNotEndIt) {
    for (const PresentMode mode : {PresentMode::surface, PresentMode::vsync}) {
        SCOPED_TRACE(mode == PresentMode::vsync ? "vsync" : "surface");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const WindowPtr window =
            open_window(WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        const std::unique_ptr<Presenter> presenter = choose_presenter(window.get(), mode);
        FlightOptions options = flight_options();
        options.presenter = presenter.get();
        SurfacePtr shown;
        SurfacePtr composed;
        const FlightResult result =
            run_travel(presenter->frame(), false, settings(), options, [&](TravelGame& flight) {
                push_key(SDLK_RETURN);
                for (int frame = 0; frame < 5; ++frame) {
                    ASSERT_FALSE(flight.run_frame().has_value());
                }
                SDL_SetWindowSize(window.get(), WIDTH + 200, HEIGHT + 100);
                for (int frame = 0; frame < 5; ++frame) {
                    ASSERT_FALSE(flight.run_frame().has_value()) << "frame " << frame;
                }
                shown = shown_in(window.get(), *presenter);
                composed = convert(presenter->frame(), SDL_PIXELFORMAT_RGB888);
                push_key(SDLK_ESCAPE);
                push_key(SDLK_RETURN);
            });
        EXPECT_TRUE(result.duration.has_value());
        ASSERT_TRUE(shown && composed);
        ASSERT_EQ(shown->w, WIDTH + 200);
        EXPECT_TRUE(test::same(read_pixel(shown.get(), 50, 20), SDL_Color{0, 0, 0, 255}));
        EXPECT_TRUE(
            test::same(read_pixel(shown.get(), WIDTH + 150, HEIGHT + 80), SDL_Color{0, 0, 0, 255}));
        // The frame as composed, in the middle.
        const SurfacePtr middle = test::make_frame(WIDTH, HEIGHT);
        SDL_Rect from{100, 50, WIDTH, HEIGHT};
        ASSERT_EQ(SDL_BlitSurface(shown.get(), &from, middle.get(), nullptr), 0);
        EXPECT_EQ(test::first_colour_difference(middle.get(), composed.get()), "");
    }
}

// After the same resize the pointer moves over the window, and the aim point follows it over the
// frame where the frame is shown: the window's centre is the frame's, and the black margin
// clamps to the frame's edge. The pointer is moved by SDL itself, which queues the motion.
TEST_F(PresentWindow, AfterAResizeTheAimPointIsWhereThePointerIsOverTheFrame) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") {
        // A window system moves the pointer itself, and reports the motion only to a shown window
        // under the pointer, later: SDL's dummy driver queues it at once, so the frame's case is
        // exact there.
        GTEST_SKIP() << "the pointer is moved synchronously only by the dummy driver";
    }
    struct Case {
        SDL_Point window;
        SDL_Point aim;
    };
    const Case cases[] = {{{(WIDTH + 200) / 2, (HEIGHT + 100) / 2}, {WIDTH / 2, HEIGHT / 2}},
                          {{100 + 30, 50 + 40}, {30, 40}},
                          {{10, 10}, {0, 0}},
                          {{WIDTH + 190, HEIGHT + 90}, {WIDTH - 1, HEIGHT - 1}}};
    for (const PresentMode mode : {PresentMode::surface, PresentMode::vsync}) {
        SCOPED_TRACE(mode == PresentMode::vsync ? "vsync" : "surface");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const WindowPtr window =
            open_window(WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        const std::unique_ptr<Presenter> presenter = choose_presenter(window.get(), mode);
        FlightOptions options = flight_options();
        options.presenter = presenter.get();
        run_travel(presenter->frame(), false, settings(), options, [&](TravelGame& flight) {
            push_key(SDLK_RETURN);
            ASSERT_FALSE(flight.run_frame().has_value());
            SDL_SetWindowSize(window.get(), WIDTH + 200, HEIGHT + 100);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
                SDL_WarpMouseInWindow(window.get(), c.window.x, c.window.y);
                ASSERT_FALSE(flight.run_frame().has_value());
                const SDL_Point aim = FlightSeam(flight).input()->get_aim_pos();
                EXPECT_EQ(aim.x, c.aim.x);
                EXPECT_EQ(aim.y, c.aim.y);
            }
            push_key(SDLK_ESCAPE);
            push_key(SDLK_RETURN);
        });
    }
}

}  // namespace
}  // namespace quarlen
