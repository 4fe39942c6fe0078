/*
 * Carries a bolt in a straight line toward its aim point and draws it shrinking on the way. The
 * constructor derives velocity and life from the path length, update() advances both, and draw()
 * turns the used share of life into sizes. Nothing here stops the bolt once life reaches 0, so the
 * caller decides when to drop it.
 */
#include "scene/LaserShot.h"

#include "core/Settings.h"
#include "platform/Draw.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {
// Bolts aim this far below the aim point, pixels, so that they converge just under the crosshair.
constexpr int AIM_DROP = 20;
constexpr SDL_Color GLOW_COLOR{80, 170, 255, 255};
constexpr SDL_Color CORE_COLOR{170, 220, 255, 255};
constexpr SDL_Color WHITE_COLOR{245, 250, 255, 255};

// max(minimum, int(n * ui_scale)).
int scaled_at_least(int minimum, double n, double ui_scale) {
    return std::max(minimum, scaled(n, ui_scale));
}
}  // namespace

LaserShot::LaserShot(SDL_Point start, SDL_Point target, const Settings& settings)
    : x(start.x), y(start.y), ui_scale_(settings.UI_SCALE) {
    const double dx = target.x - start.x;
    const double dy = target.y + AIM_DROP - start.y;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // Without this exit the division below would be by zero, and max_life would be 0 when draw()
    // divides by it.
    if (dist == 0) {
        life = 1;
        max_life = 1;
        return;
    }
    vx = dx / dist * SPEED;
    vy = dy / dist * SPEED;
    // A path of 100 pixels gives 2.22 frames, so the third update carries the head past the aim
    // point.
    life = dist / SPEED;
    max_life = life;
}

void LaserShot::update() {
    x += vx;
    y += vy;
    life -= 1;
}

void LaserShot::draw(Canvas& screen) const {
    // 0 just out of the gun, 1 at the aim point, a little above 1 on an overshooting last step.
    const double progress = 1 - life / max_life;
    // The minimum also covers very short paths: 10 pixels give a life of 0.22, so after one update
    // progress is 4.5 and the size of -13 becomes 1.
    const int glow_radius = scaled_at_least(1, 5 - progress * 4, ui_scale_);
    const int core_radius = scaled_at_least(1, 3 - progress * 2, ui_scale_);
    const int white_radius = scaled_at_least(1, 1, ui_scale_);
    const int trail = scaled_at_least(6, 24 - progress * 18, ui_scale_);
    const int trail_width = scaled_at_least(1, 3 - progress * 2, ui_scale_);

    const double speed = std::hypot(vx, vy);
    // A bolt without velocity gets no direction, so its tail falls on its head.
    const double ux = speed > 0 ? vx / speed : 0;
    const double uy = speed > 0 ? vy / speed : 0;
    const double tail_x = x - ux * trail;
    const double tail_y = y - uy * trail;

    // The wider glow goes first so that the core line stays visible on top of it.
    draw_line(screen, GLOW_COLOR, tail_x, tail_y, x, y, trail_width + scaled(3, ui_scale_));
    draw_line(screen, CORE_COLOR, tail_x, tail_y, x, y, trail_width);
    const int head_x = static_cast<int>(x);
    const int head_y = static_cast<int>(y);
    fill_circle(screen, GLOW_COLOR, head_x, head_y, glow_radius);
    fill_circle(screen, CORE_COLOR, head_x, head_y, core_radius);
    fill_circle(screen, WHITE_COLOR, head_x, head_y, white_radius);
}

}  // namespace quarlen
