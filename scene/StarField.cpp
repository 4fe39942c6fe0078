#include "scene/StarField.h"

#include "core/Settings.h"

namespace quarlen {

StarField::StarField(int width, int height) {
    stars.reserve(STAR_COUNT);
    for (int i = 0; i < STAR_COUNT; ++i) {
        stars.emplace_back(width, height);
    }
}

void StarField::update(const ViewStep& step) {
    for (Star& star : stars) {
        star.update(step);
    }
}

void StarField::draw(SDL_Surface* screen) const {
    for (const Star& star : stars) {
        if (star.visible) {
            star.draw(screen);
        }
    }
}

}  // namespace quarlen
