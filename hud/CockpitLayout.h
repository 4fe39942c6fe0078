#pragma once

#include "hud/Instruments.h"

#include <SDL.h>

#include <array>
#include <vector>

namespace quarlen {

// How the cockpit picture is composed for a W x H surface, worked out from the pieces named in
// CockpitPieces. The composition is made at the picture's own resolution, in the surface's shape
// (as wide as the picture for a surface up to 16:9 wide, as high as the picture for a wider
// one), and then scaled to the surface as a whole, as the plain picture was: at 16:9 it is the
// plain picture.
class CockpitLayout {
  public:
    // A part of the picture copied into the composition. A target larger than its source repeats
    // the source's pixels, each target pixel taking the source pixel under its centre.
    struct Copy {
        SDL_Rect source;
        SDL_Rect target;
    };

    // A screen under read-outs on the surface, pixels: its whole face, and the glass inside its
    // rim, which the read-outs stay on.
    struct Panel {
        SDL_Rect face;
        SDL_Rect glass;
    };

    // The screens under each group of read-outs.
    struct Panels {
        Panel hit_counter;
        Panel laser;
        Panel score;
        // The km/h readout and the speed bar above the odometer.
        Panel speed;
    };

    // For a width x height surface and the read-outs laid out on it at ui_scale (a Settings'
    // UI_SCALE).
    CockpitLayout(int width, int height, double ui_scale);

    // Size of the composition, the picture's pixels.
    int art_width() const { return art_width_; }
    int art_height() const { return art_height_; }
    // Whether the composition is the picture itself (a 16:9 surface).
    bool is_plain() const;

    // The copies that make the composition, in order; together they cover it.
    const std::vector<Copy>& copies() const { return copies_; }

    const Panels& panels() const { return panels_; }
    // Where the read-outs on those screens go.
    const InstrumentLayout& instruments() const { return instruments_; }

    // The muzzles of the two guns on a width x height surface at ui_scale, left then right, where
    // the laser bolts start: 65 x and 150 x the cockpit scale from the bottom centre.
    static std::array<SDL_Point, 2> gun_muzzles(int width, int height, double ui_scale);

  private:
    void compose_wider(int centre_shift, int right_shift);
    void compose_taller();
    // Columns [left, right) x rows [top, bottom) of the composition, as surface pixels.
    SDL_Rect to_surface(int left, int top, int right, int bottom) const;
    Panel panel(int left, int top, int right, int bottom) const;

    int width_;
    int height_;
    int art_width_ = 0;
    int art_height_ = 0;
    std::vector<Copy> copies_;
    Panels panels_{};
    InstrumentLayout instruments_;
};

}  // namespace quarlen
