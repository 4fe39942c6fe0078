/*
 * Draws shapes and text-free image work in software on SDL surfaces: filling, copying, dimming,
 * scaling and reading pixels. Painting functions take a Canvas, report the area they may change
 * with mark(), then leave the work to SDL or to a SpanWriter, which keeps the surface locked and
 * cuts horizontal runs to the clip rectangle. Curves and polygons are therefore reduced to one or
 * two runs a row. The scaling functions instead bring their source to ARGB8888, lock both surfaces
 * and fill a new image that the caller owns.
 */
#include "platform/Draw.h"

#include "platform/BlendModel.h"
#include "platform/DotPainter.h"
#include "platform/GameError.h"
#include "platform/PixelRows.h"
#include "platform/Resampler.h"
#include "platform/SurfaceLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace quarlen {

namespace {

// Writes one mapped pixel value into horizontal runs of a surface, clipped to its clip rectangle.
// Rows are the unit of work so that shapes cost one bounds check per row, not per pixel.
class SpanWriter {
  public:
    // The surface stays locked for as long as the writer lives. The clip rectangle is read once,
    // here, so a clip changed later goes unseen by this writer.
    SpanWriter(SDL_Surface* target, SDL_Color color)
        : target_(target),
          lock_(target),
          value_(SDL_MapRGBA(target->format, color.r, color.g, color.b, color.a)),
          bytes_(target->format->BytesPerPixel) {
        SDL_GetClipRect(target, &clip_);
    }

    // Pixels x0..x1 (both included) of row y.
    void span(int x0, int x1, int y) const {
        if (y < clip_.y || y >= clip_.y + clip_.h) {
            return;
        }
        // Both ends are inclusive, so the last column allowed is clip_.x + clip_.w - 1. Callers
        // may pass a run whose end lies before its start, as an empty row of a polygon does; it is
        // dropped below, and write_run() gets a count of at least 1.
        x0 = std::max(x0, clip_.x);
        x1 = std::min(x1, clip_.x + clip_.w - 1);
        if (x0 > x1) {
            return;
        }
        auto* row =
            static_cast<Uint8*>(target_->pixels) + static_cast<std::ptrdiff_t>(y) * target_->pitch;
        write_run(row + static_cast<std::ptrdiff_t>(x0) * bytes_, x1 - x0 + 1);
    }

    void pixel(int x, int y) const { span(x, x, y); }

    const SDL_Rect& clip() const { return clip_; }

  private:
    void write_run(Uint8* start, int count) const {
        switch (bytes_) {
            case 4:
                std::fill_n(reinterpret_cast<Uint32*>(start), count, value_);
                break;
            case 2:
                std::fill_n(reinterpret_cast<Uint16*>(start), count, static_cast<Uint16>(value_));
                break;
            case 1:
                std::memset(start, static_cast<int>(value_ & 0xFF),
                            static_cast<std::size_t>(count));
                break;
            default:
                write_run_24(start, count);
                break;
        }
    }

    // No integer type is three bytes wide, so each pixel is copied bytewise. A value of 0x112233
    // lies in memory as 33 22 11 00 on a little-endian machine, where the copy starts at byte 0,
    // and as 00 11 22 33 on a big-endian one, where it skips the leading zero.
    void write_run_24(Uint8* start, int count) const {
        Uint8 bytes[4];
        std::memcpy(bytes, &value_, sizeof bytes);
        // The mapped value holds the pixel's three bytes in its low bytes in native order.
        const int first = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        for (int i = 0; i < count; ++i) {
            std::memcpy(start + (static_cast<std::ptrdiff_t>(i) * 3), bytes + first, 3);
        }
    }

    SDL_Surface* target_;
    SurfaceLock lock_;
    Uint32 value_;
    int bytes_;
    SDL_Rect clip_{};
};

// Negative sizes count as zero. The scaling functions therefore test the size of the surface they
// got, not the w and h they were given, before they divide by it.
SurfacePtr create_surface(int w, int h, Uint32 pixel_format) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, std::max(w, 0), std::max(h, 0), SDL_BITSPERPIXEL(pixel_format), pixel_format));
    if (!surface) {
        throw sdl_failure("cannot create image", "");
    }
    return surface;
}

void set_blend_mode(SDL_Surface* surface, SDL_BlendMode mode) {
    if (SDL_SetSurfaceBlendMode(surface, mode) != 0) {
        throw sdl_failure("cannot set the blend mode of an image", "");
    }
}

// ---- shapes ---------------------------------------------------------------------------------

// Pixels cut off at each end of row `row` of a w x h rectangle whose corners are rounded with
// `radius`: those whose centres lie outside the corner circles.
int rounded_inset(int row, int h, int radius) {
    const int from_edge = std::min(row, h - 1 - row);
    if (from_edge >= radius) {
        return 0;
    }
    // Measured from the row's centre up or down to the corner circle's centre. With radius 4, row
    // 0 has dy = 3.5 and an inset of 4 - sqrt(3.75), about 2.06, which rounds to 2 pixels cut; row
    // 1 has dy = 2.5 and loses 1; rows 2 and 3 lose none.
    const double dy = radius - (from_edge + 0.5);
    const double inset = radius - std::sqrt(static_cast<double>(radius) * radius - dy * dy);
    return std::max(0, static_cast<int>(std::ceil(inset - 0.5)));
}

int limited_radius(const SDL_Rect& rect, int radius) {
    // Half the shorter side is the most a corner can take before it meets its neighbour: a 10 x 6
    // rectangle asked for radius 8 gets 3. The rectangle must not have a negative side, as clamp()
    // needs its upper bound to be no less than 0; rounded_rect() turns such rectangles away.
    return std::clamp(radius, 0, std::min(rect.w, rect.h) / 2);
}

void fill_rounded(const SpanWriter& writer, const SDL_Rect& rect, int radius) {
    for (int row = 0; row < rect.h; ++row) {
        const int inset = rounded_inset(row, rect.h, radius);
        writer.span(rect.x + inset, rect.x + rect.w - 1 - inset, rect.y + row);
    }
}

// The ring between the rounded rectangle and the same shape shrunk by `border` on every side.
void outline_rounded(const SpanWriter& writer, const SDL_Rect& rect, int radius, int border) {
    const SDL_Rect inner{rect.x + border, rect.y + border, rect.w - 2 * border,
                         rect.h - 2 * border};
    // Taking the border off the radius keeps the inner corner circle on the same centre as the
    // outer one, so the ring is equally thick round the bend. A border wider than the radius
    // leaves square inner corners.
    const int inner_radius = std::max(0, radius - border);
    for (int row = 0; row < rect.h; ++row) {
        const int y = rect.y + row;
        const int left = rect.x + rounded_inset(row, rect.h, radius);
        const int right = rect.x + rect.w - 1 - rounded_inset(row, rect.h, radius);
        const int inner_row = y - inner.y;
        // Rows in the top and bottom border have no hole and are painted right across. The others
        // get two runs, one on each side of the inner shape; rounded_rect() comes here only when
        // that shape has some width and height.
        if (inner_row < 0 || inner_row >= inner.h) {
            writer.span(left, right, y);
            continue;
        }
        const int inner_inset = rounded_inset(inner_row, inner.h, inner_radius);
        writer.span(left, inner.x + inner_inset - 1, y);
        writer.span(inner.x + inner.w - inner_inset, right, y);
    }
}

struct Point {
    double x, y;
};

// Fills a convex polygon: every pixel whose centre lies inside it (left and top edges included).
void fill_convex(const SpanWriter& writer, const Point* corners, int count) {
    double top = corners[0].y;
    double bottom = corners[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    const SDL_Rect& clip = writer.clip();
    // A row counts when its centre, y + 0.5, is at or below the top and above the bottom. From 1.5
    // to 3.5 that gives rows 1 and 2: centre 1.5 is in, centre 3.5 is out. Two polygons that share
    // an edge thus do not both paint the pixels on it.
    const int first_row = std::max(static_cast<int>(std::ceil(top - 0.5)), clip.y);
    const int last_row =
        std::min(static_cast<int>(std::ceil(bottom - 0.5)) - 1, clip.y + clip.h - 1);
    for (int y = first_row; y <= last_row; ++y) {
        const double centre = y + 0.5;
        double left = 1e300;
        double right = -1e300;
        for (int i = 0; i < count; ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % count];
            // Edges wholly above or below the row's centre do not cross it, and a level edge would
            // divide by zero. A corner exactly on the centre line is met by both its edges, which
            // does no harm, as only the smallest and largest x are kept.
            if ((centre < a.y && centre < b.y) || (centre > a.y && centre > b.y) || a.y == b.y) {
                continue;
            }
            const double x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // Without a crossing, left and right still hold their huge starting values, which must not
        // reach the conversions to int. The columns are then rounded by the same rule as the rows.
        if (left <= right) {
            writer.span(static_cast<int>(std::ceil(left - 0.5)),
                        static_cast<int>(std::ceil(right - 0.5)) - 1, y);
        }
    }
}

// Clips the segment to the rectangle (Liang-Barsky). False when nothing of it lies inside.
bool clip_segment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                  double right, double bottom) {
    // t0 and t1 bound the part of the segment still inside, as fractions of its length. Each
    // side's p is negative where the segment runs inwards across it, which can raise t0, and
    // positive where it runs outwards, which can lower t1. For x from -10 to 10 and left = 0, p is
    // -20 and q is -10, so t0 becomes 0.5 and the new start is x = 0.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so no crossing exists to divide for: it lies
        // either wholly beyond the side or wholly within it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    // Both new ends are measured from the old start, which the next assignments overwrite.
    const double sx = x1;
    const double sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

void thin_line(const SpanWriter& writer, int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int step_x = x1 < x2 ? 1 : -1;
    const int step_y = y1 < y2 ? 1 : -1;
    // Bresenham's method: error weighs the columns still owed against the rows, with dy kept
    // negative. Both tests below use the value doubled before either step, so one pass may move
    // diagonally. From (0, 0) to (3, 1) error starts at 2, and the pixels are (0, 0), (1, 0), (2,
    // 1) and (3, 1). Equal ends give one pixel.
    int error = dx + dy;
    while (true) {
        writer.pixel(x1, y1);
        if (x1 == x2 && y1 == y2) {
            return;
        }
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += step_x;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += step_y;
        }
    }
}

// Covers the pixels within width / 2 of the segment between two pixel centres, the ends
// included.
void thick_line(const SpanWriter& writer, double x1, double y1, double x2, double y2, int width) {
    // The two ends must differ, or the divisions below have a zero length under them; draw_line()
    // paints that case as a square itself.
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double ux = (x2 - x1) / length;
    const double uy = (y2 - y1) / length;
    const double half = width / 2.0;
    // Half a pixel past each end, so both end pixels are covered as in a one-pixel line.
    const double ax = x1 + 0.5 - 0.5 * ux;
    const double ay = y1 + 0.5 - 0.5 * uy;
    const double bx = x2 + 0.5 + 0.5 * ux;
    const double by = y2 + 0.5 + 0.5 * uy;
    const double nx = -uy * half;
    const double ny = ux * half;
    const Point corners[4] = {
        {ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    // A level line from (2, 5) to (6, 5) of width 3 has ends at x = 2 and x = 7 and sides at y = 4
    // and y = 7, so the polygon covers columns 2 to 6 and rows 4 to 6.
    fill_convex(writer, corners, 4);
}

// Truncation toward zero that stays defined for coordinates far outside any image.
int truncate_coordinate(double value) {
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

}  // namespace

SurfacePtr create_transparent(int w, int h) {
    // SDL clears the pixels of a new surface: transparent black already. A second pass over a
    // full-screen image would cost as much again.
    SurfacePtr image = create_surface(w, h, SDL_PIXELFORMAT_ARGB8888);
    // Blending is switched on so that a later blit of this image lets its transparent pixels show
    // what lies below.
    set_blend_mode(image.get(), SDL_BLENDMODE_BLEND);
    return image;
}

SurfacePtr create_opaque(int w, int h, Uint32 pixel_format) {
    SurfacePtr image = create_surface(w, h, pixel_format);
    set_blend_mode(image.get(), SDL_BLENDMODE_NONE);
    // Cleared by SDL, which is opaque black already in a format without alpha.
    if (SDL_MapRGBA(image->format, 0, 0, 0, 255) != 0) {
        Canvas canvas(image.get());
        fill(canvas, SDL_Color{0, 0, 0, 255});
    }
    return image;
}

SurfacePtr convert(SDL_Surface* image, Uint32 pixel_format) {
    SurfacePtr copy(SDL_ConvertSurfaceFormat(image, pixel_format, 0));
    if (!copy) {
        throw sdl_failure("cannot convert image", "");
    }
    // The source's blend mode is set on the copy explicitly, so that the copy is blitted in the
    // same way as the image it came from.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceBlendMode(image, &mode) != 0) {
        throw sdl_failure("cannot read the blend mode of an image", "");
    }
    set_blend_mode(copy.get(), mode);
    return copy;
}

// Returns the image itself when it already has the format, leaving holder untouched; otherwise
// holder owns the converted copy. The caller must keep both image and holder alive while it uses
// the result, and must not free the result.
SDL_Surface* as_argb8888(SDL_Surface* image, SurfacePtr& holder) {
    if (image->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return image;
    }
    holder.reset(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!holder) {
        throw sdl_failure("cannot convert image", "");
    }
    return holder.get();
}

void fill(Canvas& target, SDL_Color color) {
    // SDL fills no further than the clip rectangle when given no rectangle of its own, so the clip
    // is also the area to mark.
    target.mark(target.clip());
    SDL_Surface* surface = target.surface();
    const Uint32 value = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
    if (SDL_FillRect(surface, nullptr, value) != 0) {
        throw sdl_failure("cannot fill image", "");
    }
}

void fill_rect(Canvas& target, const SDL_Rect& rect, SDL_Color color) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    target.mark(rect);
    SDL_Surface* surface = target.surface();
    const Uint32 value = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
    if (SDL_FillRect(surface, &rect, value) != 0) {
        throw sdl_failure("cannot fill rectangle", "");
    }
}

void blit(SDL_Surface* image, Canvas& target, int x, int y) {
    target.mark(SDL_Rect{x, y, image->w, image->h});
    // SDL takes just the position from this rectangle and writes the clipped area back into it, so
    // the zero width and height have no effect on what is copied.
    SDL_Rect destination{x, y, 0, 0};
    if (SDL_BlitSurface(image, nullptr, target.surface(), &destination) < 0) {
        throw sdl_failure("cannot copy image", "");
    }
}

void blit_part(SDL_Surface* image, const SDL_Rect& part, Canvas& target, int x, int y) {
    // SDL cuts the part to the image, moving the destination along: it stays inside this area.
    target.mark(SDL_Rect{x, y, part.w, part.h});
    SDL_Rect source = part;
    SDL_Rect destination{x, y, part.w, part.h};
    if (SDL_BlitSurface(image, &source, target.surface(), &destination) < 0) {
        throw sdl_failure("cannot copy image", "");
    }
}

void blit_alpha(SDL_Surface* image, Canvas& target, int x, int y, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == 0) {
        return;
    }
    if (alpha == 255) {
        // Leave the image's flags alone: changing them makes SDL re-encode RLE images.
        blit(image, target, x, y);
        return;
    }
    // The fade is set on the image itself and not on the copy, so its own settings are saved
    // first, and nothing else may use the image until they are restored.
    Uint8 previous_alpha = 255;
    SDL_BlendMode previous_mode = SDL_BLENDMODE_NONE;
    if (SDL_GetSurfaceAlphaMod(image, &previous_alpha) != 0 ||
        SDL_GetSurfaceBlendMode(image, &previous_mode) != 0) {
        throw sdl_failure("cannot read the alpha of an image", "");
    }
    // An opaque image only fades when it blends; SDL ignores the alpha of a plain copy.
    if (SDL_SetSurfaceAlphaMod(image, static_cast<Uint8>(alpha)) != 0 ||
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND) != 0) {
        throw sdl_failure("cannot set the alpha of an image", "");
    }
    target.mark(SDL_Rect{x, y, image->w, image->h});
    SDL_Rect destination{x, y, 0, 0};
    const int result = SDL_BlitSurface(image, nullptr, target.surface(), &destination);
    // The settings go back before the result is tested, so a copy that fails also leaves the image
    // as it was.
    SDL_SetSurfaceAlphaMod(image, previous_alpha);
    SDL_SetSurfaceBlendMode(image, previous_mode);
    if (result < 0) {
        throw sdl_failure("cannot copy image", "");
    }
}

void darken(Canvas& target, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == 0) {
        return;
    }
    SDL_Surface* surface = target.surface();
    // Formats without this agreement are dimmed by SDL, blending a black image over the target;
    // the target's clip still limits it. The others are dimmed in place, row by row, which needs
    // neither a second image nor a blit.
    if (!BlendModel::sdl_agreement(surface->format->format).darkens) {
        SurfacePtr black = create_opaque(surface->w, surface->h, surface->format->format);
        blit_alpha(black.get(), target, 0, 0, alpha);
        return;
    }
    const SurfaceLock lock(surface);
    const SDL_Rect clip = target.clip();
    target.mark(clip);
    for (int y = clip.y; y < clip.y + clip.h; ++y) {
        Uint8* bytes = reinterpret_cast<Uint8*>(argb_row(surface, y) + clip.x);
        BlendModel::darken_bytes(bytes, static_cast<std::size_t>(clip.w) * 4, alpha);
    }
}

void darken_around(Canvas& target, int alpha, const SDL_Rect& kept) {
    const SDL_Rect clip = target.clip();
    SDL_Rect inside{};
    // Nothing of the kept part is within the clip, so the whole clip is dimmed.
    if (SDL_IntersectRect(&clip, &kept, &inside) == SDL_FALSE) {
        darken(target, alpha);
        return;
    }
    // The bands above, below, left and right of the kept part, each dimmed through the clip.
    const int right = clip.x + clip.w;
    const int bottom = clip.y + clip.h;
    // The bands do not overlap, so no pixel is dimmed twice. With a clip of 100 x 80 at (0, 0) and
    // a kept part of 40 x 10 at (30, 20), they are 100 x 20 above, 100 x 50 below, and 30 x 10 on
    // either side.
    const SDL_Rect bands[4] = {
        {clip.x, clip.y, clip.w, inside.y - clip.y},
        {clip.x, inside.y + inside.h, clip.w, bottom - (inside.y + inside.h)},
        {clip.x, inside.y, inside.x - clip.x, inside.h},
        {inside.x + inside.w, inside.y, right - (inside.x + inside.w), inside.h},
    };
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            target.set_clip(band);
            darken(target, alpha);
        }
    }
    // The loop narrowed the clip to one band after another; the caller gets its own back.
    target.set_clip(clip);
}

SurfacePtr scale(SDL_Surface* image, int w, int h) {
    SurfacePtr result = create_transparent(w, h);
    if (result->w == 0 || result->h == 0 || image->w == 0 || image->h == 0) {
        return result;
    }
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(image, holder);
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> columns(static_cast<std::size_t>(result->w));
    // The column numbers are the same for every row, so they are worked out once. Going from 4
    // columns to 2 takes columns 1 and 3; from 2 to 4 takes 0, 0, 1, 1. The result stays below
    // source->w, and the 64-bit product cannot overflow for int sizes.
    for (int x = 0; x < result->w; ++x) {
        columns[static_cast<std::size_t>(x)] =
            static_cast<int>((2LL * x + 1) * source->w / (2LL * result->w));
    }
    // Declared after holder, so the lock is released before a converted copy is freed.
    const SurfaceLock lock_source(source);
    const SurfaceLock lock_result(result.get());
    for (int y = 0; y < result->h; ++y) {
        const int source_y = static_cast<int>((2LL * y + 1) * source->h / (2LL * result->h));
        const Uint32* from = argb_row(source, source_y);
        Uint32* to = argb_row(result.get(), y);
        for (int x = 0; x < result->w; ++x) {
            to[x] = from[columns[static_cast<std::size_t>(x)]];
        }
    }
    return result;
}

SurfacePtr smooth_scale(SDL_Surface* image, int w, int h) {
    SurfacePtr result = create_transparent(w, h);
    if (result->w == 0 || result->h == 0 || image->w == 0 || image->h == 0) {
        return result;
    }
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(image, holder);
    const SurfaceLock lock_source(source);
    const SurfaceLock lock_result(result.get());
    // The part asked for is the whole scaled image, so nothing is cropped, unlike in
    // cover_scale().
    Resampler().scale_part(source, result->w, result->h, SDL_Rect{0, 0, result->w, result->h},
                           result.get());
    return result;
}

SurfacePtr cover_scale(SDL_Surface* image, int w, int h) {
    SurfacePtr result = create_transparent(w, h);
    if (result->w == 0 || result->h == 0 || image->w == 0 || image->h == 0) {
        return result;
    }
    // The scaled size, rounded to whole pixels but never short of the target.
    const long long iw = image->w;
    const long long ih = image->h;
    int cover_w = w;
    int cover_h = h;
    // Compares w / iw with h / ih without dividing. The side needing the larger factor fits
    // exactly and the other overshoots. A 400 x 300 image for a 200 x 100 target compares 60000
    // with 40000, so the width stays 200 and the height becomes 150.
    if (w * ih >= h * iw) {
        cover_h = std::max(h, static_cast<int>((2 * ih * w + iw) / (2 * iw)));
    } else {
        cover_w = std::max(w, static_cast<int>((2 * iw * h + ih) / (2 * ih)));
    }
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(image, holder);
    const SurfaceLock lock_source(source);
    const SurfaceLock lock_result(result.get());
    // The window is centred in the scaled image, so the excess is cut evenly from both ends: 150
    // rows for a target of 100 start at row 25.
    Resampler().scale_part(source, cover_w, cover_h,
                           SDL_Rect{(cover_w - w) / 2, (cover_h - h) / 2, w, h}, result.get());
    return result;
}

void draw_line(Canvas& target, SDL_Color color, double x1, double y1, double x2, double y2,
               int width) {
    if (width < 1 || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) ||
        !std::isfinite(y2)) {
        return;
    }
    SDL_Surface* surface = target.surface();
    const SpanWriter writer(surface, color);
    // Far-away parts cannot reach the image; cutting them keeps the work bounded by its size.
    // The cut is made at the image's edges, not the clip rectangle's: where a line is cut moves
    // its pixels a little, and a line must look the same whatever part of it is drawn.
    const double margin = width + 2.0;
    // Moves the four coordinates in place. The margin leaves room for the line's thickness, so a
    // line running just outside the image can still show its edge.
    if (!clip_segment(x1, y1, x2, y2, -margin, -margin, surface->w + margin, surface->h + margin)) {
        return;
    }
    const int ix1 = truncate_coordinate(x1);
    const int iy1 = truncate_coordinate(y1);
    const int ix2 = truncate_coordinate(x2);
    const int iy2 = truncate_coordinate(y2);
    // The box reaches width + 1 pixels past the ends each way, enough for half the width, the half
    // pixel added at each end and the fraction lost to truncation. For width 3 and x from 10 to 20
    // it spans 6 to 24.
    target.mark(SDL_Rect{std::min(ix1, ix2) - width - 1, std::min(iy1, iy2) - width - 1,
                         std::abs(ix2 - ix1) + 2 * width + 3, std::abs(iy2 - iy1) + 2 * width + 3});
    if (width == 1) {
        thin_line(writer, ix1, iy1, ix2, iy2);
    } else if (x1 == x2 && y1 == y2) {
        // A thick line without length becomes a square of width x width. An even width cannot be
        // centred and leans to the left and top: width 4 at x = 10 covers 8 to 11.
        for (int y = iy1 - width / 2; y < iy1 - width / 2 + width; ++y) {
            writer.span(ix1 - width / 2, ix1 - width / 2 + width - 1, y);
        }
    } else {
        thick_line(writer, x1, y1, x2, y2, width);
    }
}

void fill_circle(Canvas& target, SDL_Color color, int cx, int cy, int radius) {
    if (radius < 0) {
        return;
    }
    // The painter lasts for this one statement, and its destructor marks the circle's box, so no
    // mark is made here.
    if (radius <= DotPainter::LARGEST_RADIUS && DotPainter::paints_directly(target.surface())) {
        DotPainter(target).paint(color, cx, cy, radius);
        return;
    }
    target.mark(SDL_Rect{cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1});
    const SpanWriter writer(target.surface(), color);
    // dx^2 + dy^2 <= r^2 + r: the pixel centres inside a circle of radius r + 1/2, so that small
    // circles look round and the diameter is 2r + 1.
    const long long limit = static_cast<long long>(radius) * radius + radius;
    // The half width can only shrink as the rows move away from the centre, so it carries on from
    // the row before. For radius 2 the limit is 6: rows 0 and 1 keep a half width of 2, and row 2
    // drops to 1, since 4 + 4 exceeds 6.
    long long half = radius;
    for (long long dy = 0; dy <= radius; ++dy) {
        while (half > 0 && half * half + dy * dy > limit) {
            --half;
        }
        const int h = static_cast<int>(half);
        const int d = static_cast<int>(dy);
        writer.span(cx - h, cx + h, cy + d);
        // The middle row is its own mirror image and is written once.
        if (d != 0) {
            writer.span(cx - h, cx + h, cy - d);
        }
    }
}

void fill_ellipse(Canvas& target, SDL_Color color, const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    target.mark(rect);
    const SpanWriter writer(target.surface(), color);
    const double a = rect.w / 2.0;
    const double b = rect.h / 2.0;
    const double centre_x = rect.x + a;
    for (int row = 0; row < rect.h; ++row) {
        // The row's centre as a fraction of the half height, from which the circle equation gives
        // the half width. In a 4 x 4 rectangle at x = 0, row 0 has dy = -0.75 and a half width of
        // about 1.32, covering columns 1 and 2; row 1 covers 0 to 3.
        const double dy = (row + 0.5 - b) / b;
        const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        int left = static_cast<int>(std::ceil(centre_x - half - 0.5));
        int right = static_cast<int>(std::floor(centre_x + half - 0.5));
        // No pixel centre falls inside this row. A centre at x = 5.5 then gives column 5 alone,
        // and one at x = 5 gives columns 4 and 5.
        if (left > right) {
            // The tip of a narrow ellipse: keep the middle pixel(s) so it reaches the rectangle.
            left = static_cast<int>(std::floor(centre_x - 0.5));
            right = static_cast<int>(std::ceil(centre_x - 0.5));
        }
        writer.span(std::max(left, rect.x), std::min(right, rect.x + rect.w - 1), rect.y + row);
    }
}

void rounded_rect(Canvas& target, SDL_Color color, const SDL_Rect& rect, int radius,
                  int border_width) {
    if (rect.w <= 0 || rect.h <= 0 || border_width < 0) {
        return;
    }
    target.mark(rect);
    const SpanWriter writer(target.surface(), color);
    const int r = limited_radius(rect, radius);
    // A border of 0 asks for a filled shape, and one that meets itself in the middle leaves no
    // hole: 3 on a 10 x 6 rectangle is filled too.
    if (border_width == 0 || 2 * border_width >= std::min(rect.w, rect.h)) {
        fill_rounded(writer, rect, r);
    } else {
        outline_rounded(writer, rect, r, border_width);
    }
}

SDL_Color read_pixel(SDL_Surface* surface, int x, int y) {
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        throw GameError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") lies outside the image");
    }
    const SurfaceLock lock(surface);
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch +
                      static_cast<std::ptrdiff_t>(x) * bytes;
    Uint32 value = 0;
    switch (bytes) {
        case 4:
            std::memcpy(&value, at, 4);
            break;
        case 2: {
            Uint16 v16 = 0;
            std::memcpy(&v16, at, 2);
            value = v16;
            break;
        }
        case 1:
            value = *at;
            break;
        default: {
            Uint8 raw[4] = {0, 0, 0, 0};
            std::memcpy(raw + (SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0), at, 3);
            std::memcpy(&value, raw, 4);
            break;
        }
    }
    SDL_Color color{};
    // SDL widens narrower channels to 0..255 and reports alpha 255 for a format without alpha, so
    // a colour painted earlier may not read back exactly.
    SDL_GetRGBA(value, surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace quarlen
