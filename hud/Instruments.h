#pragma once

#include "hud/CachedText.h"
#include "platform/Sdl.h"

#include <array>
#include <string>

namespace quarlen {

class Canvas;
struct Settings;

// What the cockpit instruments show in one frame.
struct InstrumentReadings {
    // Speed ratio, 0 (cruise) to 1 (top speed).
    double speed_ratio = 0;
    bool arrival_sequence = false;
    // Smoothed speed readout, km/h.
    double display_kmh = 0;
    // Distance shown by the odometer, metres.
    double display_travelled = 0;
    double laser_charge = 0;
    double max_laser_charge = 100;
    long long asteroids_destroyed = 0;
    long long points = 0;
};

// Where every instrument goes on a W x H surface, in pixels. The FPS counter scales with UI_SCALE;
// the rest stands on the cockpit's panels and scales with them (see cockpit_scale).
struct InstrumentLayout {
    static constexpr int SPEED_SEGMENTS = 10;
    static constexpr int LASER_SEGMENTS = 15;

    // Font sizes of the instruments, the score line and the FPS counter, pixels.
    int instrument_font = 0;
    int score_font = 0;
    int fps_font = 0;

    // Speed bar: left edge, base line every segment stands on, corner radius.
    int speed_left = 0;
    int speed_base = 0;
    int speed_radius = 0;
    std::array<SDL_Rect, SPEED_SEGMENTS> speed_segments{};
    // Top-left of the km/h readout.
    SDL_Point kmh_text{};

    // Reference point of the lower cockpit texts.
    int dist_x = 0;
    int dist_y = 0;
    // Top-left corners of the odometer value and label, the hit counter and the laser label.
    SDL_Point odometer_value{};
    SDL_Point odometer_label{};
    SDL_Point hit_counter{};
    SDL_Point laser_label{};
    std::array<SDL_Rect, LASER_SEGMENTS> laser_segments{};
    // Corner radius of the laser segments, pixels (the same at every scale).
    int laser_radius = 2;

    // The score line's top-centre, and how far its shadow lies across and down.
    SDL_Point score_top_centre{};
    int score_shadow_offset = 0;

    // Distance of the FPS counter from the top and right edges, and its shadow offset.
    int fps_margin = 0;
    int fps_shadow_offset = 0;

    // The layout for the layout scale ui_scale (a Settings' UI_SCALE).
    static InstrumentLayout compute(int width, int height, double ui_scale);

  private:
    // s: the cockpit's scale (see cockpit_scale).
    void lay_out_speed_bar(int width, int height, double s, double ui_scale);
    // The odometer, hit counter and laser bar.
    void lay_out_lower_group(int width, int height, double s);
};

// The cockpit read-outs: speed bar, km/h readout, odometer, hit counter, laser bar, score line,
// and the FPS counter. Built once per flight; the unchanging images are made here, once.
class Instruments {
  public:
    // Laid out at the settings' UI_SCALE on a width x height screen.
    Instruments(int width, int height, const Settings& settings);

    const InstrumentLayout& layout() const { return layout_; }

    // Draws, in order: speed bar, km/h readout, odometer value then label, hit counter, laser
    // label then segments, score shadow then score line.
    void draw(Canvas& screen, const InstrumentReadings& readings);
    // The FPS counter at the top right, shadow first; fps in frames per second.
    void draw_fps(Canvas& screen, double fps);
    // Where draw_fps() draws for this rate, shadow included, pixels.
    SDL_Rect fps_area(double fps);
    // The FPS counter's text for this rate: the same text draws the same pixels.
    static std::string fps_label(double fps);

    // Lit speed segments: 1 to 10 while flying, 0 to 10 during the arrival sequence; halves go to
    // the even neighbour.
    static int lit_speed_segments(double ratio, bool arrival_sequence);
    // Lit laser segments: the charge's share of 15, truncated.
    static int lit_laser_segments(double charge, double max_charge);
    // Decimal digits in groups of three separated by full stops: 30000 gives "30.000".
    static std::string group_digits(long long value);

  private:
    void draw_speed_bar(Canvas& screen, int lit);
    void draw_laser_bar(Canvas& screen, int lit);
    void draw_score(Canvas& screen, long long points);

    int width_;
    InstrumentLayout layout_;
    // The segment images never change: one lit and one dark image per segment.
    std::array<SurfacePtr, InstrumentLayout::SPEED_SEGMENTS> lit_segments_;
    std::array<SurfacePtr, InstrumentLayout::SPEED_SEGMENTS> dark_segments_;
    SurfacePtr odometer_label_;
    SurfacePtr laser_label_;
    CachedText kmh_text_;
    CachedText odometer_value_;
    CachedText hit_counter_;
    CachedText score_shadow_;
    CachedText score_text_;
    CachedText fps_shadow_;
    CachedText fps_text_;
};

}  // namespace quarlen
