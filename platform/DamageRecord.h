#pragma once

#include "platform/TileGrid.h"

#include <SDL.h>

#include <vector>

namespace quarlen {

// What drawing on one frame changed, as a Canvas records it while asked to. An image laid over
// whole frames, such as the cockpit, then needs to redraw only where something was drawn over it
// since its last drawing, and a fill only where something was drawn since the last fill.
struct DamageRecord {
    // Side of the square tiles that changes anywhere are rounded out to: thousands of particles
    // mark a grid rather than make thousands of rectangles.
    static constexpr int TILE = 16;

    // Tiles of TILE pixels over the frame: set where anything may have changed.
    TileGrid anywhere;
    // Only the visible columns (see VisibleColumns) of the overlay the record is kept for changed
    // inside these: the overlay's opaque pixels outside its visible columns are intact.
    std::vector<SDL_Rect> in_visible_columns;

    // A record of a width x height frame in which nothing changed.
    static DamageRecord of_frame(int width, int height);

    // Adds what `other`, a record of a frame of the same size, holds; a record of another size
    // counts as a change everywhere.
    void merge(const DamageRecord& other);
    // Whether the tile holding pixel (x, y) is set; false outside the frame.
    bool changed_at(int x, int y) const { return anywhere.test(x, y); }
};

}  // namespace quarlen
