#pragma once

#include <SDL.h>

namespace quarlen {

class Canvas;

// The free crosshair: three short strokes around the aim point, none reaching it.
class Crosshair {
  public:
    // Draws the crosshair around the aim point (mx, my), in screen pixels.
    static void draw(Canvas& screen, int mx, int my);

    // Stroke length, gap from the aim point per axis, and stroke and glow widths, in pixels.
    static int stroke_length();
    static int gap();
    static int stroke_width();
    static int glow_width();
};

}  // namespace quarlen
