#pragma once

#include "platform/Sdl.h"
#include "scene/ViewStep.h"

namespace quarlen {

class Canvas;
struct Settings;

// The pickup that refills the laser charge: a spinning, pulsing, flickering ring that approaches
// slowly and is collected by steering it over the screen centre while it is close.
class EnergyRing {
  public:
    // Nearest depth before the ring is placed anew, world units.
    static constexpr double RESPAWN_DEPTH = 15;

    // The ring image at its own size. A deliberate process-wide cache: loaded by the first ring
    // ever built and shared by every later ring and flight.
    inline static SurfacePtr IMAGE_CACHE;

    // Loads the image cache if it is empty (throws GameError naming the file), then places the
    // ring far ahead with a random spin and random pulse and flicker phases. Width and height of
    // the screen, pixels; the projection takes the settings' FOV.
    EnergyRing(int width, int height, const Settings& settings);

    // Places the ring anew far ahead; spin and phases stay.
    void reset();
    // One frame: flicker, pulse and spin, approach by speed / 30 (speed in world units per
    // frame), respawn, drift, projection and size.
    void update(const ViewStep& step);
    void draw(Canvas& screen) const;
    // Whether the ring is picked up in this frame by a ship aiming at the screen point.
    bool check_collision(int center_x, int center_y) const;

    // Opacity the ring is drawn with: flickers, grows as the ring nears, limited to 80..255.
    int alpha() const;
    // Inside the screen and its 150-pixel margin, strictly on all four sides.
    static bool is_visible(double sx, double sy, int width, int height);

    // Screen size, pixels.
    int width;
    int height;
    // Half of size, pixels: the base of the pickup radius.
    double radius = 0;
    // Phase of the size pulse, radians.
    double pulse_time = 0;
    // The cached image (not owned).
    SDL_Surface* image = nullptr;
    // Projected centre, screen pixels.
    double sx = 0;
    double sy = 0;
    // Width of the drawn image before rotation, pixels.
    int size = 1;
    bool visible = false;
    // Degrees counter-clockwise, in [0, 360).
    double rotation = 0;
    // Spin, degrees per frame.
    double rotation_speed = 0;
    // Phase of the brightness flicker, radians.
    double time = 0;
    // World position, world units.
    double x = 0;
    double y = 0;
    double z = 0;

  private:
    // Focal length of the projection, pixels.
    int fov_;
};

}  // namespace quarlen
