#pragma once

#include "quarlen/game_error.h"

#include <string>

namespace quarlen {

// Builds the message "<what> '<path>': <SDL's error text>".
GameError sdl_failure(const std::string& what, const std::string& path);

}  // namespace quarlen
