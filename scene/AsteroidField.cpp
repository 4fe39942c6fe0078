/*
 * Keeps a fixed-size set of asteroids, moves them each frame, paints them from far to near and
 * finds the largest disc that one of them is sure to cover.
 */
#include "scene/AsteroidField.h"

#include "core/Settings.h"

#include <algorithm>

namespace quarlen {

AsteroidField::AsteroidField(int width, int height, const Settings& settings) {
    asteroids.reserve(ASTEROID_COUNT);
    for (int i = 0; i < ASTEROID_COUNT; ++i) {
        asteroids.emplace_back(width, height, settings);
    }
}

void AsteroidField::update(const ViewStep& step, bool arrival_sequence, double planet_distance) {
    for (Asteroid& asteroid : asteroids) {
        asteroid.update(step, arrival_sequence, planet_distance);
    }
}

void AsteroidField::draw(Canvas& screen) {
    // Farthest first, so nearer rocks paint over farther ones. This reorders the vector itself, so
    // an index may mean another rock afterwards.
    std::stable_sort(asteroids.begin(), asteroids.end(),
                     [](const Asteroid& a, const Asteroid& b) { return a.z > b.z; });
    for (Asteroid& asteroid : asteroids) {
        if (asteroid.visible) {
            asteroid.draw(screen);
        }
    }
}

std::optional<FrameDisc> AsteroidField::widest_opaque_disc(SDL_Surface* screen) const {
    std::optional<FrameDisc> widest;
    for (const Asteroid& asteroid : asteroids) {
        const std::optional<FrameDisc> disc = asteroid.opaque_disc(screen);
        // On equal radii the earlier rock wins: 40, 60, 60 yields the second.
        if (disc && (!widest || disc->radius > widest->radius)) {
            widest = disc;
        }
    }
    return widest;
}

}  // namespace quarlen
