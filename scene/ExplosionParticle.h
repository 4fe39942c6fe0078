#pragma once

#include "platform/DotPainter.h"
#include "platform/Sdl.h"

namespace quarlen {

// One piece of debris of an exploded asteroid: flies outward, slows by drag and vanishes.
class ExplosionParticle {
  public:
    // (x, y) is the asteroid's screen centre; factor, 0 to 1, grows with the asteroid's
    // nearness and makes the debris faster, larger, longer-lived and more spread out.
    ExplosionParticle(double x, double y, double factor);

    // One frame: moves, slows by drag, ages by one frame.
    void update();
    // A dot while life is left.
    void draw(Canvas& screen) const;
    // The same dot through a painter of the screen, for drawing many.
    void draw(const DotPainter& painter) const {
        if (life > 0) {
            painter.paint(color, static_cast<int>(x), static_cast<int>(y), radius);
        }
    }

    // Position, screen pixels.
    double x = 0;
    double y = 0;
    // Velocity, pixels per frame.
    double vx = 0;
    double vy = 0;
    // Pixels, 1 to 4.
    int radius = 1;
    // Frames left, 15 to 45 when built.
    int life = 0;
    SDL_Color color{255, 255, 255, 255};
};

}  // namespace quarlen
