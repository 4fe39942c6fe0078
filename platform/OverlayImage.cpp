#include "platform/OverlayImage.h"

#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/PixelRows.h"

#include <algorithm>
#include <cstring>

namespace quarlen {

namespace {

Uint32 alpha_at(const SDL_Surface* image, int x, int y) {
    return argb_row(image, y)[x] >> 24;
}

// Whether the tile holds a pixel that is neither fully transparent nor fully opaque.
bool has_partial_alpha(const SDL_Surface* image, const SDL_Rect& tile) {
    for (int y = tile.y; y < tile.y + tile.h; ++y) {
        for (int x = tile.x; x < tile.x + tile.w; ++x) {
            const Uint32 a = alpha_at(image, x, y);
            if (a != 0 && a != 255) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

OverlayImage::OverlayImage(SurfacePtr image, Uint32 frame_format)
    : image_(std::move(image)), opaque_(convert(image_.get(), frame_format)) {
    if (image_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_BYTESPERPIXEL(frame_format) != 4) {
        throw GameError("an overlay needs an ARGB8888 image and a 32-bit frame format");
    }
    plan();
}

void OverlayImage::plan() {
    const int w = image_->w;
    const int h = image_->h;
    // Tiles with partly transparent pixels, merged along each row of tiles.
    std::vector<bool> blended(static_cast<std::size_t>((w + TILE - 1) / TILE));
    for (int ty = 0; ty < h; ty += TILE) {
        const int tile_h = std::min(TILE, h - ty);
        for (int tx = 0, column = 0; tx < w; tx += TILE, ++column) {
            const SDL_Rect tile{tx, ty, std::min(TILE, w - tx), tile_h};
            blended[static_cast<std::size_t>(column)] = has_partial_alpha(image_.get(), tile);
            if (!blended[static_cast<std::size_t>(column)]) {
                continue;
            }
            if (!blended_tiles_.empty() && blended_tiles_.back().y == ty &&
                blended_tiles_.back().x + blended_tiles_.back().w == tx) {
                blended_tiles_.back().w += tile.w;
            } else {
                blended_tiles_.push_back(tile);
            }
        }
        // Opaque runs outside the blended tiles; inside them the blend writes the same pixels.
        for (int y = ty; y < ty + tile_h; ++y) {
            int x = 0;
            while (x < w) {
                const bool inside_blended = blended[static_cast<std::size_t>(x / TILE)];
                if (inside_blended || alpha_at(image_.get(), x, y) != 255) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < w && !blended[static_cast<std::size_t>(x / TILE)] &&
                       alpha_at(image_.get(), x, y) == 255) {
                    ++x;
                }
                opaque_runs_.push_back(Run{start, y, x - start});
            }
        }
    }
}

void OverlayImage::draw(SDL_Surface* frame) const {
    SDL_Rect clip{};
    SDL_GetClipRect(frame, &clip);
    const bool whole_frame = clip.x == 0 && clip.y == 0 && clip.w == frame->w && clip.h == frame->h;
    if (frame->format->format != opaque_->format->format || SDL_MUSTLOCK(frame) || !whole_frame) {
        blit(image_.get(), frame, 0, 0);
        return;
    }
    const int max_x = frame->w;
    const int max_y = frame->h;
    for (const Run& run : opaque_runs_) {
        if (run.y >= max_y || run.x >= max_x) {
            continue;
        }
        const int length = std::min(run.length, max_x - run.x);
        std::memcpy(static_cast<Uint8*>(frame->pixels) +
                        static_cast<std::ptrdiff_t>(run.y) * frame->pitch + run.x * 4,
                    static_cast<const Uint8*>(opaque_->pixels) +
                        static_cast<std::ptrdiff_t>(run.y) * opaque_->pitch + run.x * 4,
                    static_cast<std::size_t>(length) * 4);
    }
    for (const SDL_Rect& tile : blended_tiles_) {
        SDL_Rect source = tile;
        SDL_Rect destination = tile;
        if (SDL_BlitSurface(image_.get(), &source, frame, &destination) < 0) {
            throw sdl_failure("cannot copy image", "");
        }
    }
}

}  // namespace quarlen
