#include "platform/RendererPresenter.h"

#include "platform/Draw.h"
#include "platform/FrameClock.h"
#include "platform/WindowSurfacePresenter.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace quarlen::renderer_test {
namespace {

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

constexpr int W = 320;
constexpr int H = 200;
constexpr int TILE = 16;

// Windows at the display's top-left corner, where a screenshot finds them.
WindowPtr open_window(Uint32 flags = SDL_WINDOW_BORDERLESS) {
    WindowPtr window(SDL_CreateWindow("renderer test", 0, 0, W, H, flags));
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
}

bool on_x11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string(driver) == "x11";
}

// Under the dummy driver the renderer is SDL's software one, which draws on the dummy window's
// surface; Windows' Direct3D renderers can be made there too (under Wine as well), but have no
// window to present to. On a real display SDL chooses as in the game.
struct DrawingRenderer {
    DrawingRenderer() {
        test::ensure_sdl();
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::string(driver) == "dummy") {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        }
    }
    ~DrawingRenderer() { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
    DrawingRenderer(const DrawingRenderer&) = delete;
    DrawingRenderer& operator=(const DrawingRenderer&) = delete;
};

// What the display shows of the window's top-left w x h: under X11 a screenshot of the screen
// (ImageMagick's import), elsewhere what the renderer holds, read back.
SurfacePtr on_screen(SDL_Renderer* renderer, int w, int h) {
    if (on_x11()) {
        const std::string file = testing::TempDir() + "quarlen-screen.png";
        const std::string command = "import -window root -crop " + std::to_string(w) + "x" +
                                    std::to_string(h) + "+0+0 +repage '" + file + "'";
        if (std::system(command.c_str()) != 0) {
            ADD_FAILURE() << "no screenshot: " << command;
            return nullptr;
        }
        SurfacePtr shot(IMG_Load(file.c_str()));
        EXPECT_NE(shot, nullptr) << IMG_GetError();
        return shot ? convert(shot.get(), SDL_PIXELFORMAT_RGB888) : nullptr;
    }
    SurfacePtr shown = test::make_frame(w, h);
    const SDL_Rect area{0, 0, w, h};
    EXPECT_EQ(
        SDL_RenderReadPixels(renderer, &area, shown->format->format, shown->pixels, shown->pitch),
        0)
        << SDL_GetError();
    return shown;
}

// The renderer is made with vertical sync. (Where the driver cannot swap in step with the display,
// as Xvfb's OpenGL, SDL paces its presents to the display's refresh itself.)
TEST(RendererPresenter, AsksForVerticalSync) {
    const DrawingRenderer drawing;
    const WindowPtr window = open_window(SDL_WINDOW_HIDDEN);
    RendererPresenter presenter(window.get());
    EXPECT_NE(presenter.info().flags & SDL_RENDERER_PRESENTVSYNC, 0U);
    EXPECT_GT(presenter.refresh_ms(), 0.0);
    EXPECT_EQ(presenter.frame()->w, W);
    EXPECT_EQ(presenter.frame()->h, H);
    EXPECT_EQ(presenter.frame()->format->format, SDL_PIXELFORMAT_RGB888);
}

// SDL's software renderer on the dummy driver, and Mesa's llvmpipe under Xvfb, draw on the
// processor: the stand-alone game takes the window's surface instead.
TEST(RendererPresenter, KnowsASoftwareRasteriser) {
    const DrawingRenderer drawing;
    const WindowPtr window = open_window(SDL_WINDOW_HIDDEN);
    RendererPresenter presenter(window.get());
    EXPECT_TRUE(presenter.rasterises_in_software()) << presenter.description();
    if (presenter.description().rfind("opengl", 0) == 0) {
        EXPECT_NE(presenter.description().find('('), std::string::npos)
            << "OpenGL names its rasteriser";
    }
}

// The frame on screen is the frame composed, through the renderer as through the window's
// surface; a later frame uploads only its changed rectangles.
TEST(RendererPresenter, ShowsTheFrameAsTheWindowSurfaceDoes) {
    const DrawingRenderer drawing;
    std::mt19937 rng(11);
    const SurfacePtr composed = test::noise_frame(W, H, rng);
    FrameClock clock;
    TileGrid changed(W, H, TILE);

    SurfacePtr through_surface;
    {
        const WindowPtr window = open_window();
        WindowSurfacePresenter presenter(window.get());
        blit(composed.get(), test::canvas(presenter.frame()), 0, 0);
        presenter.show(changed, clock);
        // Off X11 the window's surface is what the display shows.
        through_surface = on_x11() ? on_screen(nullptr, W, H)
                                   : convert(presenter.frame(), SDL_PIXELFORMAT_RGB888);
    }
    const WindowPtr window = open_window();
    RendererPresenter presenter(window.get());
    blit(composed.get(), test::canvas(presenter.frame()), 0, 0);
    presenter.show(changed, clock);
    const SurfacePtr through_renderer = on_screen(presenter.renderer(), W, H);
    ASSERT_TRUE(through_surface && through_renderer);
    EXPECT_EQ(test::first_colour_difference(through_renderer.get(), composed.get()), "");
    EXPECT_EQ(test::first_colour_difference(through_surface.get(), composed.get()), "");

    // Every pixel changes, but only one tile (96..111 x 48..63) is marked: only that tile reaches
    // the display.
    fill(test::canvas(presenter.frame()), SDL_Color{250, 20, 120, 255});
    changed.mark(SDL_Rect{100, 50, 8, 8});
    presenter.show(changed, clock);
    const SurfacePtr later = on_screen(presenter.renderer(), W, H);
    ASSERT_TRUE(later);
    EXPECT_TRUE(test::same(read_pixel(later.get(), 96, 48), SDL_Color{250, 20, 120, 255}));
    EXPECT_TRUE(test::same(read_pixel(later.get(), 111, 63), SDL_Color{250, 20, 120, 255}));
    EXPECT_TRUE(test::same(read_pixel(later.get(), 112, 50), read_pixel(composed.get(), 112, 50)));
    EXPECT_TRUE(test::same(read_pixel(later.get(), 10, 10), read_pixel(composed.get(), 10, 10)));
}

// A resized window shows the frame, at its own size, in its middle with black around.
TEST(RendererPresenter, AResizedWindowShowsTheFrameInItsMiddle) {
    const DrawingRenderer drawing;
    const WindowPtr window = open_window(SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE);
    RendererPresenter presenter(window.get());
    FrameClock clock;
    TileGrid changed(W, H, TILE);
    fill(test::canvas(presenter.frame()), SDL_Color{30, 160, 70, 255});
    presenter.show(changed, clock);
    SDL_SetWindowSize(window.get(), W + 80, H + 40);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        presenter.note(event);
    }
    const SDL_Rect place = presenter.frame_place();
    ASSERT_EQ(place.x, 40);
    ASSERT_EQ(place.y, 20);
    presenter.show(changed, clock);
    const SurfacePtr shown = on_screen(presenter.renderer(), W + 80, H + 40);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(test::same(read_pixel(shown.get(), 10, 10), SDL_Color{0, 0, 0, 255}));
    EXPECT_TRUE(test::same(read_pixel(shown.get(), W + 70, H + 30), SDL_Color{0, 0, 0, 255}));
    EXPECT_TRUE(test::same(read_pixel(shown.get(), 40, 20), SDL_Color{30, 160, 70, 255}));
    EXPECT_TRUE(test::same(read_pixel(shown.get(), W + 39, H + 19), SDL_Color{30, 160, 70, 255}));
}

}  // namespace
}  // namespace quarlen::renderer_test
