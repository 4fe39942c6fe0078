/*
 * Keeps one byte per tile, row after row, and finds a pixel's tile by dividing its coordinates by
 * the tile side. Tiles cut off by the right or bottom edge still get a byte. Queries and merging
 * read those bytes directly, while runs() collects what for_each_run() yields.
 */
#include "platform/TileGrid.h"

namespace quarlen {

// Counts round up from the clamped sizes: width 100 with tile 32 gives (100 + 31) / 32 = 4
// columns.
TileGrid::TileGrid(int width, int height, int tile)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      tile_(std::max(1, tile)),
      columns_((width_ + tile_ - 1) / tile_),
      rows_((height_ + tile_ - 1) / tile_),
      set_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

bool TileGrid::test(int x, int y) const {
    // Division truncates toward zero, so x = -1 would otherwise land in column 0.
    if (x < 0 || y < 0) {
        return false;
    }
    const int column = x / tile_;
    const int row = y / tile_;
    return column < columns_ && row < rows_ &&
           set_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)] != 0;
}

bool TileGrid::any_in(const SDL_Rect& area) const {
    const int left = std::max(0, area.x);
    const int top = std::max(0, area.y);
    const int right = std::min(width_, area.x + area.w);
    const int bottom = std::min(height_, area.y + area.h);
    if (left >= right || top >= bottom) {
        return false;
    }
    // The right and bottom edges are exclusive: with tile 32, an area ending at 64 stops at column
    // 63 / 32 = 1.
    for (int row = top / tile_; row <= (bottom - 1) / tile_; ++row) {
        const Uint8* line = set_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
        for (int column = left / tile_; column <= (right - 1) / tile_; ++column) {
            if (line[column] != 0) {
                return true;
            }
        }
    }
    return false;
}

std::size_t TileGrid::count() const {
    return static_cast<std::size_t>(
        std::count_if(set_.begin(), set_.end(), [](Uint8 tile) { return tile != 0; }));
}

void TileGrid::merge(const TileGrid& other) {
    if (width_ != other.width_ || height_ != other.height_ || tile_ != other.tile_) {
        *this = TileGrid(std::max(width_, other.width_), std::max(height_, other.height_),
                         std::max(tile_, other.tile_));
        set_all();
        return;
    }
    // Equal shapes mean equal indexes name the same tile.
    for (std::size_t i = 0; i < set_.size(); ++i) {
        set_[i] |= other.set_[i];
    }
}

std::vector<SDL_Rect> TileGrid::runs() const {
    std::vector<SDL_Rect> result;
    for_each_run([&result](const SDL_Rect& run) { result.push_back(run); });
    return result;
}

}  // namespace quarlen
