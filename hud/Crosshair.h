#pragma once

#include <SDL.h>

namespace quarlen {

class Canvas;
struct Settings;

// The free crosshair: three short strokes around the aim point, none reaching it.
class Crosshair {
  public:
    // Sized at the settings' UI_SCALE.
    explicit Crosshair(const Settings& settings);

    // Draws the crosshair around the aim point (mx, my), in screen pixels.
    void draw(Canvas& screen, int mx, int my) const;

    // Stroke length, gap from the aim point per axis, and stroke and glow widths, in pixels.
    int stroke_length() const;
    int gap() const;
    int stroke_width() const;
    int glow_width() const;

  private:
    double ui_scale_;
};

}  // namespace quarlen
