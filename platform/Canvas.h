#pragma once

#include "platform/DamageRecord.h"
#include "platform/PixelPaths.h"
#include "platform/Sdl.h"

#include <SDL.h>

#include <utility>
#include <vector>

namespace quarlen {

// Columns [first, last) of each row of a frame (row y at index y) that stay visible once an
// opaque overlay is laid over the frame: what is drawn outside them before it is never seen.
using VisibleColumns = std::vector<std::pair<int, int>>;

// A surface as the target of drawing. Every drawing call of the platform layer draws onto a
// canvas and marks on it what it may have changed, so that a frame can be told, when it asks,
// where it was drawn on; an image drawn off-screen is a plain canvas that records nothing. The
// canvas also tells the visible columns of an overlay that will be laid over it later, so that
// what the overlay hides need not be drawn, and which pixel paths drawing on it may take.
class Canvas {
  public:
    explicit Canvas(SDL_Surface* surface, PixelPaths paths = {})
        : surface_(surface), paths_(paths) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Surface* surface() const { return surface_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    // The rectangle drawing keeps inside. It is the surface's own clip rectangle, so that SDL's
    // copies keep to it too.
    const SDL_Rect& clip() const { return surface_->clip_rect; }
    // Keeps drawing inside `area`, cut to the surface (an area outside it leaves nothing).
    void set_clip(const SDL_Rect& area) { SDL_SetClipRect(surface_, &area); }

    // Starts a new record of what is drawn, dropping any record still running.
    void start_record();
    // Ends the record and hands it over; an empty record of the surface when none ran.
    DamageRecord take_record();
    bool recording() const { return recording_; }

    // Besides any record, notes everything drawn from now on in `changes`, a grid over this
    // surface that outlives the canvas (a frame's changes, for the present); null stops.
    void log_changes(TileGrid* changes) { changes_ = changes; }

    // Drawing may have changed `area`. Noted, cut to the clip, while a record runs or changes are
    // logged: cheap when neither is, and cheap enough for every one of ten thousand particles when
    // they are.
    void mark(const SDL_Rect& area) {
        if (!recording_ && changes_ == nullptr) {
            return;
        }
        SDL_Rect changed{};
        if (SDL_IntersectRect(&area, &surface_->clip_rect, &changed) == SDL_TRUE) {
            if (recording_) {
                record_.anywhere.mark_inside(changed);
            }
            if (changes_ != nullptr) {
                changes_->mark_inside(changed);
            }
        }
    }
    // As mark(), for drawing kept to the overlay's visible columns (see overlay_columns()).
    void mark_in_visible_columns(const SDL_Rect& area);

    // The visible columns of the opaque overlay that will be laid over everything drawn from now
    // on, or nullptr when none will be.
    const VisibleColumns* overlay_columns() const { return overlay_columns_; }
    void set_overlay_columns(const VisibleColumns* columns) { overlay_columns_ = columns; }

    const PixelPaths& pixel_paths() const { return paths_; }

    // A transparent ARGB8888 band at least `width` x `rows` pixels, for drawing that composes
    // pieces before it blends them onto this canvas: kept with the canvas, so that many sprites
    // drawn on one frame share one. Must be left transparent again after use.
    SDL_Surface* scratch_band(int width, int rows);

  private:
    SDL_Surface* surface_;
    PixelPaths paths_;
    SurfacePtr scratch_band_;
    bool recording_ = false;
    DamageRecord record_;
    const VisibleColumns* overlay_columns_ = nullptr;
    TileGrid* changes_ = nullptr;
};

}  // namespace quarlen
