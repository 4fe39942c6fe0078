#pragma once

#include "platform/Sdl.h"
#include "scene/ViewStep.h"

namespace quarlen {

class Canvas;
struct Settings;

// A far star of the background: never comes nearer, only slides across the screen when the
// player steers, and wraps around to the opposite edge once it has drifted well out of view.
class DeepStar {
  public:
    // Width and height of the screen, pixels; the projection takes the settings' FOV.
    DeepStar(int width, int height, const Settings& settings);

    // Places the star at random around the camera, 10000 to 30000 units deep.
    void reset(double camera_x = 0, double camera_y = 0);
    // One frame: drift, projection, visibility, then the wrap-around. The speed has no effect.
    void update(const ViewStep& step);
    void draw(Canvas& screen) const;

    // Inside the screen with a 5-pixel margin: the left and top edges included, the right and
    // bottom ones excluded.
    static bool is_visible(double sx, double sy, int width, int height);

    // Screen size, pixels.
    int width;
    int height;
    // World position, world units; z never changes.
    double x = 0;
    double y = 0;
    double z = 0;
    bool visible = false;
    // Projected position, screen pixels.
    double sx = 0;
    double sy = 0;
    // Radius of the dot, pixels.
    int size = 1;
    // Grey, fixed for the star's life.
    SDL_Color color{255, 255, 255, 255};

  private:
    void wrap_around();

    // Focal length of the projection, pixels.
    int fov_;
};

}  // namespace quarlen
