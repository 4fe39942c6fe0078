/*
 * Keeps a frame's changes as one byte per tile plus a list of rectangles. start() ties a zeroed
 * grid to one target, and stop() hands the record over and unties it. merge() joins two records,
 * after which changed_at() answers for both.
 */
#include "platform/DamageLog.h"

#include <algorithm>
#include <utility>

namespace quarlen {

void DamageRecord::merge(const DamageRecord& other) {
    if (anywhere.size() != other.anywhere.size() || tile_columns != other.tile_columns) {
        // Records of different frames: everything counts as changed.
        anywhere.assign(std::max(anywhere.size(), other.anywhere.size()), 1);
        tile_columns = std::max(tile_columns, other.tile_columns);
    } else {
        for (std::size_t i = 0; i < anywhere.size(); ++i) {
            anywhere[i] |= other.anywhere[i];
        }
    }
    in_visible_columns.insert(in_visible_columns.end(), other.in_visible_columns.begin(),
                              other.in_visible_columns.end());
}

bool DamageRecord::changed_at(int x, int y) const {
    // The column needs its own test: with 10 tile columns, an x just past the last would give tile
    // 10, the first of the next row. A y below the grid is caught by the size test instead.
    if (x < 0 || y < 0 || x >= tile_columns * DamageLog::TILE) {
        return false;
    }
    const std::size_t tile =
        static_cast<std::size_t>(y / DamageLog::TILE) * static_cast<std::size_t>(tile_columns) +
        static_cast<std::size_t>(x / DamageLog::TILE);
    return tile < anywhere.size() && anywhere[tile] != 0;
}

void DamageLog::start(const SDL_Surface* target) {
    recorded_ = target;
    record_ = DamageRecord{};
    record_.tile_columns = tile_columns(target->w);
    record_.anywhere.assign(tile_count(target->w, target->h), 0);
}

DamageRecord DamageLog::stop() {
    recorded_ = nullptr;
    return std::exchange(record_, {});
}

void DamageLog::add(const SDL_Surface* target, const SDL_Rect& area, std::vector<SDL_Rect>& to) {
    SDL_Rect changed{};
    // An area wholly outside the clip rectangle adds nothing, so the list holds no empty
    // rectangles.
    if (SDL_IntersectRect(&area, &target->clip_rect, &changed) == SDL_TRUE) {
        to.push_back(changed);
    }
}

}  // namespace quarlen
