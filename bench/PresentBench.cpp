// Times composing and showing full-screen frames in a real window, through each way the game
// can show them: the window's surface, and a renderer with vertical sync. Run it under a real
// display or Xvfb; for each presenter and each kind of frame (`whole`: every pixel changes, as
// while flying; `counter`: only the FPS counter's corner, as on the game-over screen) it prints
// `present <presenter> <frame> <W>x<H> compose_ms=… median_ms=… p99_ms=… frames=…`: the time to
// fill the frame, and the median and 99th percentile of one show, the frame rate not capped.
// `--present vsync` or `--present surface` measures one of the two.
#include "bench/FrameStats.h"
#include "platform/FrameClock.h"
#include "platform/GameError.h"
#include "platform/Presenter.h"
#include "platform/RendererPresenter.h"
#include "platform/Sdl.h"
#include "platform/TileGrid.h"
#include "platform/WindowSurfacePresenter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using quarlen::bench::FrameStats;

constexpr int FRAMES = 300;
// Side of the frame's tiles, pixels: as the flights mark their changes.
constexpr int TILE = 16;

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

double ms_since(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

std::unique_ptr<quarlen::Presenter> make_presenter(const std::string& kind, SDL_Window* window) {
    if (kind == "vsync") {
        return std::make_unique<quarlen::RendererPresenter>(window);
    }
    return std::make_unique<quarlen::WindowSurfacePresenter>(window);
}

// Fills what the frame changes with a grey that changes every frame, so that nothing can skip it.
void compose(SDL_Surface* frame, const SDL_Rect* area, int index) {
    const auto level = static_cast<Uint8>(index % 64);
    SDL_FillRect(frame, area, SDL_MapRGB(frame->format, level, level, level));
}

void measure(const std::string& kind, bool whole, const SDL_DisplayMode& display) {
    const WindowPtr window(SDL_CreateWindow("Quarlen FPS", SDL_WINDOWPOS_UNDEFINED,
                                            SDL_WINDOWPOS_UNDEFINED, display.w, display.h,
                                            SDL_WINDOW_BORDERLESS));
    if (!window) {
        throw quarlen::sdl_failure("cannot open the window", "");
    }
    const std::unique_ptr<quarlen::Presenter> presenter = make_presenter(kind, window.get());
    SDL_Surface* frame = presenter->frame();
    quarlen::FrameClock clock;
    quarlen::TileGrid changed(frame->w, frame->h, TILE);
    // The FPS counter's corner, as the game-over screen changes it.
    const SDL_Rect counter{frame->w - frame->w / 10, 0, frame->w / 10, frame->h / 30};
    std::vector<double> compose_ms;
    std::vector<double> show_ms;
    for (int index = 0; index < FRAMES; ++index) {
        SDL_PumpEvents();
        const Clock::time_point composing = Clock::now();
        changed.clear();
        if (whole) {
            compose(frame, nullptr, index);
            changed.set_all();
        } else {
            compose(frame, &counter, index);
            changed.mark(counter);
        }
        compose_ms.push_back(ms_since(composing));
        const Clock::time_point showing = Clock::now();
        presenter->show(changed, clock);
        show_ms.push_back(ms_since(showing));
    }
    const FrameStats composed = FrameStats::of(compose_ms);
    const FrameStats shown = FrameStats::of(show_ms);
    std::printf("present %s %s %dx%d compose_ms=%.3f median_ms=%.3f p99_ms=%.3f frames=%d\n",
                kind.c_str(), whole ? "whole" : "counter", frame->w, frame->h, composed.median_ms,
                shown.median_ms, shown.p99_ms, shown.frames);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> kinds{"surface", "vsync"};
    if (argc == 3 && std::strcmp(argv[1], "--present") == 0) {
        kinds.assign(1, argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: quarlen_present_bench [--present vsync|surface]\n");
        return 2;
    }
    // As the stand-alone game: a window surface goes through X11 shared memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quarlen_present_bench: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    int status = EXIT_SUCCESS;
    try {
        SDL_DisplayMode display{};
        if (SDL_GetDesktopDisplayMode(0, &display) != 0) {
            throw quarlen::sdl_failure("cannot read the display size", "");
        }
        for (const std::string& kind : kinds) {
            measure(kind, true, display);
            measure(kind, false, display);
        }
    } catch (const quarlen::GameError& error) {
        std::fprintf(stderr, "quarlen_present_bench: %s\n", error.what());
        status = 1;
    }
    SDL_Quit();
    return status;
}
