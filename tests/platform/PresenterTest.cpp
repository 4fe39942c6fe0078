#include "platform/WindowSurfacePresenter.h"

#include "platform/Draw.h"
#include "platform/FrameClock.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace quarlen {
namespace {

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

constexpr int TILE = 16;

WindowPtr open_window(int w, int h, Uint32 flags = SDL_WINDOW_HIDDEN) {
    WindowPtr window(SDL_CreateWindow("presenter test", 0, 0, w, h, flags));
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
}

TEST(WindowSurfacePresenter, FindsTheWindowThatOwnsTheSurfaceAmongOthers) {
    test::ensure_sdl();
    // A window drawn through a renderer of its own comes first: the search passes over it and
    // leaves its renderer working.
    const WindowPtr drawn = open_window(320, 200);
    const RendererPtr renderer(SDL_CreateRenderer(drawn.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const WindowPtr other = open_window(200, 100);
    const WindowPtr game = open_window(640, 360);
    ASSERT_NE(SDL_GetWindowSurface(other.get()), nullptr) << SDL_GetError();
    SDL_Surface* screen = SDL_GetWindowSurface(game.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();

    EXPECT_EQ(WindowSurfacePresenter::window_of(screen), game.get());
    EXPECT_EQ(SDL_GetRenderer(drawn.get()), renderer.get());
    EXPECT_EQ(SDL_RenderClear(renderer.get()), 0) << "the renderer's window must stay its own";
    const SurfacePtr frame = test::make_frame(640, 360);
    EXPECT_EQ(WindowSurfacePresenter::window_of(frame.get()), nullptr);
}

// Frames are composed on the window's own surface, and only what changed reaches the window.
TEST(WindowSurfacePresenter, ComposesOnTheWindowSurfaceAndShowsTheChanges) {
    test::ensure_sdl();
    const WindowPtr window = open_window(320, 200);
    WindowSurfacePresenter presenter(window.get());
    FrameClock clock;
    EXPECT_EQ(presenter.frame(), SDL_GetWindowSurface(window.get()));
    TileGrid changed(320, 200, TILE);
    presenter.show(changed, clock);
    ASSERT_EQ(presenter.last_rects().size(), 1U) << "the first frame is shown whole";
    changed.mark(SDL_Rect{40, 30, 10, 10});
    presenter.show(changed, clock);
    ASSERT_EQ(presenter.last_rects().size(), 1U);
    EXPECT_EQ(presenter.last_rects()[0].x, 32);
    EXPECT_EQ(presenter.last_rects()[0].w, 32);
    EXPECT_TRUE(presenter.in_place());
}

// The frame the window's surface `shown` holds at `offset`, and black elsewhere: what a window
// resized under a flight must show.
std::string difference_from_centred(SDL_Surface* shown, SDL_Surface* frame, SDL_Point offset) {
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            const int fx = x - offset.x;
            const int fy = y - offset.y;
            const bool inside = fx >= 0 && fy >= 0 && fx < frame->w && fy < frame->h;
            const SDL_Color want = inside ? read_pixel(frame, fx, fy) : SDL_Color{0, 0, 0, 255};
            const SDL_Color got = read_pixel(shown, x, y);
            if (got.r != want.r || got.g != want.g || got.b != want.b) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// A resized window drops its surface. The frame keeps its size, its pixels and its address (the
// flight holds it), and is shown in the middle of the new surface with black around, cut where
// the window is smaller; later frames show their changes there, through further resizes too.
TEST(WindowSurfacePresenter, AResizedWindowShowsTheFrameInItsMiddle) {
    test::ensure_sdl();
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {{"larger", 400, 260}, {"smaller", 240, 150}, {"wider", 500, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPtr window = open_window(320, 200, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        auto presenter = std::make_unique<WindowSurfacePresenter>(window.get());
        FrameClock clock;
        SDL_Surface* frame = presenter->frame();
        std::mt19937 rng(7);
        blit(test::noise_frame(320, 200, rng).get(), test::canvas(frame), 0, 0);
        TileGrid changed(320, 200, TILE);
        presenter->show(changed, clock);
        const SurfacePtr before = convert(frame, frame->format->format);

        SDL_SetWindowSize(window.get(), c.width, c.height);
        SDL_PumpEvents();
        ASSERT_NO_THROW(presenter->show(changed, clock));
        EXPECT_EQ(presenter->frame(), frame);
        EXPECT_FALSE(presenter->in_place());
        EXPECT_EQ(test::first_colour_difference(frame, before.get()), "") << "pixels kept";
        SDL_Surface* shown = SDL_GetWindowSurface(window.get());
        ASSERT_EQ(shown->w, c.width);
        const SDL_Point offset = presenter->frame_offset();
        EXPECT_EQ(offset.x, (c.width - 320) / 2);
        EXPECT_EQ(offset.y, (c.height - 200) / 2);
        EXPECT_EQ(difference_from_centred(shown, frame, offset), "");

        // A change after the resize, then a resize back to the frame's own size.
        fill(test::canvas(frame), SDL_Color{200, 40, 90, 255});
        changed.mark(SDL_Rect{100, 60, 20, 20});
        ASSERT_NO_THROW(presenter->show(changed, clock));
        EXPECT_NE(difference_from_centred(shown, frame, offset), "")
            << "only the changed tiles are copied";
        const SDL_Color changed_pixel = read_pixel(shown, 110 + offset.x, 70 + offset.y);
        EXPECT_TRUE(test::same(changed_pixel, SDL_Color{200, 40, 90, 255}));
        SDL_SetWindowSize(window.get(), 320, 200);
        ASSERT_NO_THROW(presenter->show(changed, clock));
        EXPECT_EQ(
            difference_from_centred(SDL_GetWindowSurface(window.get()), frame, SDL_Point{0, 0}),
            "");
        // The frame outlives the window's surfaces, and goes with the presenter.
        presenter.reset();
    }
}

}  // namespace
}  // namespace quarlen
