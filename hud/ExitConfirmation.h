#pragma once

#include "platform/Sdl.h"

namespace quarlen {

class Canvas;
struct Settings;

// The question whether to leave the game: the frame dimmed, with a small panel in the middle.
class ExitConfirmation {
  public:
    // Laid out at the settings' UI_SCALE on a width x height screen.
    ExitConfirmation(int width, int height, const Settings& settings);

    // Dims everything drawn so far and puts the panel over the middle of the screen.
    void draw(Canvas& screen);

    // The panel on the screen, its corner radius and border width, pixels.
    const SDL_Rect& panel_rect() const { return panel_rect_; }
    int corner_radius() const { return corner_radius_; }
    int border_width() const { return border_width_; }
    // The panel image laid over the dimmed frame.
    SDL_Surface* panel() const { return panel_.get(); }

  private:
    void build_panel();
    // n x the layout scale, truncated to whole pixels.
    int scaled(double n) const;

    SurfacePtr panel_;
    SDL_Rect panel_rect_{};
    // The part of the panel that is wholly opaque, in panel pixels: the frame under it is not
    // dimmed, since the panel hides it at once.
    SDL_Rect opaque_body_{};
    double ui_scale_;
    int corner_radius_;
    int border_width_;
};

}  // namespace quarlen
