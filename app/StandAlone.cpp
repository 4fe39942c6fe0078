#include "app/StandAlone.h"

#include "app/DataFolderSearch.h"
#include "app/DisplayCheck.h"
#include "app/FatalErrorReport.h"
#include "app/ParentConsole.h"
#include "app/PresenterChoice.h"
#include "app/RunTravel.h"
#include "core/Settings.h"
#include "hud/BackgroundPicture.h"
#include "platform/AssetStore.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"
#include "platform/Sdl.h"
#include "platform/WorkQueue.h"
#include "quarlen/flight_audio.h"

#include <future>
#include <iostream>
#include <optional>
#include <utility>

namespace quarlen {

namespace {
constexpr const char* WINDOW_CAPTION = "Quarlen FPS";

struct WindowDeleter {
    void operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Everything the platform layer started, shut down in reverse order however the run ends.
class PlatformSession {
  public:
    PlatformSession() {
        // Present through X11 shared memory rather than software OpenGL: far cheaper per frame.
        // A window surface without a renderer has no vertical sync to ask for, so frames are
        // paced by the frame clock's 60 Hz deadline alone.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // With no display SDL would run the game on its invisible "offscreen" driver.
        if (const auto missing = DisplayCheck::missing_display_here()) {
            throw GameError("cannot open the display: " + *missing);
        }
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            throw sdl_failure("cannot start SDL", "");
        }
        sdl_started_ = true;
        // Started one by one, so that a failure says which device is missing.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw sdl_failure("cannot open the display", "");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            throw sdl_failure("cannot open the audio output", "");
        }
        if (TTF_Init() != 0) {
            throw sdl_failure("cannot start SDL_ttf", "");
        }
        ttf_started_ = true;
    }
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;
    ~PlatformSession() {
        release_fonts();
        if (audio_open_) {
            close_flight_audio();
        }
        if (ttf_started_) {
            TTF_Quit();
        }
        if (sdl_started_) {
            SDL_Quit();
        }
    }

    void open_audio() {
        open_flight_audio();
        audio_open_ = true;
    }

  private:
    bool sdl_started_ = false;
    bool ttf_started_ = false;
    bool audio_open_ = false;
};

WindowPtr open_window(const Settings& display) {
    SDL_Window* window = SDL_CreateWindow(
        WINDOW_CAPTION, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, display.SCREEN_WIDTH,
        display.SCREEN_HEIGHT, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        throw sdl_failure("cannot open the window", "");
    }
    SDL_SetWindowTitle(window, WINDOW_CAPTION);
    return WindowPtr(window);
}

// The store the run's flights share, with what began before it taken in: the start screen's
// background file, decoded while SDL started.
void adopt_early_work(AssetStore& assets, std::future<SurfacePtr> background) {
    assets.adopt(BackgroundPicture::IMAGE_KEY, std::move(background));
}

// window: where the window goes, so that an error's message box can stand over it.
FlightResult play(PlatformSession& session, WindowPtr& window, std::future<SurfacePtr> background) {
    // The settings are read from the display before any window exists.
    const Settings settings = primary_display_settings();
    session.open_audio();
    SDL_ShowCursor(SDL_DISABLE);
    const std::optional<PresentMode> forced = forced_present_mode();
    window = open_window(settings);
    // Shown once the presenter is chosen: trying a renderer may make the window anew.
    const std::unique_ptr<Presenter> presenter = choose_presenter(window.get(), forced);
    SDL_ShowWindow(window.get());
    AssetStore assets;
    adopt_early_work(assets, std::move(background));
    FlightOptions options;
    options.assets = &assets;
    options.presenter = presenter.get();
    const bool mars_on = false;
    return run_travel(presenter->frame(), mars_on, settings, options);
}
}  // namespace

int run_stand_alone() {
    const FatalErrorReport report(reach_parent_console());
    DataFolderSearch::enter_for_running_program();
    // Outside the try, so that the window (closed first) still stands under an error's dialog.
    std::optional<PlatformSession> session;
    WindowPtr window;
    try {
        // The first frame waits for this picture most: its file is decoded while SDL starts, on
        // a thread that ends with the run.
        WorkQueue early_work;
        std::future<SurfacePtr> background = BackgroundPicture::decode_early(early_work);
        session.emplace();
        const FlightResult result = play(*session, window, std::move(background));
        std::cout << result.to_string() << std::endl;
        return 0;
    } catch (const std::exception& error) {
        report.tell(std::string("quarlen-fps: ") + error.what(), window.get());
        return 1;
    }
}

}  // namespace quarlen
