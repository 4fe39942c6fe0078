#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace quarlen {

// What drawing on one frame changed, as a Canvas records it while asked to. An image laid over
// whole frames, such as the cockpit, then needs to redraw only where something was drawn over it
// since its last drawing, and a fill only where something was drawn since the last fill.
struct DamageRecord {
    // Side of the square tiles that changes anywhere are rounded out to: thousands of particles
    // mark a grid rather than make thousands of rectangles.
    static constexpr int TILE = 16;

    // Tiles of TILE pixels, row by row, tile_columns a row: set where anything may have changed.
    std::vector<Uint8> anywhere;
    int tile_columns = 0;
    // Only the visible columns (see VisibleColumns) of the overlay the record is kept for changed
    // inside these: the overlay's opaque pixels outside its visible columns are intact.
    std::vector<SDL_Rect> in_visible_columns;

    // A record of a width x height frame in which nothing changed.
    static DamageRecord of_frame(int width, int height);

    // Adds what `other`, a record of a frame of the same size, holds.
    void merge(const DamageRecord& other);
    // Whether the tile holding pixel (x, y) is set; false outside the frame.
    bool changed_at(int x, int y) const;

    // Tiles across `pixels` pixels in a grid of TILE x TILE tiles: a row's tiles over a frame
    // that wide, or the rows over a frame that high.
    static int tiles_across(int pixels) { return (pixels + TILE - 1) / TILE; }
    // Tiles in the grid of a width x height frame.
    static std::size_t tile_count(int width, int height) {
        return static_cast<std::size_t>(tiles_across(width)) *
               static_cast<std::size_t>(tiles_across(height));
    }
    // Sets every tile of such a grid, `columns` a row, that `inside` (not empty, and inside the
    // grid's frame) reaches.
    static void mark_tiles(std::vector<Uint8>& tiles, int columns, const SDL_Rect& inside) {
        for (int row = inside.y / TILE; row <= (inside.y + inside.h - 1) / TILE; ++row) {
            Uint8* line = tiles.data() + static_cast<std::ptrdiff_t>(row) * columns;
            for (int column = inside.x / TILE; column <= (inside.x + inside.w - 1) / TILE;
                 ++column) {
                line[column] = 1;
            }
        }
    }
};

// Calls run(row, first, end) for each run of set tiles in a grid `columns` wide, row by row:
// tiles first .. end - 1 of the row are set, and the run is as long as it goes.
template <typename Run>
void for_each_tile_run(const std::vector<Uint8>& tiles, int columns, Run run) {
    const int rows = columns > 0 ? static_cast<int>(tiles.size()) / columns : 0;
    for (int row = 0; row < rows; ++row) {
        const Uint8* line = tiles.data() + static_cast<std::ptrdiff_t>(row) * columns;
        int column = 0;
        while (column < columns) {
            if (line[column] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && line[column] != 0) {
                ++column;
            }
            run(row, first, column);
        }
    }
}

}  // namespace quarlen
