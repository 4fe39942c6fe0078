/*
 * Maps world positions to screen pixels and shifts them in place for steering.
 */
#include "scene/Projection.h"

namespace quarlen {

double Projection::to_screen(double world, double camera, int screen_size, double z, int fov) {
    // An offset of 50 at z 200 with fov 400 gives 100 pixels.
    return screen_size / 2.0 + (world - camera) / z * fov;
}

void Projection::drift(double& x, double& y, double z, double camera_dx, double camera_dy,
                       double turn_factor) {
    const double shift = z * turn_factor;
    x -= camera_dx * shift;
    y -= camera_dy * shift;
}

}  // namespace quarlen
