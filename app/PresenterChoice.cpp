#include "app/PresenterChoice.h"

#include "platform/GameError.h"
#include "platform/RendererPresenter.h"
#include "platform/WindowSurfacePresenter.h"

#if defined(__linux__)
#include <SDL_syswm.h>
#endif

namespace quarlen {

namespace {
constexpr const char* PRESENT_VARIABLE = "QUARLEN_PRESENT";

#if defined(__linux__) && defined(SDL_VIDEO_DRIVER_X11)
// Asks the X server of the window whether it offers an extension, through the Xlib that SDL has
// already loaded, so that the game links no X library of its own.
bool x11_server_offers(const SDL_SysWMinfo& info, const char* extension) {
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (xlib == nullptr) {
        return true;  // cannot tell: let the renderer be tried
    }
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    int opcode = 0;
    int event = 0;
    int error = 0;
    const bool offered =
        query == nullptr || query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
    SDL_UnloadObject(xlib);
    return offered;
}
#endif
}  // namespace

bool may_render_in_hardware(SDL_Window* window) {
#if defined(__linux__) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return x11_server_offers(info, "DRI3") || x11_server_offers(info, "DRI2");
    }
#else
    (void)window;
#endif
    return true;
}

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
    if (!may_render_in_hardware(window)) {
        // Making a renderer only to find it drawn by the processor costs a whole OpenGL start.
        return std::make_unique<WindowSurfacePresenter>(window);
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
