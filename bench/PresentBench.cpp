// Times one present of a full-screen frame in a real window, configured as the stand-alone game
// configures it. Run it under a real display or Xvfb; it prints
// `present <W>x<H> median_ms=… p99_ms=… frames=…`.
#include "bench/FrameStats.h"
#include "platform/GameError.h"
#include "platform/Presenter.h"
#include "platform/Sdl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int FRAMES = 300;

int fail(const char* what) {
    std::fprintf(stderr, "quarlen_present_bench: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int, char**) {
    using quarlen::bench::FrameStats;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail("cannot start SDL video");
    }
    SDL_DisplayMode display{};
    if (SDL_GetDesktopDisplayMode(0, &display) != 0) {
        return fail("cannot read the display size");
    }
    SDL_Window* window =
        SDL_CreateWindow("Quarlen FPS", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, display.w,
                         display.h, SDL_WINDOW_BORDERLESS);
    if (window == nullptr) {
        return fail("cannot open the window");
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr) {
        return fail("cannot get the window surface");
    }
    const quarlen::Presenter presenter(window);
    std::vector<double> times_ms;
    times_ms.reserve(FRAMES);
    try {
        for (int frame = 0; frame < FRAMES; ++frame) {
            // A changing grey, so that no layer can skip an unchanged frame.
            const Uint8 level = static_cast<Uint8>(frame % 64);
            SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, level, level, level));
            SDL_PumpEvents();
            const auto start = std::chrono::steady_clock::now();
            presenter.present();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            times_ms.push_back(took.count());
        }
    } catch (const quarlen::GameError&) {
        return fail("cannot show the frame");
    }
    const FrameStats stats = FrameStats::of(times_ms);
    std::printf("present %dx%d median_ms=%.3f p99_ms=%.3f frames=%d\n", screen->w, screen->h,
                stats.median_ms, stats.p99_ms, stats.frames);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return EXIT_SUCCESS;
}
