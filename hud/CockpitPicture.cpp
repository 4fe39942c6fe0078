#include "hud/CockpitPicture.h"

#include "core/CockpitPieces.h"
#include "platform/Draw.h"
#include "platform/PixelRows.h"
#include "platform/SurfaceLock.h"

#include <algorithm>
#include <vector>

namespace quarlen {

namespace {

// Each target pixel of the copy takes the source pixel under its centre.
void copy_part(const SDL_Surface* from, const CockpitLayout::Copy& copy, SDL_Surface* to, int to_x,
               int to_y) {
    const SDL_Rect& s = copy.source;
    const SDL_Rect& t = copy.target;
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

// c + (p - c) x weight / 256 for each of the four channels.
Uint32 mix(Uint32 under, Uint32 over, int weight) {
    Uint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int u = static_cast<int>((under >> shift) & 0xFF);
        const int o = static_cast<int>((over >> shift) & 0xFF);
        result |= static_cast<Uint32>(u + (o - u) * weight / 256) << shift;
    }
    return result;
}

// Lays the piece over the composition, its outer pixels blended into what lies under them so that
// the panel around it shows no seam.
void lay_over(const SDL_Surface* picture, const CockpitLayout::Overlay& overlay, SDL_Surface* art) {
    const SDL_Rect& box = overlay.box;
    SurfacePtr piece = create_transparent(box.w, box.h);
    for (const CockpitLayout::Copy& copy : overlay.copies) {
        copy_part(picture, copy, piece.get(), -box.x, -box.y);
    }
    const int feather = CockpitPieces::SPLIT_FEATHER;
    for (int y = 0; y < box.h; ++y) {
        const int art_y = box.y + y;
        if (art_y < 0 || art_y >= art->h) {
            continue;
        }
        const Uint32* from = argb_row(piece.get(), y);
        Uint32* to = argb_row(art, art_y);
        for (int x = 0; x < box.w; ++x) {
            const int art_x = box.x + x;
            if (art_x < 0 || art_x >= art->w) {
                continue;
            }
            const int edge = std::min({x, y, box.w - 1 - x, box.h - 1 - y});
            const int weight = std::min(256, (edge + 1) * 256 / (feather + 1));
            to[art_x] = mix(to[art_x], from[x], weight);
        }
    }
}

}  // namespace

SurfacePtr CockpitPicture::compose(SDL_Surface* picture, const CockpitLayout& layout, int width,
                                   int height) {
    if (layout.is_plain() || picture->w != CockpitPieces::WIDTH ||
        picture->h != CockpitPieces::HEIGHT) {
        return scale(picture, width, height);
    }
    const SurfacePtr art = compose_art(picture, layout);
    return scale(art.get(), width, height);
}

SurfacePtr CockpitPicture::compose_art(SDL_Surface* picture, const CockpitLayout& layout) {
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(picture, holder);
    SurfacePtr art = create_transparent(layout.art_width(), layout.art_height());
    const SurfaceLock lock_source(source);
    const SurfaceLock lock_art(art.get());
    for (const CockpitLayout::Copy& copy : layout.copies()) {
        copy_part(source, copy, art.get(), 0, 0);
    }
    for (const CockpitLayout::Overlay& overlay : layout.overlays()) {
        lay_over(source, overlay, art.get());
    }
    return art;
}

}  // namespace quarlen
