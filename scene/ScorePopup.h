#pragma once

#include "platform/Sdl.h"

namespace quarlen {

class Canvas;
struct Settings;

// The score of a hit as a text that rises from the asteroid and fades out over 45 frames.
class ScorePopup {
  public:
    // The text is drawn at the settings' UI_SCALE.
    ScorePopup(double x, double y, long long points, const Settings& settings);

    // One frame: rises 1.2 pixels, ages by one frame, fades.
    void update();
    // Draws "+<points>" centred on (x, y) with the current alpha.
    void draw(Canvas& surface) const;

    // Centre of the text, screen pixels.
    double x = 0;
    double y = 0;
    long long points = 0;
    // Frames left.
    int life = 45;
    // Opacity, 0 and up; drawn limited to 255.
    int alpha = 255;

  private:
    // Font size of the text, pixels.
    int text_size_;
    // The text never changes, so it is rendered once, on first drawing.
    mutable SurfacePtr text_image_;
};

}  // namespace quarlen
