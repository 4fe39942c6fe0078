#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#ifndef QUARLEN_ENABLE_PLANET
#define QUARLEN_ENABLE_PLANET 0
#endif
#ifndef QUARLEN_ENABLE_ARRIVAL_SEQUENCE
#define QUARLEN_ENABLE_ARRIVAL_SEQUENCE 0
#endif

namespace quarlen {

// Fixed settings of the game.
inline constexpr int FPS = 60;
inline constexpr int BASE_HEIGHT = 720;
inline constexpr int STAR_COUNT = 400;
inline constexpr int ASTEROID_COUNT = 15;
inline constexpr double TURN_FACTOR = 0.08;
inline constexpr int COLLISION_DISTANCE = 1;
// Cruise (lowest) ship speed, world units per frame.
inline constexpr int STAR_SPEED = 60;
inline constexpr int PLANET_DISTANCE = 651493;
// Starting distances of a flight, in metres.
inline constexpr int MOON_DISTANCE = 1651493;
inline constexpr int MARS_DISTANCE = 1192785;
inline constexpr SDL_Color WHITE{255, 255, 255, 255};
inline constexpr SDL_Color BLACK{0, 0, 0, 255};
// Feature switches, fixed at build time by the CMake options of the same names.
inline constexpr bool ENABLE_PLANET = QUARLEN_ENABLE_PLANET != 0;
inline constexpr bool ENABLE_ARRIVAL_SEQUENCE = QUARLEN_ENABLE_ARRIVAL_SEQUENCE != 0;
// Seconds off course before the flight is lost.
inline constexpr int TIME_TO_BACK = 5;
inline constexpr bool AIM_ASSIST_ENABLED = true;
inline constexpr double AIM_FRICTION_MIN = 0.3;

// The settings that follow from the primary display's size in physical pixels.
struct Settings {
    int SCREEN_WIDTH = 0;
    int SCREEN_HEIGHT = 0;
    int WIDTH = 0;
    int HEIGHT = 0;
    // Layout scale: display height / 720.
    double UI_SCALE = 1.0;
    // Focal length of the screen projection, pixels.
    int FOV = 130;
    // Reach of the aim assist, pixels.
    int AIM_ASSIST_RADIUS = 100;
};

// Settings for a display of the given size.
Settings make_settings(int display_width, int display_height);

// Settings for the primary display, worked out once at start-up before the window opens (the
// platform layer must be up); the reference 1280 x 720 layout when no display can be queried.
Settings primary_display_settings();

// n x ui_scale (a Settings' UI_SCALE) truncated toward zero to whole pixels.
int scaled(double n, double ui_scale);

// Scale of the cockpit group (its lower panels, the read-outs on them and the guns) on a surface
// `width` pixels wide: ui_scale, unless the surface is narrower than 16:9, where the 1280 x 720
// layout would not fit across it and the group is scaled to the surface's width instead.
double cockpit_scale(int width, double ui_scale);

// The 160 base names of the asteroid labels.
const std::vector<std::string>& asteroid_names();

}  // namespace quarlen
