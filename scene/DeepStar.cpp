#include "scene/DeepStar.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Random.h"
#include "scene/Projection.h"

#include <vector>

namespace quarlen {

namespace {
// Half the side of the square, in world units, in which deep stars are placed.
constexpr double AREA = 80000;
// Pixels beyond an edge at which a star is moved to the opposite side.
constexpr double WRAP_MARGIN = 100;
constexpr double VISIBLE_MARGIN = 5;
// Dot radii to choose from: mostly small, one in six larger.
const std::vector<int> SIZES = {1, 1, 1, 1, 1, 2};
}  // namespace

DeepStar::DeepStar(int width, int height, const Settings& settings)
    : width(width), height(height), fov_(settings.FOV) {
    reset();
    visible = false;
    sx = 0;
    sy = 0;
    size = Random::choice(SIZES);
    const auto grey = static_cast<Uint8>(Random::randint(140, 255));
    color = rgb(grey, grey, grey);
}

void DeepStar::reset(double camera_x, double camera_y) {
    x = camera_x + Random::uniform(-AREA, AREA);
    y = camera_y + Random::uniform(-AREA, AREA);
    z = Random::uniform(10000, 30000);
}

void DeepStar::update(const ViewStep& step) {
    Projection::drift(x, y, z, step.view_dx, step.view_dy, step.turn_factor);
    sx = Projection::to_screen(x, step.camera_x, width, z, fov_);
    sy = Projection::to_screen(y, step.camera_y, height, z, fov_);
    visible = is_visible(sx, sy, width, height);
    wrap_around();
}

void DeepStar::wrap_around() {
    // Each shift is one screen size plus the margin on screen; the star shows at its new place
    // from the next update on.
    const double fov = fov_;
    const double shift_x = width * z / fov + WRAP_MARGIN * z / fov;
    const double shift_y = height * z / fov + WRAP_MARGIN * z / fov;
    if (sx < -WRAP_MARGIN) {
        x += shift_x;
    } else if (sx > width + WRAP_MARGIN) {
        x -= shift_x;
    }
    if (sy < -WRAP_MARGIN) {
        y += shift_y;
    } else if (sy > height + WRAP_MARGIN) {
        y -= shift_y;
    }
}

void DeepStar::draw(Canvas& screen) const {
    if (!visible) {
        return;
    }
    fill_circle(screen, color, static_cast<int>(sx), static_cast<int>(sy), size);
}

bool DeepStar::is_visible(double sx, double sy, int width, int height) {
    return sx >= -VISIBLE_MARGIN && sx < width + VISIBLE_MARGIN && sy >= -VISIBLE_MARGIN &&
           sy < height + VISIBLE_MARGIN;
}

}  // namespace quarlen
