#include "platform/Presenter.h"

#include "platform/GameError.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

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

WindowPtr open_window(int w, int h) {
    WindowPtr window(SDL_CreateWindow("presenter test", SDL_WINDOWPOS_UNDEFINED,
                                      SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_HIDDEN));
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
}

TEST(Presenter, FindsTheWindowThatOwnsTheSurfaceAmongOthers) {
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

    const Presenter presenter = Presenter::for_surface(screen);

    EXPECT_EQ(presenter.window(), game.get());
    EXPECT_NO_THROW(presenter.present());
    EXPECT_EQ(SDL_GetRenderer(drawn.get()), renderer.get());
    EXPECT_EQ(SDL_RenderClear(renderer.get()), 0) << "the renderer's window must stay its own";
}

TEST(Presenter, ASurfaceNoWindowOwnsPresentsNothing) {
    test::ensure_sdl();
    const WindowPtr window = open_window(320, 200);
    ASSERT_NE(SDL_GetWindowSurface(window.get()), nullptr) << SDL_GetError();
    const SurfacePtr frame = test::make_frame(320, 200);

    const Presenter presenter = Presenter::for_surface(frame.get());

    EXPECT_EQ(presenter.window(), nullptr);
    EXPECT_NO_THROW(presenter.present());
    EXPECT_NO_THROW(Presenter().present());
}

TEST(Presenter, AFailedUpdateIsAnError) {
    test::ensure_sdl();
    const WindowPtr window = open_window(320, 200);
    ASSERT_NE(SDL_GetWindowSurface(window.get()), nullptr) << SDL_GetError();
    const Presenter presenter(window.get());
    ASSERT_NO_THROW(presenter.present());
    // A resized window's surface is no longer valid until it is asked for again.
    SDL_SetWindowSize(window.get(), 400, 250);
    EXPECT_THROW(presenter.present(), GameError);
}

// Whether every set tile of the grid lies inside one of the rectangles.
bool covers_every_tile(const TileGrid& changed, const std::vector<SDL_Rect>& rects) {
    bool covered = true;
    changed.for_each_run([&](const SDL_Rect& run) {
        for (int y = run.y; y < run.y + run.h; ++y) {
            for (int x = run.x; x < run.x + run.w; ++x) {
                const SDL_Point pixel{x, y};
                covered =
                    covered && std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) {
                        return SDL_PointInRect(&pixel, &r) == SDL_TRUE;
                    });
            }
        }
    });
    return covered;
}

// What a frame shows: the whole window first; then its changed tiles, joined down the rows; past
// MAX_RECTS pieces, bands of rows that hold them; nearly everything, the whole window again.
TEST(Presenter, ShowsTheChangedTilesJoinedIntoFewRectangles) {
    constexpr int W = 640;
    constexpr int H = 360;
    constexpr int TILE = 16;
    struct Case {
        const char* name;
        // Marks the frame's changes on the grid.
        void (*mark)(TileGrid&);
        // Rectangles expected, 0 for any number up to MAX_RECTS; whether the whole window.
        std::size_t rects;
        bool whole;
    };
    const Case cases[] = {
        {"nothing", [](TileGrid&) {}, 0, false},
        {"a counter",
         [](TileGrid& g) {
             g.mark(SDL_Rect{560, 8, 70, 20});
         },
         1, false},
        {"two columns",
         [](TileGrid& g) {
             g.mark(SDL_Rect{0, 0, 32, 360});
             g.mark(SDL_Rect{300, 100, 20, 40});
         },
         2, false},
        {"scattered dots",
         [](TileGrid& g) {
             for (int y = 0; y < H; y += 2 * TILE) {
                 for (int x = 40; x < W - 200; x += 3 * TILE) {
                     g.mark(SDL_Rect{x, y, 1, 1});
                 }
             }
         },
         0, false},
        {"everything", [](TileGrid& g) { g.set_all(); }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Presenter presenter;
        TileGrid changed(W, H, TILE);
        presenter.present(changed);
        ASSERT_EQ(presenter.last_rects().size(), 1U) << "the first frame is shown whole";
        c.mark(changed);
        presenter.present(changed);
        const std::vector<SDL_Rect>& shown = presenter.last_rects();
        EXPECT_TRUE(covers_every_tile(changed, shown));
        EXPECT_LE(shown.size(), Presenter::MAX_RECTS);
        if (c.rects != 0 || c.whole) {
            EXPECT_EQ(shown.size(), c.rects);
        }
        const bool whole = shown.size() == 1 && shown[0].w == W && shown[0].h == H;
        EXPECT_EQ(whole, c.whole);
    }
}

}  // namespace
}  // namespace quarlen
