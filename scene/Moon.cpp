#include "scene/Moon.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/PixelRows.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {

constexpr const char* MOON_IMAGE_PATH = "images/moon.png";
constexpr const char* MARS_IMAGE_PATH = "images/mars.png";
// The softened copy is the image shrunk to this share of its size and enlarged back.
constexpr double BLUR_SHRINK = 0.96;
// Parallax, pixels per unit of camera angle, at the nearest depth and from START_DEPTH on.
constexpr double NEAR_PARALLAX = 1.5;
constexpr double FAR_PARALLAX = 8.0;
// Depth at which the planet is drawn at its own size, world units.
constexpr double UNIT_SCALE_DEPTH = 1500;
// Depth span over which the whole remaining distance scale is laid out, world units.
constexpr double DEPTH_SPAN = 7700;
// Screen motion, pixels, above which the softened image is drawn, and above which a trail shows.
constexpr double BLUR_MOTION = 0.3;
constexpr double TRAIL_MOTION = 0.1;
// Trail length per pixel of motion, and its longest, pixels.
constexpr double TRAIL_PER_PIXEL = 20;
constexpr double MAX_TRAIL = 25;
// Alpha of the farthest ghost copy.
constexpr double TRAIL_ALPHA = 18;

// Truncation toward zero that stays defined for positions far off any screen.
int to_pixel(double value) {
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// ---- scaling of a part of the image ---------------------------------------------------------
//
// Computes the pixels that smooth_scale() would give in one rectangle of the scaled image, with
// the same filter (bilinear when enlarging, area average when shrinking, on premultiplied
// colour), so a planet many times the screen's size costs no more than the screen.

// For each output index of a range, the source indices and weights that make it. Output o of the
// range uses taps first[o] .. first[o + 1] - 1.
struct Taps {
    std::vector<int> first;
    std::vector<int> index;
    std::vector<float> weight;

    void add(int source_index, double source_weight) {
        index.push_back(source_index);
        weight.push_back(static_cast<float>(source_weight));
    }
};

void add_area_taps(Taps& taps, int source_size, double ratio, int output) {
    const double begin = output * ratio;
    const double end = begin + ratio;
    for (int i = static_cast<int>(begin); i < source_size && i < end; ++i) {
        const double overlap = std::min<double>(i + 1, end) - std::max<double>(i, begin);
        if (overlap > 0.0) {
            taps.add(i, overlap / ratio);
        }
    }
}

void add_bilinear_taps(Taps& taps, int source_size, double ratio, int output) {
    const double centre = std::clamp((output + 0.5) * ratio - 0.5, 0.0, source_size - 1.0);
    const int i0 = static_cast<int>(centre);
    const double t = centre - i0;
    taps.add(i0, 1.0 - t);
    if (t > 0.0) {
        taps.add(std::min(i0 + 1, source_size - 1), t);
    }
}

// Taps of outputs from .. from + count - 1 of a source_size -> target_size resampling.
Taps resampling_taps(int source_size, int target_size, int from, int count) {
    Taps taps;
    const double ratio = static_cast<double>(source_size) / target_size;
    for (int o = from; o < from + count; ++o) {
        taps.first.push_back(static_cast<int>(taps.index.size()));
        if (ratio > 1.0) {
            add_area_taps(taps, source_size, ratio, o);
        } else {
            add_bilinear_taps(taps, source_size, ratio, o);
        }
    }
    taps.first.push_back(static_cast<int>(taps.index.size()));
    return taps;
}

// Source pixels first .. first + count - 1 of one row as premultiplied RGBA reals (0..255).
void premultiply_span(const Uint32* row, int first, int count, std::vector<float>& out) {
    out.resize(static_cast<std::size_t>(count) * 4);
    float* to = out.data();
    for (int x = first; x < first + count; ++x, to += 4) {
        const Uint32 pixel = row[x];
        const auto a = static_cast<float>(pixel >> 24);
        const float alpha = a / 255.0f;
        to[0] = static_cast<float>((pixel >> 16) & 0xFF) * alpha;
        to[1] = static_cast<float>((pixel >> 8) & 0xFF) * alpha;
        to[2] = static_cast<float>(pixel & 0xFF) * alpha;
        to[3] = a;
    }
}

// One source row resampled to the columns of the taps, stored as four planes (red, green, blue,
// alpha) of one value per output column, so later passes run along plain arrays. `span` holds the
// row's premultiplied pixels from source column `first_column` on.
void resample_row(const std::vector<float>& span, int first_column, const Taps& columns,
                  float* to) {
    const auto outputs = static_cast<std::size_t>(columns.first.size() - 1);
    for (std::size_t o = 0; o < outputs; ++o) {
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int t = columns.first[o]; t < columns.first[o + 1]; ++t) {
            const float* p =
                span.data() + static_cast<std::size_t>(columns.index[t] - first_column) * 4;
            const float w = columns.weight[t];
            for (int c = 0; c < 4; ++c) {
                sum[c] += p[c] * w;
            }
        }
        for (std::size_t c = 0; c < 4; ++c) {
            to[c * outputs + o] = sum[c];
        }
    }
}

// A real on the 0..255 scale rounded to a byte.
int to_byte(float value) {
    return std::clamp(static_cast<int>(value + 0.5f), 0, 255);
}

// One output row: the resampled source rows combined by the row's taps, then turned back into
// straight-alpha pixels. `line` is working storage for the row's four planes.
void combine_rows(const std::vector<float>& rows, int first_row, int row_length, const Taps& taps,
                  int output, std::vector<float>& line, Uint32* to) {
    const std::size_t width = static_cast<std::size_t>(row_length);
    const std::size_t length = width * 4;
    line.assign(length, 0.0f);
    float* sum = line.data();
    for (int t = taps.first[output]; t < taps.first[output + 1]; ++t) {
        const float* from =
            rows.data() + static_cast<std::size_t>(taps.index[t] - first_row) * length;
        const float w = taps.weight[t];
        for (std::size_t i = 0; i < length; ++i) {
            sum[i] += from[i] * w;
        }
    }
    const float* red = sum;
    const float* green = sum + width;
    const float* blue = sum + 2 * width;
    const float* alpha = sum + 3 * width;
    // Kept free of branches so that it vectorises. Premultiplied colour never exceeds its alpha,
    // and the tiny addend only matters where the alpha is 0, whose pixel the mask clears.
    for (std::size_t x = 0; x < width; ++x) {
        const int a = to_byte(alpha[x]);
        const float unpremultiply = 255.0f / (alpha[x] + 1e-20f);
        const auto pixel = (static_cast<Uint32>(a) << 24) |
                           (static_cast<Uint32>(to_byte(red[x] * unpremultiply)) << 16) |
                           (static_cast<Uint32>(to_byte(green[x] * unpremultiply)) << 8) |
                           static_cast<Uint32>(to_byte(blue[x] * unpremultiply));
        to[x] = pixel & (0u - static_cast<Uint32>(a != 0));
    }
}

// ---- screen rectangles ----------------------------------------------------------------------

// The part of a full_w x full_h image placed at `corner` that lands inside `clip`, in the image's
// own coordinates; empty when none does.
SDL_Rect visible_part(SDL_Point corner, int full_w, int full_h, const SDL_Rect& clip) {
    const SDL_Rect placed{corner.x, corner.y, full_w, full_h};
    SDL_Rect inside{0, 0, 0, 0};
    if (!SDL_IntersectRect(&placed, &clip, &inside)) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{inside.x - corner.x, inside.y - corner.y, inside.w, inside.h};
}

void grow_to_hold(SDL_Rect& area, const SDL_Rect& part) {
    if (SDL_RectEmpty(&part)) {
        return;
    }
    if (SDL_RectEmpty(&area)) {
        area = part;
        return;
    }
    SDL_Rect both{};
    SDL_UnionRect(&area, &part, &both);
    area = both;
}

// Top-left corner of ghost copy i behind a planet placed at `corner`.
SDL_Point ghost_corner(SDL_Point corner, const Moon::TrailPlan& plan, int i) {
    const double t = static_cast<double>(i) / Moon::TRAIL_COPIES;
    return SDL_Point{to_pixel(corner.x - plan.nx * plan.length * t),
                     to_pixel(corner.y - plan.ny * plan.length * t)};
}

// A view of the top-left w x h pixels of `store`, sharing its pixels.
SurfacePtr view_of(SDL_Surface* store, int w, int h) {
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(store->pixels, w, h, 32, store->pitch,
                                                       SDL_PIXELFORMAT_ARGB8888));
    if (!view) {
        throw sdl_failure("cannot create a view of the planet image", "");
    }
    if (SDL_SetSurfaceBlendMode(view.get(), SDL_BLENDMODE_BLEND) != 0) {
        throw sdl_failure("cannot set the blend mode of the planet image", "");
    }
    return view;
}

// ---- laying the copies onto the frame -------------------------------------------------------
//
// SDL copies an image with a per-image alpha several times slower than a plain blended copy, and
// eight ghost copies of a screen-sized planet would eat the whole frame. On the window's own
// format the copies are laid by hand instead, and pixels under the opaque planet cost one test.

// One copy of the scaled part: where its top-left lands on the frame, and its per-image alpha.
struct Layer {
    SDL_Point at;
    int alpha;
};

// A copy's row that crosses frame row y, or null.
const Uint32* layer_row(const SDL_Surface* part, const Layer& layer, int y) {
    const int row = y - layer.at.y;
    if (row < 0 || row >= part->h) {
        return nullptr;
    }
    return argb_row(part, row);
}

// The two blends below round as SDL's own copies do, so the frame looks the same whichever way it
// was drawn. The target's top byte stays.

// A ghost pixel with its alpha already multiplied by the copy's, over the target.
Uint32 blend_ghost(Uint32 source, Uint32 target, Uint32 alpha) {
    if (alpha == 0) {
        return target;
    }
    const Uint32 keep = 255 - alpha;
    Uint32 result = target & 0xFF000000;
    for (const int shift : {16, 8, 0}) {
        const Uint32 s = (source >> shift) & 0xFF;
        const Uint32 d = (target >> shift) & 0xFF;
        result |= (s * alpha / 255 + d * keep / 255) << shift;
    }
    return result;
}

// A planet pixel over the target, by its own alpha.
Uint32 blend_planet(Uint32 source, Uint32 target) {
    const int alpha = static_cast<int>(source >> 24);
    if (alpha == 0) {
        return target;
    }
    Uint32 result = target & 0xFF000000;
    for (const int shift : {16, 8, 0}) {
        const int s = static_cast<int>((source >> shift) & 0xFF);
        const int d = static_cast<int>((target >> shift) & 0xFF);
        result |= static_cast<Uint32>(d + (((s - d) * alpha) >> 8)) << shift;
    }
    return result;
}

// Frame pixel x after the ghosts, in order, and then the planet are laid over it.
Uint32 layered_pixel(const SDL_Surface* part, const std::vector<Layer>& ghosts,
                     const std::vector<const Uint32*>& ghost_rows, Uint32 planet, int x,
                     Uint32 pixel) {
    for (std::size_t i = 0; i < ghosts.size(); ++i) {
        const int column = x - ghosts[i].at.x;
        if (ghost_rows[i] == nullptr || column < 0 || column >= part->w) {
            continue;
        }
        const Uint32 ghost = ghost_rows[i][column];
        pixel =
            blend_ghost(ghost, pixel, (ghost >> 24) * static_cast<Uint32>(ghosts[i].alpha) / 255);
    }
    return blend_planet(planet, pixel);
}

// Lays the ghosts and then the planet onto row y of an XRGB frame, columns from .. to - 1.
// `ghost_rows` is working storage.
void layer_row_onto(const SDL_Surface* part, const std::vector<Layer>& ghosts, const Layer& planet,
                    SDL_Surface* frame, int y, int from, int to,
                    std::vector<const Uint32*>& ghost_rows) {
    ghost_rows.clear();
    for (const Layer& ghost : ghosts) {
        ghost_rows.push_back(layer_row(part, ghost, y));
    }
    const Uint32* planet_row = layer_row(part, planet, y);
    Uint32* out = argb_row(frame, y);
    for (int x = from; x < to; ++x) {
        const int column = x - planet.at.x;
        const bool on_planet = planet_row != nullptr && column >= 0 && column < part->w;
        const Uint32 planet_pixel = on_planet ? planet_row[column] : 0;
        if ((planet_pixel >> 24) == 255) {
            out[x] = (out[x] & 0xFF000000) | (planet_pixel & 0xFFFFFF);
            continue;
        }
        out[x] = layered_pixel(part, ghosts, ghost_rows, planet_pixel, x, out[x]);
    }
}

// Lays the ghosts (in order) and then the planet onto an XRGB frame, inside `region`.
void layer_onto_xrgb(const SDL_Surface* part, const std::vector<Layer>& ghosts, const Layer& planet,
                     SDL_Surface* frame, const SDL_Rect& region) {
    std::vector<const Uint32*> ghost_rows;
    ghost_rows.reserve(ghosts.size());
    for (int y = region.y; y < region.y + region.h; ++y) {
        layer_row_onto(part, ghosts, planet, frame, y, region.x, region.x + region.w, ghost_rows);
    }
}

// The same with SDL's copies, for frames in any other format.
void layer_with_sdl(SDL_Surface* part, const std::vector<Layer>& ghosts, const Layer& planet,
                    Canvas& frame) {
    for (const Layer& ghost : ghosts) {
        blit_alpha(part, frame, ghost.at.x, ghost.at.y, ghost.alpha);
    }
    blit(part, frame, planet.at.x, planet.at.y);
}

// The frame pixels that any of the copies covers, inside `clip`.
SDL_Rect frame_region(const SDL_Surface* part, const std::vector<Layer>& ghosts,
                      const Layer& planet, const SDL_Rect& clip) {
    SDL_Rect region{0, 0, 0, 0};
    const auto add = [&](const Layer& layer) {
        const SDL_Rect placed{layer.at.x, layer.at.y, part->w, part->h};
        SDL_Rect inside{0, 0, 0, 0};
        if (SDL_IntersectRect(&placed, &clip, &inside)) {
            grow_to_hold(region, inside);
        }
    };
    for (const Layer& ghost : ghosts) {
        add(ghost);
    }
    add(planet);
    return region;
}

bool is_plain_xrgb(const SDL_Surface* frame) {
    return frame->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(frame);
}

}  // namespace

Moon::Moon(int width, int height, bool mars_on)
    : width(width), height(height), image(load_image(mars_on ? MARS_IMAGE_PATH : MOON_IMAGE_PATH)) {
    const SurfacePtr shrunk = smooth_scale(image.get(), static_cast<int>(image->w * BLUR_SHRINK),
                                           static_cast<int>(image->h * BLUR_SHRINK));
    blur_image = smooth_scale(shrunk.get(), image->w, image->h);
    reset();
}

void Moon::reset() {
    z = START_DEPTH;
    scale = MIN_SCALE;
    sx = width / 2;
    sy = height / 2;
}

void Moon::update(double /*speed*/, double camera_yaw, double camera_pitch) {
    z = std::max(z, NEAREST_DEPTH);
    const double parallax = parallax_for_depth(z);
    sx = width / 2.0 - camera_yaw * parallax;
    sy = height / 2.0 - camera_pitch * parallax;
    scale = std::max(MIN_SCALE, UNIT_SCALE_DEPTH / z);
    current_width = image->w * scale;
    current_height = image->h * scale;
}

void Moon::draw(Canvas& screen) {
    const TrailPlan plan = plan_trail(last_sx ? sx - *last_sx : 0.0, last_sy ? sy - *last_sy : 0.0);
    last_sx = sx;
    last_sy = sy;
    SDL_Surface* source = plan.use_blur ? blur_image.get() : image.get();
    const int full_w = static_cast<int>(source->w * scale);
    const int full_h = static_cast<int>(source->h * scale);
    const SDL_Point corner{to_pixel(sx) - full_w / 2, to_pixel(sy) - full_h / 2};

    // Every copy lands at its own corner; scale once the union of the parts they show.
    const SDL_Rect clip = screen.clip();
    const int copies = plan.has_trail ? TRAIL_COPIES : 0;
    SDL_Rect area = visible_part(corner, full_w, full_h, clip);
    for (int i = copies; i >= 1; --i) {
        grow_to_hold(area, visible_part(ghost_corner(corner, plan, i), full_w, full_h, clip));
    }
    if (SDL_RectEmpty(&area)) {
        return;
    }
    const SurfacePtr part = scale_part(source, full_w, full_h, area);
    std::vector<Layer> ghosts;
    for (int i = copies; i >= 1; --i) {
        const SDL_Point ghost = ghost_corner(corner, plan, i);
        ghosts.push_back(Layer{{ghost.x + area.x, ghost.y + area.y}, trail_alpha(i)});
    }
    const Layer planet{{corner.x + area.x, corner.y + area.y}, 255};
    if (is_plain_xrgb(screen.surface())) {
        const SDL_Rect region = frame_region(part.get(), ghosts, planet, clip);
        // Written here pixel by pixel, so marked here too.
        screen.mark(region);
        layer_onto_xrgb(part.get(), ghosts, planet, screen.surface(), region);
    } else {
        layer_with_sdl(part.get(), ghosts, planet, screen);
    }
}

bool Moon::on_screen() const {
    return sx + current_width / 2 > 0 && sx - current_width / 2 < width &&
           sy + current_height / 2 > 0 && sy - current_height / 2 < height;
}

double Moon::depth_for_distance(double distance_m) {
    return NEAREST_DEPTH + distance_m / PLANET_DISTANCE * DEPTH_SPAN;
}

double Moon::parallax_for_depth(double z) {
    const double t = std::min(z / START_DEPTH, 1.0);
    return NEAR_PARALLAX + (FAR_PARALLAX - NEAR_PARALLAX) * t;
}

Moon::TrailPlan Moon::plan_trail(double dx, double dy) {
    TrailPlan plan;
    const double motion = std::hypot(dx, dy);
    plan.use_blur = motion > BLUR_MOTION;
    plan.has_trail = motion > TRAIL_MOTION;
    if (plan.has_trail) {
        plan.length = std::min(motion * TRAIL_PER_PIXEL, MAX_TRAIL);
        plan.nx = dx / motion;
        plan.ny = dy / motion;
    }
    return plan;
}

int Moon::trail_alpha(int i) {
    return static_cast<int>(TRAIL_ALPHA * i / TRAIL_COPIES);
}

SurfacePtr Moon::scale_part(const SDL_Surface* source, int full_w, int full_h,
                            const SDL_Rect& area) {
    if (!pixels_ || pixels_->w < area.w || pixels_->h < area.h) {
        pixels_ = create_transparent(std::max({area.w, width, pixels_ ? pixels_->w : 0}),
                                     std::max({area.h, height, pixels_ ? pixels_->h : 0}));
    }
    const Taps columns = resampling_taps(source->w, full_w, area.x, area.w);
    const Taps rows = resampling_taps(source->h, full_h, area.y, area.h);
    const int first_column = columns.index.front();
    const int column_count = columns.index.back() - first_column + 1;
    const int first_row = rows.index.front();
    const int row_count = rows.index.back() - first_row + 1;

    // Horizontal pass over just the source rows and columns the part reads.
    rows_.resize(static_cast<std::size_t>(row_count) * area.w * 4);
    std::vector<float> span;
    for (int r = 0; r < row_count; ++r) {
        premultiply_span(argb_row(source, first_row + r), first_column, column_count, span);
        resample_row(span, first_column, columns,
                     rows_.data() + static_cast<std::size_t>(r) * area.w * 4);
    }
    // Vertical pass, straight into the pixel store.
    std::vector<float> line;
    for (int y = 0; y < area.h; ++y) {
        combine_rows(rows_, first_row, area.w, rows, y, line, argb_row(pixels_.get(), y));
    }
    return view_of(pixels_.get(), area.w, area.h);
}

}  // namespace quarlen
