#pragma once

#include "scene/Asteroid.h"

#include <vector>

namespace quarlen {

// Slows the gamepad aim near asteroids so that the crosshair settles on them.
class AimAssist {
  public:
    // Aim friction for the aim point (mx, my), in pixels: 1.0 without a visible asteroid strictly
    // inside radius (the Settings' AIM_ASSIST_RADIUS, pixels), else AIM_FRICTION_MIN on the
    // nearest centre, rising linearly to 1.0 at the radius.
    static double friction(const std::vector<Asteroid>& asteroids, int mx, int my, int radius);
};

}  // namespace quarlen
