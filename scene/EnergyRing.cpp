/*
 * Brings one pickup ring toward the viewer, draws it and tests whether it is collected. Each
 * update advances the phases and the spin, lowers z, and then derives screen position, visibility,
 * size and radius from the new depth. Drawing and the pickup test only read those results, so both
 * describe the last update. A ring that comes too near is placed far ahead again instead of being
 * projected.
 */
#include "scene/EnergyRing.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "scene/Projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarlen {

namespace {
constexpr const char* IMAGE_PATH = "images/energy.png";
// Half the side of the square, in world units, in which the ring is placed.
constexpr double AREA = 2500;
constexpr double VISIBLE_MARGIN = 150;
// Smallest drawn ring, pixels.
constexpr int MIN_SIZE = 24;
// Depths between which the ring can be picked up, world units.
constexpr double PICKUP_NEAR = 8;
constexpr double PICKUP_FAR = 25;
constexpr double TWO_PI = 2 * std::numbers::pi;
}  // namespace

EnergyRing::EnergyRing(int width, int height, const Settings& settings)
    : width(width),
      height(height),
      radius(0),
      pulse_time(Random::uniform(0, TWO_PI)),
      fov_(settings.FOV) {
    if (!IMAGE_CACHE) {
        IMAGE_CACHE = load_image(IMAGE_PATH);
    }
    image = IMAGE_CACHE.get();
    sx = 0;
    sy = 0;
    size = 1;
    visible = false;
    rotation = 0;
    rotation_speed = Random::uniform(-40, 40);
    time = Random::uniform(0, TWO_PI);
    reset();
}

void EnergyRing::reset() {
    x = Random::uniform(-AREA, AREA);
    y = Random::uniform(-AREA, AREA);
    z = Random::uniform(700, 1200);
    rotation = Random::uniform(0, 360);
}

void EnergyRing::update(const ViewStep& step) {
    time += 0.05;
    pulse_time += 0.1;
    // fmod keeps the sign of its first argument, so a negative spin can leave a negative
    // remainder: 10 - 40 gives -30, which becomes 330.
    rotation = std::fmod(rotation + rotation_speed, 360.0);
    if (rotation < 0) {
        rotation += 360.0;
    }
    if (rotation >= 360.0) {
        // A tiny negative remainder plus 360 can round up to 360 itself.
        rotation = 0;
    }
    z -= step.speed / 30;
    // Returning here keeps the previous frame's projected values until the next update.
    // check_collision() is false meanwhile, because the new z of at least 700 lies beyond
    // PICKUP_FAR.
    if (z <= RESPAWN_DEPTH) {
        reset();
        return;
    }
    Projection::drift(x, y, z, step.view_dx, step.view_dy, step.turn_factor);
    sx = Projection::to_screen(x, step.camera_x, width, z, fov_);
    sy = Projection::to_screen(y, step.camera_y, height, z, fov_);
    visible = is_visible(sx, sy, width, height);
    const double pulse = 1.0 + 0.08 * std::sin(pulse_time);
    // At pulse 1, a depth of 25 gives 240 pixels, while 1200 gives 5, raised to MIN_SIZE; the
    // floor takes over beyond a depth of about 250.
    size = std::max(MIN_SIZE, static_cast<int>(6000 / z * pulse));
    radius = size * 0.5;
}

void EnergyRing::draw(Canvas& screen) const {
    if (!visible) {
        return;
    }
    const double scale = static_cast<double>(size) / static_cast<double>(image->w);
    SurfacePtr sprite = rotozoom(image, rotation, scale);
    const int left = static_cast<int>(sx) - sprite->w / 2;
    const int top = static_cast<int>(sy) - sprite->h / 2;
    blit_alpha(sprite.get(), screen, left, top, alpha());
}

int EnergyRing::alpha() const {
    // Brightness is 1 at depth 900. At 1200 it is 0.25, so the flicker of 110 to 230 shrinks below
    // 58 and is raised to 80; at 100 it is 3 and the result stays at 255.
    const double brightness = 1.0 + (900 - z) / 400.0;
    const int flicker = static_cast<int>((170 + 60 * std::sin(time * 2.0)) * brightness);
    return std::max(80, std::min(flicker, 255));
}

bool EnergyRing::check_collision(int center_x, int center_y) const {
    if (!visible || z < PICKUP_NEAR || z > PICKUP_FAR) {
        return false;
    }
    // Half as much again as the drawn radius: a ring 240 pixels wide is collected within 180
    // pixels of the point.
    const double collision_radius = radius * 1.5;
    const double dx = sx - center_x;
    const double dy = sy - center_y;
    return dx * dx + dy * dy <= collision_radius * collision_radius;
}

bool EnergyRing::is_visible(double sx, double sy, int width, int height) {
    return sx > -VISIBLE_MARGIN && sx < width + VISIBLE_MARGIN && sy > -VISIBLE_MARGIN &&
           sy < height + VISIBLE_MARGIN;
}

}  // namespace quarlen
