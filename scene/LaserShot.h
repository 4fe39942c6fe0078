#pragma once

#include "platform/Sdl.h"

namespace quarlen {

class Canvas;
struct Settings;

// A laser bolt flying from a gun toward the point 20 pixels below the aim point, 45 pixels per
// frame, shrinking as if moving away. Lives in screen pixels only.
class LaserShot {
  public:
    // Speed of a bolt, pixels per frame.
    static constexpr double SPEED = 45;

    // A bolt whose path has length zero (aim point exactly 20 pixels above the gun) has no
    // velocity and lives one frame: a flash at the muzzle. The bolt is drawn at the settings'
    // UI_SCALE.
    LaserShot(SDL_Point start, SDL_Point target, const Settings& settings);

    // One frame: moves the head and ages the bolt by one frame.
    void update();
    // Draws the trail and the glowing head.
    void draw(Canvas& screen) const;

    // Head of the bolt, screen pixels.
    double x = 0;
    double y = 0;
    // Velocity, pixels per frame.
    double vx = 0;
    double vy = 0;
    // Frames left; a fraction in general.
    double life = 0;
    // life when built, frames; always above 0.
    double max_life = 0;

  private:
    double ui_scale_;
};

}  // namespace quarlen
