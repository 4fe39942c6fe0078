#pragma once

#include "core/Settings.h"
#include "scene/ViewStep.h"

namespace quarlen {

// The ship's motion, stepped once a frame: the throttle and the speed that follows it, the turn
// factor that falls with speed, the view drift that follows the steering, and the look angles that
// add the drift up. Plain numbers only; the engine sound that follows them is the flight's.
struct ShipDynamics {
    // Speed the throttle always falls back to, world units per frame.
    static constexpr double CRUISE_SPEED = STAR_SPEED;
    // Throttle rise and fall per frame, world units per frame.
    static constexpr double ACCEL = 0.5;
    static constexpr double DECEL = 0.6;
    // Share of the way to the target speed the ship covers each frame, steered and on arrival.
    static constexpr double SPEED_EASING = 0.08;
    static constexpr double ARRIVAL_EASING = 0.03;
    // Turn factor lost at top speed.
    static constexpr double TURN_LOSS = 0.06;
    // Share by which the view drift moves toward the input each frame, then its decay factor.
    static constexpr double TURN_ACCEL = 0.15;
    static constexpr double TURN_RETURN = 0.92;
    // Look angle gained per unit of view drift per frame.
    static constexpr double LOOK_SPEED = 2.0;

    // One steered frame. move_x and move_y are the movement vector, -1 ... 1 each (x to the right,
    // y downward); accelerating holds the throttle open.
    void step(double move_x, double move_y, bool accelerating);
    // One frame of the arrival: the throttle closed, the speed easing back to cruise speed, the
    // view left as it is.
    void arrival_step();
    // 0 at cruise speed, 1 at the top, clamped.
    double speed_ratio() const;
    // This frame's view step for the scene, seen from a camera at (camera_x, camera_y).
    ViewStep view_step(double camera_x, double camera_y) const;

    // Throttle: the speed the ship eases toward, world units per frame.
    double cruise_speed = CRUISE_SPEED;
    double max_cruise_speed = STAR_SPEED * 6.0;
    // Ship speed, world units per frame.
    double speed = CRUISE_SPEED;
    double turn_factor = TURN_FACTOR;
    // View drift rates, about -0.63 ... 0.63.
    double view_dx = 0.0;
    double view_dy = 0.0;
    // Accumulated look angles.
    double camera_yaw = 0.0;
    double camera_pitch = 0.0;
};

}  // namespace quarlen
