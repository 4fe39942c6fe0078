/*
 * Turns the distance from the aim point to the nearest visible asteroid centre into a factor for
 * the aim.
 */
#include "hud/AimAssist.h"

#include "core/Settings.h"

#include <cmath>

namespace quarlen {

double AimAssist::friction(const std::vector<Asteroid>& asteroids, int mx, int my,
                           int assist_radius) {
    const double radius = assist_radius;
    if (radius <= 0) {
        return 1.0;
    }
    // Starting at the squared radius lets one strict comparison serve as both range test and
    // nearest search, with no root per asteroid.
    double best = radius * radius;
    bool found = false;
    for (const Asteroid& asteroid : asteroids) {
        if (!asteroid.visible) {
            continue;
        }
        const double dx = asteroid.sx - mx;
        const double dy = asteroid.sy - my;
        const double distance_squared = dx * dx + dy * dy;
        if (distance_squared < best) {
            best = distance_squared;
            found = true;
        }
    }
    if (!found) {
        return 1.0;
    }
    // Here best is below the squared radius, so t stays under 1; at half the radius the result
    // lies midway between AIM_FRICTION_MIN and 1.
    const double t = std::sqrt(best) / radius;
    return AIM_FRICTION_MIN + t * (1.0 - AIM_FRICTION_MIN);
}

}  // namespace quarlen
