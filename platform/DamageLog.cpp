#include "platform/DamageLog.h"

#include <utility>

namespace quarlen {

void DamageLog::start(const SDL_Surface* target) {
    recorded_ = target;
    record_ = DamageRecord{};
    size_ = SDL_Point{target->w, target->h};
    tile_columns_ = (target->w + TILE - 1) / TILE;
    tile_rows_ = (target->h + TILE - 1) / TILE;
    tiles_.assign(static_cast<std::size_t>(tile_columns_) * static_cast<std::size_t>(tile_rows_),
                  0);
}

DamageRecord DamageLog::stop() {
    recorded_ = nullptr;
    DamageRecord record = std::exchange(record_, {});
    const SDL_Rect whole{0, 0, size_.x, size_.y};
    for (int row = 0; row < tile_rows_; ++row) {
        const Uint8* tiles = tiles_.data() + static_cast<std::ptrdiff_t>(row) * tile_columns_;
        int column = 0;
        while (column < tile_columns_) {
            if (tiles[column] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tile_columns_ && tiles[column] != 0) {
                ++column;
            }
            const SDL_Rect run{first * TILE, row * TILE, (column - first) * TILE, TILE};
            SDL_Rect inside{};
            SDL_IntersectRect(&run, &whole, &inside);
            record.anywhere.push_back(inside);
        }
    }
    tiles_.clear();
    return record;
}

void DamageLog::add(const SDL_Surface* target, const SDL_Rect& area, std::vector<SDL_Rect>& to) {
    SDL_Rect changed{};
    if (SDL_IntersectRect(&area, &target->clip_rect, &changed) == SDL_TRUE) {
        to.push_back(changed);
    }
}

}  // namespace quarlen
