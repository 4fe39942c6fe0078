/*
 * Judges from three environment values whether a display is named, and gives back either the
 * reason it is not or nothing.
 */
#include "app/DisplayCheck.h"

#include <SDL.h>

namespace quarlen {

namespace {
// An empty variable counts as unset, so DISPLAY="" on its own still yields the reason.
bool is_set(const char* value) {
    return value != nullptr && *value != '\0';
}
}  // namespace

std::optional<std::string> DisplayCheck::missing_display(const char* video_driver,
                                                         const char* x11_display,
                                                         const char* wayland_display) {
    // One value is enough; whether that driver or display really works shows only when SDL starts
    // its video.
    if (is_set(video_driver) || is_set(x11_display) || is_set(wayland_display)) {
        return std::nullopt;
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::optional<std::string> DisplayCheck::missing_display_here() {
#if defined(_WIN32) || defined(__APPLE__)
    return std::nullopt;
#else
    return missing_display(SDL_getenv("SDL_VIDEODRIVER"), SDL_getenv("DISPLAY"),
                           SDL_getenv("WAYLAND_DISPLAY"));
#endif
}

}  // namespace quarlen
