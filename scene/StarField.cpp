#include "scene/StarField.h"

#include "core/Settings.h"

namespace quarlen {

StarField::StarField(int width, int height, const Settings& settings) {
    stars.reserve(STAR_COUNT);
    for (int i = 0; i < STAR_COUNT; ++i) {
        stars.emplace_back(width, height, settings);
    }
}

void StarField::update(double speed, double camera_x, double camera_y, double camera_dx,
                       double camera_dy, double turn_factor) {
    for (Star& star : stars) {
        star.update(speed, camera_x, camera_y, camera_dx, camera_dy, turn_factor);
    }
}

void StarField::draw(Canvas& screen) const {
    for (const Star& star : stars) {
        if (star.visible) {
            star.draw(screen);
        }
    }
}

}  // namespace quarlen
