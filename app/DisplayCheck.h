#pragma once

#include <optional>
#include <string>

namespace quarlen {

// Whether the game has a display to open before SDL starts its video. On X11 and Wayland systems
// SDL falls back, with neither display named, to its "offscreen" driver: the game would run with
// no window anyone sees until it is killed. Tests name SDL's dummy driver and keep running.
class DisplayCheck {
  public:
    // Why no display can be opened, given the values of SDL_VIDEODRIVER, DISPLAY and
    // WAYLAND_DISPLAY (null when unset); absent when one can be, or SDL is told which driver to
    // use.
    static std::optional<std::string> missing_display(const char* video_driver,
                                                      const char* x11_display,
                                                      const char* wayland_display);

    // The same for this process's environment; always absent on Windows and macOS, which have
    // their own display.
    static std::optional<std::string> missing_display_here();
};

}  // namespace quarlen
