#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quarlen {

// Square tiles over a width x height image, each set or clear: where drawing may have changed
// the image, or where an image holds pixels of some kind. Thousands of small marks make a grid
// rather than thousands of rectangles, and the set tiles come back as runs along each row of
// tiles, rectangles that never overlap.
class TileGrid {
  public:
    // A grid of no tiles.
    TileGrid() = default;
    // All clear; tile: side of a tile, pixels (at least 1).
    TileGrid(int width, int height, int tile);

    int width() const { return width_; }
    int height() const { return height_; }
    int tile() const { return tile_; }
    // Tiles a row of tiles, and rows of tiles.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Sets every tile the rectangle reaches, cut to the image.
    void mark(const SDL_Rect& area) {
        const int left = std::max(0, area.x);
        const int top = std::max(0, area.y);
        const int right = std::min(width_, area.x + area.w);
        const int bottom = std::min(height_, area.y + area.h);
        if (left < right && top < bottom) {
            mark_inside(SDL_Rect{left, top, right - left, bottom - top});
        }
    }
    // As mark(), for a rectangle already inside the image and not empty: the cheap form, for
    // callers that cut it already.
    void mark_inside(const SDL_Rect& inside) {
        const int first = inside.x / tile_;
        const int end = (inside.x + inside.w - 1) / tile_ + 1;
        for (int row = inside.y / tile_; row <= (inside.y + inside.h - 1) / tile_; ++row) {
            Uint8* line = set_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
            std::fill(line + first, line + end, Uint8{1});
        }
    }
    // Whether the tile holding pixel (x, y) is set; false past the tiles.
    bool test(int x, int y) const;
    // Whether any tile the rectangle reaches is set.
    bool any_in(const SDL_Rect& area) const;
    // Tiles set.
    std::size_t count() const;

    // Sets the tiles `other` sets. A grid of another shape (another image, or another tile)
    // leaves this one covering the larger extent with every tile set.
    void merge(const TileGrid& other);
    void clear() { std::fill(set_.begin(), set_.end(), Uint8{0}); }
    void set_all() { std::fill(set_.begin(), set_.end(), Uint8{1}); }

    // Calls run(rect) for each run of set tiles, row of tiles by row of tiles, left to right:
    // the tiles of the run as one rectangle cut to the image, each run as long as it goes.
    template <typename Run>
    void for_each_run(Run run) const {
        for (int row = 0; row < rows_; ++row) {
            const Uint8* line = set_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
            int column = 0;
            while (column < columns_) {
                if (line[column] == 0) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns_ && line[column] != 0) {
                    ++column;
                }
                run(run_rect(row, first, column));
            }
        }
    }
    // The runs for_each_run() visits, in its order.
    std::vector<SDL_Rect> runs() const;

  private:
    // Tiles first .. end - 1 of a row of tiles, cut to the image.
    SDL_Rect run_rect(int row, int first, int end) const {
        const int x = first * tile_;
        const int y = row * tile_;
        return SDL_Rect{x, y, std::min(end * tile_, width_) - x, std::min(y + tile_, height_) - y};
    }

    int width_ = 0;
    int height_ = 0;
    int tile_ = 1;
    int columns_ = 0;
    int rows_ = 0;
    // Row of tiles by row of tiles, columns_ a row: 1 where set.
    std::vector<Uint8> set_;
};

}  // namespace quarlen
