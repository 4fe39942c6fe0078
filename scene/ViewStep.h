#pragma once

namespace quarlen {

// How the ship moved the view in one frame: what every approaching object of the scene reads in
// its update.
struct ViewStep {
    // Ship speed, world units per frame.
    double speed = 0;
    // Camera position, world units.
    double camera_x = 0;
    double camera_y = 0;
    // View drift rates: positive slides the whole scene left (view_dx) or up (view_dy).
    double view_dx = 0;
    double view_dy = 0;
    // How far one unit of drift turns the view; lower at higher speed.
    double turn_factor = 0;
};

}  // namespace quarlen
