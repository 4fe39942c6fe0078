/*
 * Builds the error but leaves throwing to the caller; SDL's error text is read here, so call it
 * right after the failure.
 */
#include "platform/GameError.h"

#include <SDL.h>

namespace quarlen {

GameError sdl_failure(const std::string& what, const std::string& path) {
    std::string message = what;
    if (!path.empty()) {
        message += " '" + path + "'";
    }
    const char* detail = SDL_GetError();
    if (detail != nullptr && *detail != '\0') {
        message += ": ";
        message += detail;
    }
    return GameError(message);
}

}  // namespace quarlen
