/*
 * Builds a fixed set of stars once, then moves and draws them in place; update must run before the
 * first draw, since new stars start out invisible.
 */
#include "scene/StarField.h"

#include "core/Settings.h"

namespace quarlen {

StarField::StarField(int width, int height, const Settings& settings) {
    stars.reserve(STAR_COUNT);
    for (int i = 0; i < STAR_COUNT; ++i) {
        stars.emplace_back(width, height, settings);
    }
}

void StarField::update(const ViewStep& step) {
    for (Star& star : stars) {
        star.update(step);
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
