/*
 * Moves one piece of debris in a straight line on the screen and draws it as a dot until its life
 * runs out. The constructor draws all random values once; afterwards update() only moves, slows
 * and ages the piece.
 */
#include "scene/ExplosionParticle.h"

#include "platform/Draw.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quarlen {

namespace {
// Velocity kept per frame.
constexpr double DRAG = 0.97;
// Greys, browns and glowing tones of rock debris.
const std::vector<SDL_Color> DEBRIS_COLORS = {
    {55, 55, 60, 255},    {70, 70, 75, 255},    {85, 80, 75, 255},    {95, 90, 85, 255},
    {110, 105, 100, 255}, {120, 115, 110, 255}, {95, 80, 65, 255},    {110, 90, 70, 255},
    {180, 120, 40, 255},  {220, 160, 50, 255},  {255, 220, 120, 255},
};
}  // namespace

ExplosionParticle::ExplosionParticle(double x, double y, double factor) {
    const double angle = Random::uniform(0, 2 * std::numbers::pi);
    const double speed = Random::uniform(0.5, 2 + factor * 8);
    this->x = x + Random::uniform(-3, 3) * factor;
    this->y = y + Random::uniform(-3, 3) * factor;
    vx = std::cos(angle) * speed;
    vy = std::sin(angle) * speed;
    // The cube keeps distant debris small: factor 0.5 gives 1.375, cut to 1, and only factor 1
    // reaches 4.
    radius = std::max(1, static_cast<int>(1 + factor * factor * factor * 3));
    life = Random::randint(15, 15 + static_cast<int>(factor * 30));
    color = Random::choice(DEBRIS_COLORS);
}

void ExplosionParticle::update() {
    x += vx;
    y += vy;
    // Drag applies after the move, so the first step has full speed. The total path stays below
    // about 33 times the starting speed, since 1 / (1 - 0.97) is 33.3.
    vx *= DRAG;
    vy *= DRAG;
    life -= 1;
}

void ExplosionParticle::draw(Canvas& screen) const {
    if (life <= 0) {
        return;
    }
    fill_circle(screen, color, static_cast<int>(x), static_cast<int>(y), radius);
}

}  // namespace quarlen
