#pragma once

#include "scene/Asteroid.h"

#include <optional>
#include <vector>

namespace quarlen {

struct Settings;

// The ASTEROID_COUNT asteroids of a flight. They are never added or removed, only placed anew.
class AsteroidField {
  public:
    AsteroidField(int width, int height, const Settings& settings);

    // Updates every asteroid with the same arguments, in order.
    void update(const ViewStep& step, bool arrival_sequence = false,
                double planet_distance = 999999);
    // Orders the asteroids far to near (equal depths keep their order) and draws the visible
    // ones, so nearer rocks cover farther ones. The order stays until the next draw, so a hit
    // test can walk the asteroids backwards, nearest first.
    void draw(Canvas& screen);
    // The largest Asteroid::opaque_disc() of the asteroids draw() would draw now: a part of the
    // screen whose earlier drawing never shows.
    std::optional<FrameDisc> widest_opaque_disc(SDL_Surface* screen) const;

    std::vector<Asteroid> asteroids;
};

}  // namespace quarlen
