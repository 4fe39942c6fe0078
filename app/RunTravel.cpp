#include "app/RunTravel.h"

#include "flight/TravelGame.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"
#include "platform/OffscreenPresenter.h"
#include "platform/WindowSurfacePresenter.h"

#include <memory>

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
}  // namespace

FlightResult run_travel(SDL_Surface* screen, bool mars_on) {
    // A host passes only its window's surface: the settings follow the display, and the window is
    // the one that owns the surface, both found once for the whole run. A surface no window owns
    // is shown nowhere.
    SDL_Window* window = WindowSurfacePresenter::window_of(screen);
    std::unique_ptr<Presenter> presenter;
    if (window != nullptr) {
        presenter = std::make_unique<WindowSurfacePresenter>(window);
    } else {
        presenter = std::make_unique<OffscreenPresenter>(screen);
    }
    FlightOptions options;
    options.presenter = presenter.get();
    return run_travel(screen, mars_on, primary_display_settings(), options);
}

FlightResult run_travel(SDL_Surface* screen, bool mars_on, const Settings& settings,
                        const FlightOptions& options, const FlightBuilt& on_flight_built) {
    if (options.presenter != nullptr && options.presenter->frame() != screen) {
        throw GameError("cannot run the travel: the screen is not the presenter's frame");
    }
    const FontRelease font_release;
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
            return result;
        }
        show_controls = false;
    }
}

}  // namespace quarlen
