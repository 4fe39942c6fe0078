#include "platform/OverlayImage.h"

#include "platform/BlendModel.h"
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

// Copies `count` pixels. The pieces of the cockpit copied again are mostly a tile or less wide,
// thousands a frame: copied inline, they do not each pay for a call.
void copy_pixels(Uint32* to, const Uint32* from, int count) {
    constexpr int LONG = 64;
    if (count >= LONG) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * 4);
        return;
    }
    for (; count >= 8; count -= 8, to += 8, from += 8) {
        std::memcpy(to, from, 32);
    }
    for (; count > 0; --count, ++to, ++from) {
        std::memcpy(to, from, 4);
    }
}

// For runs ordered by row: the index of each row's first run (or of the next row's, when it has
// none), and one past the last run at index `rows`.
template <typename Run>
std::vector<std::size_t> row_starts(const std::vector<Run>& runs, int rows) {
    std::vector<std::size_t> start(static_cast<std::size_t>(rows) + 1, runs.size());
    for (std::size_t i = runs.size(); i-- > 0;) {
        start[static_cast<std::size_t>(runs[i].y)] = i;
    }
    for (std::size_t y = static_cast<std::size_t>(rows); y-- > 0;) {
        start[y] = std::min(start[y], start[y + 1]);
    }
    return start;
}

}  // namespace

OverlayImage::OverlayImage(SurfacePtr image, Uint32 frame_format)
    : image_(std::move(image)), opaque_(convert(image_.get(), frame_format)) {
    if (image_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_BYTESPERPIXEL(frame_format) != 4) {
        throw GameError("an overlay needs an ARGB8888 image and a 32-bit frame format");
    }
    direct_ = BlendModel::sdl_agreement(frame_format).blends;
    if (direct_) {
        plan_direct();
    } else {
        window_bounds_ = SDL_Rect{0, 0, image_->w, image_->h};
        plan_tiles();
    }
}

void OverlayImage::plan_direct() {
    for (int y = 0; y < image_->h; ++y) {
        const Uint32* row = argb_row(image_.get(), y);
        int x = 0;
        while (x < image_->w) {
            const Uint32 a = row[x] >> 24;
            const int start = x;
            if (a == 255) {
                while (x < image_->w && (row[x] >> 24) == 255) {
                    ++x;
                }
                covering_runs_.push_back(Run{start, y, x - start});
                continue;
            }
            while (x < image_->w && (row[x] >> 24) != 255) {
                ++x;
            }
            uncovered_runs_.push_back(Run{start, y, x - start});
            for (int i = start; i < x; ++i) {
                const Uint32 alpha = row[i] >> 24;
                if (alpha == 0) {
                    continue;
                }
                if (translucent_runs_.empty() || translucent_runs_.back().y != y ||
                    translucent_runs_.back().x + translucent_runs_.back().length != i) {
                    translucent_runs_.push_back(Run{i, y, 0});
                }
                ++translucent_runs_.back().length;
                translucent_pixels_.push_back(row[i]);
            }
        }
    }
    visible_columns_.assign(static_cast<std::size_t>(image_->h), {0, 0});
    for (const Run& run : uncovered_runs_) {
        auto& [first, last] = visible_columns_[static_cast<std::size_t>(run.y)];
        first = first == last ? run.x : std::min(first, run.x);
        last = std::max(last, run.x + run.length);
        const SDL_Rect span{run.x, run.y, run.length, 1};
        if (window_bounds_.w == 0) {
            window_bounds_ = span;
        } else {
            SDL_UnionRect(&window_bounds_, &span, &window_bounds_);
        }
    }
    covering_row_start_ = row_starts(covering_runs_, image_->h);
    // The grids of opaque and of partly transparent pixels, in the damage record's tiles.
    covering_tiles_ = TileGrid(image_->w, image_->h, DamageRecord::TILE);
    translucent_tiles_ = covering_tiles_;
    for (const Run& run : covering_runs_) {
        const auto [first, last] = visible_columns_[static_cast<std::size_t>(run.y)];
        if (run.x >= first && run.x + run.length <= last) {
            inner_covering_runs_.push_back(run);
        }
        covering_tiles_.mark_inside(SDL_Rect{run.x, run.y, run.length, 1});
    }
    inner_row_start_ = row_starts(inner_covering_runs_, image_->h);
    for (const Run& run : translucent_runs_) {
        translucent_tiles_.mark_inside(SDL_Rect{run.x, run.y, run.length, 1});
    }
}

void OverlayImage::plan_tiles() {
    const int w = image_->w;
    const int h = image_->h;
    // Tiles with partly transparent pixels, blended through SDL in runs along each row of tiles.
    TileGrid blended(w, h, TILE);
    for (int ty = 0; ty < h; ty += TILE) {
        for (int tx = 0; tx < w; tx += TILE) {
            const SDL_Rect tile{tx, ty, std::min(TILE, w - tx), std::min(TILE, h - ty)};
            if (has_partial_alpha(image_.get(), tile)) {
                blended.mark_inside(tile);
            }
        }
    }
    blended_tiles_ = blended.runs();
    // Opaque runs outside the blended tiles; inside them the blend writes the same pixels.
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            if (blended.test(x, y) || alpha_at(image_.get(), x, y) != 255) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && !blended.test(x, y) && alpha_at(image_.get(), x, y) == 255) {
                ++x;
            }
            opaque_runs_.push_back(Run{start, y, x - start});
        }
    }
}

bool OverlayImage::fast_path(SDL_Surface* frame) const {
    const SDL_Rect& clip = frame->clip_rect;
    const bool whole_frame = clip.x == 0 && clip.y == 0 && clip.w == frame->w && clip.h == frame->h;
    return frame->format->format == opaque_->format->format && !SDL_MUSTLOCK(frame) && whole_frame;
}

bool OverlayImage::runs_fit(SDL_Surface* frame) const {
    return direct_ && frame->format->format == opaque_->format->format && !SDL_MUSTLOCK(frame) &&
           frame->w == image_->w && frame->h == image_->h;
}

void OverlayImage::draw(Canvas& canvas) const {
    SDL_Surface* frame = canvas.surface();
    if (!fast_path(frame)) {
        blit(image_.get(), canvas, 0, 0);
        return;
    }
    canvas.mark(SDL_Rect{0, 0, image_->w, image_->h});
    if (direct_) {
        draw_direct(frame);
    } else {
        draw_tiles(frame);
    }
}

const VisibleColumns* OverlayImage::visible_columns(const Canvas& canvas) const {
    SDL_Surface* frame = canvas.surface();
    if (!runs_fit(frame) || !fast_path(frame)) {
        return nullptr;
    }
    return &visible_columns_;
}

void OverlayImage::fill_uncovered(Canvas& canvas, SDL_Color color, const FrameDisc* keep_out,
                                  const DamageRecord* changed) const {
    SDL_Surface* frame = canvas.surface();
    if (!runs_fit(frame)) {
        fill(canvas, color);
        return;
    }
    // Every pixel that is not opaque lies in the window's bounds.
    canvas.mark(window_bounds_);
    // Like fill(), this keeps to the clip rectangle.
    const SDL_Rect& clip = frame->clip_rect;
    const Uint32 value = SDL_MapRGBA(frame->format, color.r, color.g, color.b, color.a);
    // A value of four equal bytes, such as black, is filled by memset, which is faster still.
    const bool bytewise = value == (value & 0xFF) * 0x01010101u;
    const auto fill_span = [frame, value, bytewise](int y, int from, int to) {
        if (from >= to) {
            return;
        }
        Uint32* start = argb_row(frame, y) + from;
        if (bytewise) {
            std::memset(start, static_cast<int>(value & 0xFF),
                        static_cast<std::size_t>(to - from) * 4);
        } else {
            std::fill_n(start, to - from, value);
        }
    };
    if (changed != nullptr) {
        mark_stale_tiles(*changed);
    }
    for (const Run& run : uncovered_runs_) {
        if (run.y < clip.y || run.y >= clip.y + clip.h) {
            continue;
        }
        const int from = std::max(run.x, clip.x);
        const int to = std::min(run.x + run.length, clip.x + clip.w);
        // Columns skip.first .. skip.second - 1 are kept out.
        const std::pair<int, int> skip =
            keep_out != nullptr ? keep_out->row_span(run.y) : std::pair{to, to};
        // Columns a .. b - 1 of this row, but for those keep_out holds.
        const auto fill_part = [&](int a, int b) {
            if (skip.first >= skip.second) {
                fill_span(run.y, a, b);
                return;
            }
            fill_span(run.y, a, std::min(b, skip.first));
            fill_span(run.y, std::max(a, skip.second), b);
        };
        if (changed == nullptr) {
            fill_part(from, to);
            continue;
        }
        // Only the stretches of stale tiles.
        const std::size_t tile_row = static_cast<std::size_t>(run.y / stale_tiles_.tile());
        for (std::size_t i = stale_row_start_[tile_row]; i < stale_row_start_[tile_row + 1]; ++i) {
            fill_part(std::max(from, stale_stretches_[i].first),
                      std::min(to, stale_stretches_[i].second));
        }
    }
}

void OverlayImage::mark_stale_tiles(const DamageRecord& changed) const {
    stale_tiles_ = translucent_tiles_;
    stale_tiles_.merge(changed.anywhere);
    for (const SDL_Rect& area : changed.in_visible_columns) {
        stale_tiles_.mark(area);
    }
    // Each tile row's stretches of stale tiles, as pixel columns.
    const int tile_rows = stale_tiles_.rows();
    stale_stretches_.clear();
    stale_row_start_.assign(static_cast<std::size_t>(tile_rows) + 1, 0);
    // Rows up to the one of each stretch start where it does.
    std::size_t next_row = 0;
    const auto start_rows_up_to = [this, &next_row](std::size_t row) {
        for (; next_row <= row; ++next_row) {
            stale_row_start_[next_row] = stale_stretches_.size();
        }
    };
    stale_tiles_.for_each_run([&](const SDL_Rect& run) {
        start_rows_up_to(static_cast<std::size_t>(run.y / stale_tiles_.tile()));
        stale_stretches_.emplace_back(run.x, run.x + run.w);
    });
    start_rows_up_to(static_cast<std::size_t>(tile_rows));
}

void OverlayImage::copy_runs(SDL_Surface* frame, const std::vector<Run>& runs) const {
    const int max_x = frame->w;
    const int max_y = frame->h;
    for (const Run& run : runs) {
        if (run.y >= max_y || run.x >= max_x) {
            continue;
        }
        const int length = std::min(run.length, max_x - run.x);
        std::memcpy(argb_row(frame, run.y) + run.x, argb_row(opaque_.get(), run.y) + run.x,
                    static_cast<std::size_t>(length) * 4);
    }
}

void OverlayImage::redraw(Canvas& canvas, const DamageRecord& changed) const {
    SDL_Surface* frame = canvas.surface();
    if (!runs_fit(frame) || !fast_path(frame)) {
        draw(canvas);
        return;
    }
    // Changes over most of the frame (the exit confirmation dims it all) are no cheaper to walk
    // piece by piece than the whole image in one pass.
    const auto changed_tiles = static_cast<long long>(changed.anywhere.count());
    constexpr long long TILE_AREA = static_cast<long long>(DamageRecord::TILE) * DamageRecord::TILE;
    if (4 * changed_tiles * TILE_AREA >= 3LL * frame->w * frame->h) {
        canvas.mark(SDL_Rect{0, 0, image_->w, image_->h});
        draw_direct(frame);
        return;
    }
    // Each row of changed tiles, one stretch of them at a time.
    changed.anywhere.for_each_run([&](const SDL_Rect& area) {
        if (covering_tiles_.any_in(area)) {
            canvas.mark(area);
            copy_runs_inside(frame, area, covering_runs_, covering_row_start_);
        }
    });
    for (const SDL_Rect& area : changed.in_visible_columns) {
        canvas.mark(area);
        copy_runs_inside(frame, area, inner_covering_runs_, inner_row_start_);
    }
    // The partly transparent pixels, blended anew, all lie in the window's bounds.
    canvas.mark(window_bounds_);
    blend_translucent(frame);
}

void OverlayImage::copy_runs_inside(SDL_Surface* frame, const SDL_Rect& area,
                                    const std::vector<Run>& runs,
                                    const std::vector<std::size_t>& row_start) const {
    const SDL_Rect whole{0, 0, image_->w, image_->h};
    SDL_Rect inside{};
    if (SDL_IntersectRect(&area, &whole, &inside) == SDL_FALSE) {
        return;
    }
    const int right = inside.x + inside.w;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        const std::size_t end = row_start[static_cast<std::size_t>(y) + 1];
        for (std::size_t i = row_start[static_cast<std::size_t>(y)]; i < end; ++i) {
            const Run& run = runs[i];
            const int from = std::max(run.x, inside.x);
            const int to = std::min(run.x + run.length, right);
            if (from < to) {
                copy_pixels(argb_row(frame, y) + from, argb_row(opaque_.get(), y) + from,
                            to - from);
            }
        }
    }
}

void OverlayImage::draw_direct(SDL_Surface* frame) const {
    copy_runs(frame, covering_runs_);
    blend_translucent(frame);
}

void OverlayImage::blend_translucent(SDL_Surface* frame) const {
    // The runs lie a row or more apart, too far for the processor to see the pattern: the frame
    // row of a run a few ahead is asked for while this one is blended.
    constexpr std::size_t AHEAD = 8;
    const Uint32* source = translucent_pixels_.data();
    for (std::size_t r = 0; r < translucent_runs_.size(); ++r) {
        const Run& run = translucent_runs_[r];
        if (r + AHEAD < translucent_runs_.size()) {
            const Run& next = translucent_runs_[r + AHEAD];
            if (next.y < frame->h && next.x < frame->w) {
                prefetch_line(argb_row(frame, next.y) + next.x);
            }
        }
        if (run.y < frame->h && run.x < frame->w) {
            const int length = std::min(run.length, frame->w - run.x);
            Uint32* target = argb_row(frame, run.y) + run.x;
            for (int i = 0; i < length; ++i) {
                target[i] = BlendModel::blend_translucent(source[i], target[i]);
            }
        }
        source += run.length;
    }
}

void OverlayImage::draw_tiles(SDL_Surface* frame) const {
    copy_runs(frame, opaque_runs_);
    for (const SDL_Rect& tile : blended_tiles_) {
        SDL_Rect source = tile;
        SDL_Rect destination = tile;
        if (SDL_BlitSurface(image_.get(), &source, frame, &destination) < 0) {
            throw sdl_failure("cannot copy image", "");
        }
    }
}

}  // namespace quarlen
