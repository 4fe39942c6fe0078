#pragma once

#include "scene/Star.h"

#include <vector>

namespace quarlen {

// The layer of near stars: STAR_COUNT stars that are reused by respawning, never replaced.
class StarField {
  public:
    StarField(int width, int height);

    // Updates every star with the same step, in order.
    void update(const ViewStep& step);
    // Draws the visible stars, in order.
    void draw(SDL_Surface* screen) const;

    std::vector<Star> stars;
};

}  // namespace quarlen
