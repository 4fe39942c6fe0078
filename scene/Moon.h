#pragma once

#include "platform/AssetStore.h"
#include "platform/Resampler.h"
#include "platform/Sdl.h"

#include <optional>
#include <vector>

namespace quarlen {

class Canvas;

// The destination of the flight, the Moon or Mars: an image that hangs ahead of the ship, grows as
// the remaining distance shrinks, shifts against the steering and leaves a faint trail while it
// moves on screen.
class Moon {
  public:
    // How one drawing looks for the planet's screen motion since the previous drawing.
    struct TrailPlan {
        // Draw the softened image instead of the sharp one.
        bool use_blur = false;
        bool has_trail = false;
        // Distance of the farthest ghost copy behind the planet, pixels.
        double length = 0;
        // Direction of the motion, a unit vector (0, 0 when the planet stands still).
        double nx = 0;
        double ny = 0;
    };

    // Depth of a fresh planet, world units; from this depth on the parallax is at its largest.
    static constexpr double START_DEPTH = 15000;
    // Nearest depth the planet ever takes, world units.
    static constexpr double NEAREST_DEPTH = 100;
    // Smallest drawing scale.
    static constexpr double MIN_SCALE = 0.05;
    // Ghost copies drawn behind a moving planet.
    static constexpr int TRAIL_COPIES = 8;

    // The sharp image and its softened copy, as loaded and made.
    struct Images {
        SurfacePtr sharp;
        SurfacePtr blurred;
    };

    // Loads "images/mars.png" when mars_on, else "images/moon.png" (throws GameError naming the
    // file), makes the softened copy and places the planet. Width and height are the screen's.
    // Given a store, the images are kept there for the flights that follow, and this planet
    // draws with copies of them: a copy costs far less than the decoding and the softening.
    Moon(int width, int height, bool mars_on, AssetStore* assets = nullptr);
    // Starts making the planet's images for the Moon built next with `assets`, on the store's
    // threads, while the caller builds the rest of the flight.
    static void prepare(AssetStore& assets, bool mars_on);

    // Back to the start depth and scale, centred on the screen.
    void reset();
    // Places and sizes the planet from z and the camera angles. The speed has no effect: the
    // approach comes from z, which the flight sets from the remaining distance.
    void update(double speed, double camera_yaw, double camera_pitch);
    // Draws the trail and the planet, and remembers where it was drawn.
    void draw(Canvas& screen);
    // Whether the planet's box overlaps the screen.
    bool on_screen() const;

    // Depth of the planet for the remaining distance of the flight, metres.
    static double depth_for_distance(double distance_m);
    // Screen pixels the planet moves per unit of camera angle at depth z.
    static double parallax_for_depth(double z);
    // The drawing plan for a screen motion of (dx, dy) pixels since the previous drawing.
    static TrailPlan plan_trail(double dx, double dy);
    // Per-image alpha of ghost copy i (TRAIL_COPIES, the farthest, down to 1, the nearest).
    static int trail_alpha(int i);

    // Screen size, pixels.
    int width;
    int height;
    // The sharp planet image, with per-pixel alpha.
    SurfacePtr image;
    // A softened copy of the same size, drawn while the planet moves fast on screen.
    SurfacePtr blur_image;
    // Depth, world units.
    double z = START_DEPTH;
    // Drawing scale, at least MIN_SCALE.
    double scale = MIN_SCALE;
    // Screen position of the planet's centre, pixels.
    double sx = 0;
    double sy = 0;
    // Displayed size, image size times scale, pixels.
    double current_width = 0;
    double current_height = 0;
    // Centre at the previous drawing, pixels; absent before the first drawing.
    std::optional<double> last_sx;
    std::optional<double> last_sy;

  private:
    // Scales the part `area` of the image scaled to full_w x full_h into the pixel store and
    // returns a view of it.
    SurfacePtr scale_part(const SDL_Surface* source, int full_w, int full_h, const SDL_Rect& area);

    // Pixel store of the scaled planet's visible part, reused between frames.
    SurfacePtr pixels_;
    // The scaling, its working rows reused between frames.
    Resampler resampler_;
};

}  // namespace quarlen
