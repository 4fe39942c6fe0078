#pragma once

#include "platform/Canvas.h"
#include "platform/DamageRecord.h"
#include "platform/Draw.h"
#include "platform/Sdl.h"
#include "platform/TileGrid.h"

#include <utility>
#include <vector>

namespace quarlen {

// An image with per-pixel alpha that is laid over whole frames many times, such as the cockpit.
// Blending every pixel costs a full pass over the frame, yet most pixels of such an image are
// either fully transparent or fully opaque: the opaque runs are copied, the transparent ones left
// alone, and only the partly transparent pixels are blended: one by one where the blend model
// says SDL's blend gives exactly its arithmetic (see BlendModel), otherwise through SDL, in the
// tiles that hold them. The result is pixel for pixel that of blending the whole image.
class OverlayImage {
  public:
    // Side of a blended tile, pixels.
    static constexpr int TILE = 32;

    // image: ARGB8888 with per-pixel alpha; frame_format: the pixel format of the frames drawn on.
    OverlayImage(SurfacePtr image, Uint32 frame_format);

    // Lays the image over the frame with its top-left corner at the frame's top-left corner. A
    // frame in another format, or clipped, gets a plain blend of the whole image.
    void draw(Canvas& frame) const;

    // Writes the colour into every pixel of the frame that draw() does not overwrite with an
    // opaque pixel, as a full fill followed by draw() would leave them: filling under the opaque
    // part is wasted work. Pixels inside keep_out, if given, are left alone too: something drawn
    // later is sure to cover them. Given `changed`, everything drawn on the frame since it was
    // last filled with this colour, only the tiles that reach (and those of this image's partly
    // transparent pixels, which its drawing blends) are filled: the rest still holds the colour.
    // Keeps to the clip rectangle, as fill() does. Frames that draw() would blend whole get a full
    // fill.
    void fill_uncovered(Canvas& frame, SDL_Color color, const FrameDisc* keep_out = nullptr,
                        const DamageRecord* changed = nullptr) const;

    // The smallest rectangle that holds every pixel of the image that is not opaque: outside it,
    // draw() covers everything.
    const SDL_Rect& window_bounds() const { return window_bounds_; }

    // As draw(), on a frame that still holds this image's last drawing on it wherever `changed`
    // does not reach: only the opaque pixels inside its rectangles are copied again, and inside
    // those drawn in the visible columns only the opaque pixels within them. Falls back to draw()
    // on a frame it would not draw directly.
    void redraw(Canvas& frame, const DamageRecord& changed) const;

    // The columns of each row that draw() leaves visible on this frame, or nullptr when draw()
    // would not cover the rest with exact opaque copies (a frame of another size or format, or
    // clipped): drawing outside them before draw() is wasted.
    const VisibleColumns* visible_columns(const Canvas& frame) const;

    // Whether partly transparent pixels are blended here rather than through SDL.
    bool blends_directly() const { return direct_; }

    // The image as given.
    SDL_Surface* image() const { return image_.get(); }

  private:
    // Pixels x .. x + length - 1 of row y.
    struct Run {
        int x;
        int y;
        int length;
    };

    void plan_tiles();
    void plan_direct();
    bool fast_path(SDL_Surface* frame) const;
    // Whether the planned runs are for this frame: drawn here, its format and size.
    bool runs_fit(SDL_Surface* frame) const;
    void copy_runs(SDL_Surface* frame, const std::vector<Run>& runs) const;
    void draw_tiles(SDL_Surface* frame) const;
    void draw_direct(SDL_Surface* frame) const;
    void blend_translucent(SDL_Surface* frame) const;
    // Pixels of `runs` (ordered by row, indexed by `row_start`) inside the area.
    void copy_runs_inside(SDL_Surface* frame, const SDL_Rect& area, const std::vector<Run>& runs,
                          const std::vector<std::size_t>& row_start) const;
    // Marks in stale_tiles_ the tiles that `changed` reaches and those of partly transparent
    // pixels, and lists their stretches.
    void mark_stale_tiles(const DamageRecord& changed) const;

    SurfacePtr image_;
    // The image in the frames' format, the source of the copied runs.
    SurfacePtr opaque_;
    bool direct_ = false;
    // Through SDL: opaque runs outside the blended tiles, and the tiles.
    std::vector<Run> opaque_runs_;
    std::vector<SDL_Rect> blended_tiles_;
    // Blended here: every opaque run, the runs of partly transparent pixels, and the rest of
    // each row, which the image leaves as it was.
    std::vector<Run> covering_runs_;
    std::vector<Run> translucent_runs_;
    // The partly transparent pixels of those runs, one after the other.
    std::vector<Uint32> translucent_pixels_;
    std::vector<Run> uncovered_runs_;
    // Per row, from the first to past the last pixel that is not opaque.
    VisibleColumns visible_columns_;
    SDL_Rect window_bounds_{0, 0, 0, 0};
    // Index of the first covering run of each row, and one past the last row's runs.
    std::vector<std::size_t> covering_row_start_;
    // The covering runs inside a row's visible columns (a strut across the window), and the
    // index of each row's first.
    std::vector<Run> inner_covering_runs_;
    std::vector<std::size_t> inner_row_start_;
    // Tiles of DamageRecord::TILE pixels that hold an opaque pixel, those that hold a partly
    // transparent one, and those fill_uncovered() fills, worked out on each call.
    TileGrid covering_tiles_;
    TileGrid translucent_tiles_;
    mutable TileGrid stale_tiles_;
    // Stretches of stale tiles as pixel columns [first, second), tile row by tile row, and the
    // index of each tile row's first.
    mutable std::vector<std::pair<int, int>> stale_stretches_;
    mutable std::vector<std::size_t> stale_row_start_;
};

}  // namespace quarlen
