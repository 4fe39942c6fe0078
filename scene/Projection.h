#pragma once

namespace quarlen {

// The perspective projection and the view drift that every world object of the scene shares.
class Projection {
  public:
    // Screen coordinate, in pixels, of a world coordinate at depth z > 0: the screen's centre
    // (screen_size / 2, a fraction for an odd size) plus the offset from the camera times fov / z
    // (fov: the Settings' FOV, pixels).
    static double to_screen(double world, double camera, int screen_size, double z, int fov);
    // Shifts a world position sideways for steering. The shift grows with the depth, so every
    // object moves by camera_d * turn_factor * FOV pixels on screen, near or far.
    static void drift(double& x, double& y, double z, double camera_dx, double camera_dy,
                      double turn_factor);
};

}  // namespace quarlen
