#include "scene/Star.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Random.h"
#include "scene/Projection.h"

#include <algorithm>

namespace quarlen {

namespace {
// Half the side of the square, in world units, in which stars are placed around the camera.
constexpr double AREA = 4000;
// Nearest depth a star may reach before it is placed anew, world units.
constexpr double RESPAWN_DEPTH = 1;
}  // namespace

Star::Star(int width, int height, const Settings& settings)
    : width(width), height(height), fov_(settings.FOV) {
    reset();
    visible = false;
    sx = 0;
    sy = 0;
    px = 0;
    py = 0;
    color = WHITE;
    line_width = 1;
}

void Star::reset(double camera_x, double camera_y) {
    x = camera_x + Random::uniform(-AREA, AREA);
    y = camera_y + Random::uniform(-AREA, AREA);
    // The screen width in pixels doubles as the far end of the depth range.
    z = Random::uniform(50, width);
}

void Star::update(const ViewStep& step) {
    z -= step.speed;
    Projection::drift(x, y, z, step.view_dx, step.view_dy, step.turn_factor);
    if (z <= RESPAWN_DEPTH) {
        reset(step.camera_x, step.camera_y);
    }
    sx = Projection::to_screen(x, step.camera_x, width, z, fov_);
    sy = Projection::to_screen(y, step.camera_y, height, z, fov_);
    visible = is_visible(sx, sy, width, height);
    if (!visible) {
        return;
    }
    // The tail shows the approach alone, so steering never stretches the streak.
    const double previous_z = z + step.speed;
    px = Projection::to_screen(x, step.camera_x, width, previous_z, fov_);
    py = Projection::to_screen(y, step.camera_y, height, previous_z, fov_);
    const auto grey = static_cast<Uint8>(brightness_at(z));
    color = rgb(grey, grey, grey);
    line_width = line_width_at(z);
}

void Star::draw(Canvas& screen) const {
    if (!visible) {
        return;
    }
    draw_line(screen, color, static_cast<int>(px), static_cast<int>(py), static_cast<int>(sx),
              static_cast<int>(sy), line_width);
}

bool Star::is_visible(double sx, double sy, int width, int height) {
    return sx >= 0 && sx < width && sy >= 0 && sy < height;
}

int Star::brightness_at(double z) {
    return std::max(120, std::min(255, static_cast<int>(255 - z * 0.15)));
}

int Star::line_width_at(double z) {
    if (z < 60) {
        return 3;
    }
    return z < 120 ? 2 : 1;
}

}  // namespace quarlen
