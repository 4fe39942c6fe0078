#pragma once

#include "scene/ExplosionParticle.h"
#include "scene/LaserShot.h"
#include "scene/ScorePopup.h"

#include <vector>

namespace quarlen {

// The flight's short-lived effects, oldest first. Each is stepped once in every flight frame,
// drawn in that frame, and dropped once its life has run out: an effect is still drawn in the
// frame in which its life reaches 0.
struct FlightEffects {
    // One frame of every effect: debris, then popups, then bolts.
    void step();
    // Drops the effects whose life is 0 or less, once the frame has drawn them.
    void drop_spent();
    // No effect is left.
    bool empty() const;

    std::vector<LaserShot> lasers;
    std::vector<ExplosionParticle> explosions;
    std::vector<ScorePopup> score_popups;
};

}  // namespace quarlen
