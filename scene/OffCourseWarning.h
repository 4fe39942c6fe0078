#pragma once

#include "core/Settings.h"
#include "platform/Sdl.h"

#include <optional>

namespace quarlen {

class Canvas;

// The red countdown that urges the player to bring the destination back on screen.
class OffCourseWarning {
  public:
    // The text is laid out for the settings' display.
    explicit OffCourseWarning(const Settings& settings);

    // Whole seconds left to show, TIME_TO_BACK down to 1, while the planet has been off screen
    // since moon_out_time for less than TIME_TO_BACK seconds; absent otherwise. Wall-clock
    // seconds.
    static std::optional<int> countdown(std::optional<double> moon_out_time, double now);
    // Draws "TORNA IN TRAIETTORIA... <countdown>" above the screen centre, over a black shadow.
    void draw(Canvas& screen, int countdown);

  private:
    Settings settings_;
    // The texts change once a second: they are rendered again only when the number changes.
    std::optional<int> rendered_countdown_;
    SurfacePtr shadow_;
    SurfacePtr warning_;
};

}  // namespace quarlen
