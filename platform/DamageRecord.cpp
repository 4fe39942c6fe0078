/*
 * Makes records in which nothing has changed yet and joins them, leaving the tile work to the
 * grid.
 */
#include "platform/DamageRecord.h"

namespace quarlen {

DamageRecord DamageRecord::of_frame(int width, int height) {
    DamageRecord record;
    record.anywhere = TileGrid(width, height, TILE);
    return record;
}

void DamageRecord::merge(const DamageRecord& other) {
    anywhere.merge(other.anywhere);
    // Appended as they are: overlapping or repeated rectangles stay in the list.
    in_visible_columns.insert(in_visible_columns.end(), other.in_visible_columns.begin(),
                              other.in_visible_columns.end());
}

}  // namespace quarlen
