/*
 * Spends and regains one charge, capped at the top.
 */
#include "flight/LaserBank.h"

#include <algorithm>

namespace quarlen {

bool LaserBank::take_shot() {
    // A charge of exactly 2.5 still fires, leaving 0.
    if (charge < SHOT_COST) {
        return false;
    }
    charge -= SHOT_COST;
    return true;
}

void LaserBank::recharge(double dt) {
    if (charge < MAX_CHARGE) {
        charge = std::min(MAX_CHARGE, charge + recharge_rate * dt);
    }
}

void LaserBank::refill() {
    charge = MAX_CHARGE;
}

}  // namespace quarlen
