/*
 * Builds the cockpit image in two steps: compose_art() carries out the layout's copies at the
 * picture's resolution, then compose() scales the result once to the surface.
 */
#include "hud/CockpitPicture.h"

#include "core/CockpitPieces.h"
#include "platform/Draw.h"
#include "platform/PixelRows.h"
#include "platform/SurfaceLock.h"

#include <vector>

namespace quarlen {

namespace {

// Each target pixel of the copy takes the source pixel under its centre.
void copy_part(const SDL_Surface* from, const CockpitLayout::Copy& copy, SDL_Surface* to, int to_x,
               int to_y) {
    const SDL_Rect& s = copy.source;
    const SDL_Rect& t = copy.target;
    // The source column for each target column is worked out once and reused for every row. A
    // source one pixel wide always yields its only column; equal widths give a one-to-one copy.
    std::vector<int> columns(static_cast<std::size_t>(t.w));
    for (int x = 0; x < t.w; ++x) {
        columns[static_cast<std::size_t>(x)] =
            s.x + static_cast<int>((2LL * x + 1) * s.w / (2LL * t.w));
    }
    for (int y = 0; y < t.h; ++y) {
        const int source_y = s.y + static_cast<int>((2LL * y + 1) * s.h / (2LL * t.h));
        const Uint32* source_row = argb_row(from, source_y);
        Uint32* target_row = argb_row(to, to_y + t.y + y) + to_x + t.x;
        for (int x = 0; x < t.w; ++x) {
            target_row[x] = source_row[columns[static_cast<std::size_t>(x)]];
        }
    }
}

}  // namespace

SurfacePtr CockpitPicture::compose(SDL_Surface* picture, const CockpitLayout& layout, int width,
                                   int height) {
    // The layout's copies use coordinates for a picture of exactly this size; on a smaller one
    // they would read outside its pixels.
    if (layout.is_plain() || picture->w != CockpitPieces::WIDTH ||
        picture->h != CockpitPieces::HEIGHT) {
        return scale(picture, width, height);
    }
    const SurfacePtr art = compose_art(picture, layout);
    return scale(art.get(), width, height);
}

SurfacePtr CockpitPicture::compose_art(SDL_Surface* picture, const CockpitLayout& layout) {
    // Declared before the locks, so it is destroyed after them and a surface it owns outlives
    // lock_source.
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(picture, holder);
    SurfacePtr art = create_transparent(layout.art_width(), layout.art_height());
    const SurfaceLock lock_source(source);
    const SurfaceLock lock_art(art.get());
    for (const CockpitLayout::Copy& copy : layout.copies()) {
        copy_part(source, copy, art.get(), 0, 0);
    }
    return art;
}

}  // namespace quarlen
