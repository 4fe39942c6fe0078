/*
 * Checks how a Presenter is matched to the window that owns a surface, and what presenting does
 * with and without such a window. Each test opens hidden windows and asks SDL for a surface before
 * building the Presenter. Presenting then succeeds for a found window, does nothing when there is
 * none, and throws GameError when the window's surface has gone stale.
 */
#include "platform/Presenter.h"

#include "platform/GameError.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <memory>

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

// Uses EXPECT because gtest's ASSERT macros need a function returning void; on failure the caller
// gets a null pointer.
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
    // Declared after its window, so it is destroyed before it.
    const RendererPtr renderer(SDL_CreateRenderer(drawn.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const WindowPtr other = open_window(200, 100);
    const WindowPtr game = open_window(640, 360);
    // This window has a surface too, so the search must compare surfaces and not settle for the
    // first window that has one.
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

    // The frame is as large as the window, so matching by size would be caught here.
    EXPECT_EQ(presenter.window(), nullptr);
    EXPECT_NO_THROW(presenter.present());
    // A default-built Presenter has no window either.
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

}  // namespace
}  // namespace quarlen
