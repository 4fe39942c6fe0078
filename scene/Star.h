#pragma once

#include "platform/Sdl.h"
#include "scene/ViewStep.h"

namespace quarlen {

class Canvas;
struct Settings;

// A near star: rushes toward the ship and is drawn as a streak that grows longer, brighter and
// wider as it comes close. Respawns far ahead once it has passed.
class Star {
  public:
    // Width and height of the screen, pixels; the projection takes the settings' FOV.
    Star(int width, int height, const Settings& settings);

    // Places the star anew at random around the camera, 50 to width units ahead.
    void reset(double camera_x = 0, double camera_y = 0);
    // One frame: approach by speed (world units per frame), drift, respawn, projection.
    void update(const ViewStep& step);
    void draw(Canvas& screen) const;

    // Inside the screen: left and top edges included, right and bottom edges excluded.
    static bool is_visible(double sx, double sy, int width, int height);
    // Grey level of a streak at depth z: 120 far away, rising toward 255 as it nears.
    static int brightness_at(double z);
    // Width of a streak at depth z, pixels.
    static int line_width_at(double z);

    // Screen size, pixels.
    int width;
    int height;
    // World position, world units.
    double x = 0;
    double y = 0;
    double z = 0;
    bool visible = false;
    // Head of the streak, screen pixels.
    double sx = 0;
    double sy = 0;
    // Tail of the streak: where the star stood one approach step farther away, screen pixels.
    double px = 0;
    double py = 0;
    SDL_Color color{255, 255, 255, 255};
    // Pixels.
    int line_width = 1;

  private:
    // Focal length of the projection, pixels.
    int fov_;
};

}  // namespace quarlen
