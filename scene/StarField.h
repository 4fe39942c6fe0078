#pragma once

#include "scene/Star.h"

#include <vector>

namespace quarlen {

struct Settings;

// The layer of near stars: STAR_COUNT stars that are reused by respawning, never replaced.
class StarField {
  public:
    StarField(int width, int height, const Settings& settings);

    // Updates every star with the same arguments, in order.
    void update(double speed, double camera_x, double camera_y, double camera_dx, double camera_dy,
                double turn_factor);
    // Draws the visible stars, in order.
    void draw(Canvas& screen) const;

    std::vector<Star> stars;
};

}  // namespace quarlen
