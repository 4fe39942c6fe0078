#pragma once

#include "scene/Star.h"

#include <vector>

namespace quarlen {

struct Settings;

// The layer of near stars: STAR_COUNT stars that are reused by respawning, never replaced.
class StarField {
  public:
    StarField(int width, int height, const Settings& settings);

    // Updates every star with the same step, in order.
    void update(const ViewStep& step);
    // Draws the visible stars, in order.
    void draw(Canvas& screen) const;

    std::vector<Star> stars;
};

}  // namespace quarlen
