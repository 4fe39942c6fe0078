#include "app/PresenterChoice.h"

#include "platform/GameError.h"
#include "platform/RendererPresenter.h"
#include "platform/WindowSurfacePresenter.h"

namespace quarlen {

namespace {
constexpr const char* PRESENT_VARIABLE = "QUARLEN_PRESENT";
}  // namespace

std::optional<PresentMode> forced_present_mode() {
    const char* value = SDL_getenv(PRESENT_VARIABLE);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    const std::string mode = value;
    if (mode == "vsync") {
        return PresentMode::vsync;
    }
    if (mode == "surface") {
        return PresentMode::surface;
    }
    throw GameError(std::string(PRESENT_VARIABLE) + " must be vsync or surface, not '" + mode +
                    "'");
}

std::unique_ptr<Presenter> choose_presenter(SDL_Window* window, std::optional<PresentMode> forced) {
    if (forced == PresentMode::surface) {
        return std::make_unique<WindowSurfacePresenter>(window);
    }
    if (forced == PresentMode::vsync) {
        return std::make_unique<RendererPresenter>(window);
    }
    try {
        // Weighed before the frame and its texture are made: a renderer turned down costs only
        // its making.
        RendererPresenter::RendererPtr renderer = RendererPresenter::make_renderer(window);
        const std::string description = RendererPresenter::describe(renderer.get());
        if (!RendererPresenter::rasterises_in_software(renderer.get(), description)) {
            return std::make_unique<RendererPresenter>(window, std::move(renderer));
        }
    } catch (const GameError&) {
        // No renderer at all: the window's surface needs none.
    }
    return std::make_unique<WindowSurfacePresenter>(window);
}

}  // namespace quarlen
