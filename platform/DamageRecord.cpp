#include "platform/DamageRecord.h"

#include <algorithm>

namespace quarlen {

DamageRecord DamageRecord::of_frame(int width, int height) {
    DamageRecord record;
    record.tile_columns = tiles_across(width);
    record.anywhere.assign(tile_count(width, height), 0);
    return record;
}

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
    if (x < 0 || y < 0 || x >= tile_columns * TILE) {
        return false;
    }
    const std::size_t tile = static_cast<std::size_t>(y / TILE) *
                                 static_cast<std::size_t>(tile_columns) +
                             static_cast<std::size_t>(x / TILE);
    return tile < anywhere.size() && anywhere[tile] != 0;
}

}  // namespace quarlen
