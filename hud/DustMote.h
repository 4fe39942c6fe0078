#pragma once

#include <SDL.h>

namespace quarlen {

class Canvas;

// A faint speck of dust drifting over the start screen. Positions and speeds in pixels and pixels
// per frame, phases in radians, ages in frames.
struct DustMote {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    // Nominal radius, pixels.
    double size = 1;
    // Width-to-height ratio of a large mote's ellipses.
    double aspect = 1;
    double life = 0;
    double max_life = 1;
    // Peak opacity, 0 to 255.
    int max_alpha = 0;
    double noise_x = 0;
    double noise_y = 0;
    // Phase advance per frame of the two turbulence waves.
    double noise_speed_x = 0;
    double noise_speed_y = 0;
    // Turbulence amplitude, pixels per frame.
    double noise_amount = 0;
    // Largest random change of the velocity per frame, pixels per frame.
    double walk = 0.002;

    // A new mote somewhere on a width x height screen, at a random age, of a random size class;
    // sizes and speeds grow with the layout scale ui_scale.
    static DustMote spawn(int width, int height, double ui_scale);

    // One frame: ageing, turbulence, drift, random walk and damping.
    void step();
    // Opacity now: the peak, faded in over the first 18 % of the life and out over the last 28 %,
    // with a slow shimmer; 0 once the life is over.
    int alpha() const;
    // Draws the mote into a transparent layer, writing colour and alpha straight into its pixels.
    void draw(Canvas& layer) const;
    // The pixels draw() may touch.
    SDL_Rect bounds() const;
    // Whether the mote has died or drifted more than 40 pixels beyond a width x height screen.
    bool expired(int width, int height) const;
};

}  // namespace quarlen
