#pragma once

#include <SDL.h>

#include <vector>

namespace quarlen {

// Marks which square tiles of a w x h image were drawn on, and hands them back as horizontal runs
// that never overlap, so a mostly empty layer can be blended and cleared only where it was used.
class DirtyTiles {
  public:
    // Side of a tile unless given, pixels.
    static constexpr int TILE = 32;

    // tile: side of a tile, pixels (at least 1).
    DirtyTiles(int width, int height, int tile = TILE);

    // Marks every tile the rectangle touches (clipped to the image).
    void mark(const SDL_Rect& rect);
    // The marked tiles, merged along each row of tiles into rectangles clipped to the image.
    std::vector<SDL_Rect> runs() const;
    void clear();

  private:
    int width_;
    int height_;
    int tile_;
    int columns_;
    int rows_;
    std::vector<unsigned char> marked_;
};

}  // namespace quarlen
