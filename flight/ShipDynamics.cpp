/*
 * Moves the ship by easing: each frame the speed covers a share of its gap to the throttle, and
 * the view drift a share of its gap to the steering. The steps are per frame, not per second, so
 * the frame rate sets how fast they run.
 */
#include "flight/ShipDynamics.h"

#include <algorithm>

namespace quarlen {

void ShipDynamics::step(double move_x, double move_y, bool accelerating) {
    if (accelerating) {
        cruise_speed = std::min(cruise_speed + ACCEL, max_cruise_speed);
    } else {
        cruise_speed = std::max(cruise_speed - DECEL, CRUISE_SPEED);
    }
    speed += (cruise_speed - speed) * SPEED_EASING;
    // Uses the speed just updated: 0.08 at cruise, 0.02 at the top.
    turn_factor = TURN_FACTOR - speed_ratio() * TURN_LOSS;
    view_dx += (move_x - view_dx) * TURN_ACCEL;
    view_dy += (move_y - view_dy) * TURN_ACCEL;
    // With full steering the drift settles where v = (v + (1 - v) x 0.15) x 0.92, about 0.63.
    view_dx *= TURN_RETURN;
    view_dy *= TURN_RETURN;
    camera_yaw += view_dx * LOOK_SPEED;
    camera_pitch += view_dy * LOOK_SPEED;
}

void ShipDynamics::arrival_step() {
    cruise_speed = CRUISE_SPEED;
    speed += (CRUISE_SPEED - speed) * ARRIVAL_EASING;
}

double ShipDynamics::speed_ratio() const {
    // With the default limits of 60 and 360, a speed of 210 gives 0.5.
    const double ratio = (speed - CRUISE_SPEED) / (max_cruise_speed - CRUISE_SPEED);
    return std::clamp(ratio, 0.0, 1.0);
}

ViewStep ShipDynamics::view_step(double camera_x, double camera_y) const {
    return ViewStep{speed, camera_x, camera_y, view_dx, view_dy, turn_factor};
}

}  // namespace quarlen
