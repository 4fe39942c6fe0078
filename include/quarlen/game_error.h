#pragma once

#include <stdexcept>
#include <string>

namespace quarlen {

// A failure that stops a travel: an asset that cannot be loaded, the audio output, the window, or
// a surface the flight cannot be shown on. The message says what failed, which file, and SDL's
// own text.
class GameError : public std::runtime_error {
  public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quarlen
