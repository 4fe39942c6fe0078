#include "hud/DirtyTiles.h"

#include <algorithm>

namespace quarlen {

DirtyTiles::DirtyTiles(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      columns_((width_ + TILE - 1) / TILE),
      rows_((height_ + TILE - 1) / TILE),
      marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void DirtyTiles::mark(const SDL_Rect& rect) {
    const int left = std::max(0, rect.x);
    const int top = std::max(0, rect.y);
    const int right = std::min(width_, rect.x + rect.w);
    const int bottom = std::min(height_, rect.y + rect.h);
    if (left >= right || top >= bottom) {
        return;
    }
    for (int row = top / TILE; row <= (bottom - 1) / TILE; ++row) {
        for (int column = left / TILE; column <= (right - 1) / TILE; ++column) {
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
            const int x = first * TILE;
            const int y = row * TILE;
            result.push_back(SDL_Rect{x, y, std::min(column * TILE, width_) - x,
                                      std::min(y + TILE, height_) - y});
        }
    }
    return result;
}

void DirtyTiles::clear() {
    std::fill(marked_.begin(), marked_.end(), 0);
}

}  // namespace quarlen
