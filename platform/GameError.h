#pragma once

#include <stdexcept>
#include <string>

namespace quarlen {

// A fatal failure of an asset, the audio output or the window. The entry points turn it into one
// line on standard error and a non-zero exit status.
class GameError : public std::runtime_error {
  public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

// Builds the message "<what> '<path>': <SDL's error text>".
GameError sdl_failure(const std::string& what, const std::string& path);

}  // namespace quarlen
