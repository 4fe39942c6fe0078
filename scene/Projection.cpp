#include "scene/Projection.h"

#include "core/Settings.h"

namespace quarlen {

double Projection::to_screen(double world, double camera, int screen_size, double z) {
    return screen_size / 2.0 + (world - camera) / z * settings().FOV;
}

void Projection::drift(double& x, double& y, double z, double camera_dx, double camera_dy,
                       double turn_factor) {
    const double shift = z * turn_factor;
    x -= camera_dx * shift;
    y -= camera_dy * shift;
}

}  // namespace quarlen
