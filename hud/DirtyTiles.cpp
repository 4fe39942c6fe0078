/*
 * Keeps one byte per tile, row after row, for an image cut into square tiles. Marks add up over
 * any number of calls until they are cleared; collecting the runs only reads them.
 */
#include "hud/DirtyTiles.h"

#include <algorithm>

namespace quarlen {

// Rounding up counts a partial tile at the right or bottom edge: 100 pixels at tile 32 give (100 +
// 31) / 32 = 4 columns. The counts use width_, height_ and tile_, so those must stay declared
// before them.
DirtyTiles::DirtyTiles(int width, int height, int tile)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      tile_(std::max(1, tile)),
      columns_((width_ + tile_ - 1) / tile_),
      rows_((height_ + tile_ - 1) / tile_),
      marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void DirtyTiles::mark(const SDL_Rect& rect) {
    const int left = std::max(0, rect.x);
    const int top = std::max(0, rect.y);
    const int right = std::min(width_, rect.x + rect.w);
    const int bottom = std::min(height_, rect.y + rect.h);
    if (left >= right || top >= bottom) {
        return;
    }
    // right and bottom are exclusive, hence the - 1: a rectangle spanning 0 to 32 marks tile 0
    // alone at tile 32.
    for (int row = top / tile_; row <= (bottom - 1) / tile_; ++row) {
        for (int column = left / tile_; column <= (right - 1) / tile_; ++column) {
            marked_[static_cast<std::size_t>(row * columns_ + column)] = 1;
        }
    }
}

std::vector<SDL_Rect> DirtyTiles::runs() const {
    std::vector<SDL_Rect> result;
    for (int row = 0; row < rows_; ++row) {
        int column = 0;
        while (column < columns_) {
            if (marked_[static_cast<std::size_t>(row * columns_ + column)] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ &&
                   marked_[static_cast<std::size_t>(row * columns_ + column)] != 0) {
                ++column;
            }
            const int x = first * tile_;
            const int y = row * tile_;
            // A partial last tile is cut at the image edge: at width 100, columns 2 and 3 give x =
            // 64 and a width of min(128, 100) - 64 = 36.
            result.push_back(SDL_Rect{x, y, std::min(column * tile_, width_) - x,
                                      std::min(y + tile_, height_) - y});
        }
    }
    return result;
}

void DirtyTiles::clear() {
    std::fill(marked_.begin(), marked_.end(), 0);
}

}  // namespace quarlen
