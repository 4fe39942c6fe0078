#pragma once

#include "hud/DustMote.h"
#include "platform/Sdl.h"
#include "platform/TileGrid.h"

#include <array>
#include <cstddef>
#include <vector>

namespace quarlen {

class Canvas;
struct Settings;

// The screen that opens the first flight of a run: the background with drifting dust, the panel
// of controls, the start prompt and the credits. Everything that never changes is built once.
class StartScreen {
  public:
    // Motes kept alive on the screen.
    static constexpr std::size_t TARGET_PARTICLES = 180;
    // Lines of the controls list, the start prompt being the last.
    static constexpr std::size_t LINE_COUNT = 17;

    // Laid out at the settings' UI_SCALE on a width x height screen.
    StartScreen(int width, int height, const Settings& settings);

    // Draws the whole screen: background (opaque, width x height), dust, panel, prompt, credits.
    // The background is composed with everything still once and kept: pass the same, unchanged
    // image every frame (another image is composed anew). When the screen still holds the last
    // frame this drew (frame_kept), only the tiles that dust lay on then or lies on now are drawn.
    void draw(Canvas& screen, SDL_Surface* background, std::vector<DustMote>& motes,
              bool frame_kept = false);
    // Tops the motes up to TARGET_PARTICLES, steps and draws them into one layer, drops the spent
    // ones, and blends the layer over the screen.
    void draw_control_particles(Canvas& screen, std::vector<DustMote>& motes);
    // Blends the panel, the prompt and the credits, with their shadows, over the screen.
    void draw_overlays(Canvas& screen) const;

    // The controls panel on the screen, pixels.
    const SDL_Rect& panel_rect() const { return panel_rect_; }
    // Tops of the 17 lines inside the panel, pixels; the last falls below the panel.
    const std::array<int, LINE_COUNT>& line_tops() const { return line_tops_; }
    // The start prompt (without its shadow) on the screen, just below the panel.
    const SDL_Rect& prompt_rect() const { return prompt_rect_; }
    // The two credit lines (without their shadows) on the screen.
    const std::array<SDL_Rect, 2>& credit_rects() const { return credit_rects_; }
    // How far every shadow lies across and down, pixels.
    int shadow_offset() const { return shadow_offset_; }

  private:
    // A still image laid over the dust, with its top-left corner on the screen.
    struct Overlay {
        SDL_Surface* image;
        SDL_Point at;
    };

    void build_panel();
    void build_prompt();
    void build_credits();
    void build_overlays();
    // Composes the still image from the background unless it was made from it; true if it was.
    bool compose_still(SDL_Surface* background);
    void layer_motes(std::vector<DustMote>& motes);
    void blend_dust_layer(Canvas& screen);
    void blend_dust_run(Canvas& screen, const SDL_Rect& run);
    void draw_overlays_within(Canvas& screen, const SDL_Rect& area) const;
    bool under_overlay(const SDL_Rect& area) const;
    // n x the layout scale, truncated to whole pixels.
    int scaled(double n) const;

    int width_;
    int height_;
    double ui_scale_;
    int shadow_offset_;
    // Transparent between frames: only the tiles the motes used are blended, then cleared.
    SurfacePtr dust_layer_;
    TileGrid dust_tiles_;
    // The tiles the dust of the last frame drawn lay on.
    TileGrid last_dust_tiles_;
    SurfacePtr panel_;
    SDL_Rect panel_rect_{};
    std::array<int, LINE_COUNT> line_tops_{};
    SurfacePtr prompt_shadow_;
    SurfacePtr prompt_;
    SDL_Rect prompt_rect_{};
    std::array<SurfacePtr, 2> credit_shadows_;
    std::array<SurfacePtr, 2> credits_;
    std::array<SDL_Rect, 2> credit_rects_{};
    // Blended in this order, the later over the earlier.
    std::vector<Overlay> overlays_;
    // The background with the overlays blended over it, and the background it was made from.
    SurfacePtr still_;
    SDL_Surface* still_source_ = nullptr;
};

}  // namespace quarlen
