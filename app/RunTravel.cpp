#include "app/RunTravel.h"

#include "app/ClosingEvents.h"
#include "flight/TravelGame.h"
#include "platform/DataFolder.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"
#include "platform/OffscreenPresenter.h"
#include "platform/WindowSurfacePresenter.h"
#include "sound/MixerState.h"

#include <memory>
#include <optional>

namespace quarlen {

namespace {
// Closes the fonts the flights opened when the run ends, however it ends, so that a host can shut
// SDL_ttf down right after run_travel returns.
struct FontRelease {
    FontRelease() = default;
    FontRelease(const FontRelease&) = delete;
    FontRelease& operator=(const FontRelease&) = delete;
    ~FontRelease() { release_fonts(); }
};

// Puts the mixer back as the host left it when the run ends, however it ends.
class MixerRestore {
  public:
    MixerRestore() : host_(MixerState::capture()) {}
    MixerRestore(const MixerRestore&) = delete;
    MixerRestore& operator=(const MixerRestore&) = delete;
    ~MixerRestore() { host_.restore(); }

  private:
    MixerState host_;
};

// Window ids are small numbers handed out in increasing order; a process opens a few windows.
constexpr Uint32 MAX_WINDOW_ID = 1024;

// Whether SDL itself presents the window's surface through a renderer of its own (framebuffer
// acceleration), rather than a renderer of the host's drawing the window.
bool renderer_is_sdls_own(SDL_Window* window) {
    return SDL_GetWindowData(window, "_SDL_WindowTextureData") != nullptr;
}

// Whether `screen` is the surface of a window that a renderer of the host's draws. Only a window
// the surface's size is asked for its surface: asking a renderer's window that has none would
// make it one.
bool drawn_by_host_renderer(SDL_Surface* screen) {
    if ((screen->flags & SDL_DONTFREE) == 0) {
        return false;  // an off-screen surface: no window's
    }
    for (Uint32 id = 1; id <= MAX_WINDOW_ID; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window == nullptr || SDL_GetRenderer(window) == nullptr ||
            renderer_is_sdls_own(window)) {
            continue;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(window, &width, &height);
        if (width == screen->w && height == screen->h && SDL_GetWindowSurface(window) == screen) {
            return true;
        }
    }
    return false;
}

// Refuses, before anything is built, a surface the flight could not be shown on.
void check_host_surface(SDL_Surface* screen) {
    if (screen == nullptr) {
        throw GameError(
            "run_travel: the screen surface is null; pass SDL_GetWindowSurface() of "
            "the host's window");
    }
    if (drawn_by_host_renderer(screen)) {
        throw GameError(
            "run_travel: the screen surface belongs to a window that an SDL renderer "
            "draws, where the flight would never show; pass the surface of a window "
            "without a renderer");
    }
}
}  // namespace

Settings travel_settings(const SDL_Surface& screen, const TravelOptions& travel,
                         const Settings& display) {
    return travel.layout_for_surface ? make_settings(screen.w, screen.h) : display;
}

FlightResult run_travel(SDL_Surface* screen, bool mars_on) {
    return run_travel(screen, mars_on, TravelOptions{});
}

FlightResult run_travel(SDL_Surface* screen, bool mars_on, const TravelOptions& travel) {
    check_host_surface(screen);
    const Settings settings = travel_settings(*screen, travel, primary_display_settings());
    const DataFolder data_folder(travel.data_dir);
    // A host passes only its window's surface: the window is the one that owns the surface, found
    // once for the whole run. A surface no window owns is shown nowhere.
    SDL_Window* window = WindowSurfacePresenter::window_of(screen);
    std::unique_ptr<Presenter> presenter;
    if (window != nullptr) {
        presenter = std::make_unique<WindowSurfacePresenter>(window);
    } else {
        presenter = std::make_unique<OffscreenPresenter>(screen);
    }
    FlightOptions options;
    options.presenter = presenter.get();
    return run_travel(screen, mars_on, settings, options);
}

FlightResult run_travel(SDL_Surface* screen, bool mars_on, const Settings& settings,
                        const FlightOptions& options, const FlightBuilt& on_flight_built) {
    // Declared first, so that the fonts are closed and the sounds freed before the mixer is put
    // back.
    const MixerRestore mixer_restore;
    if (options.presenter != nullptr && options.presenter->frame() != screen) {
        throw GameError("cannot run the travel: the screen is not the presenter's frame");
    }
    const FontRelease font_release;
    ClosingEvents closing_events;
    // What one flight loads and derives for this screen is kept for the next, unless the caller
    // lends a store of its own: a restart builds nothing again. Released when the run ends.
    AssetStore assets;
    FlightOptions flight_options = options;
    if (flight_options.assets == nullptr) {
        flight_options.assets = &assets;
    }
    bool show_controls = true;
    while (true) {
        FlightResult result;
        {
            // The flight is dropped before the next one is built, so a restart never holds two
            // flights' images and sounds at once.
            TravelGame flight(screen, settings, mars_on, show_controls, flight_options);
            if (on_flight_built) {
                on_flight_built(flight);
            }
            result = flight.loop();
        }
        if (!result.asks_restart()) {
            closing_events.post_again();
            return result;
        }
        show_controls = false;
    }
}

}  // namespace quarlen
