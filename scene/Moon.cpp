#include "scene/Moon.h"

#include "core/Settings.h"
#include "platform/BlendModel.h"
#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quarlen {

namespace {

constexpr const char* MOON_IMAGE_PATH = "images/moon.png";
constexpr const char* MARS_IMAGE_PATH = "images/mars.png";
// The two planets' images, kept apart in the asset store.
constexpr AssetKey<Moon::Images> MOON_IMAGES_KEY{MOON_IMAGE_PATH};
constexpr AssetKey<Moon::Images> MARS_IMAGES_KEY{MARS_IMAGE_PATH};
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

// Frame pixel x after the ghosts, in order, and then the planet are laid over it.
Uint32 layered_pixel(const SDL_Surface* part, const std::vector<Layer>& ghosts,
                     const std::vector<const Uint32*>& ghost_rows, Uint32 planet, int x,
                     Uint32 pixel) {
    for (std::size_t i = 0; i < ghosts.size(); ++i) {
        const int column = x - ghosts[i].at.x;
        if (ghost_rows[i] == nullptr || column < 0 || column >= part->w) {
            continue;
        }
        pixel = BlendModel::blend_with_copy_alpha(ghost_rows[i][column], pixel,
                                                  static_cast<Uint32>(ghosts[i].alpha));
    }
    return BlendModel::blend_by_difference(planet, pixel);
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

// Whether the copies may be laid by hand: a frame in the window's format, onto which SDL's copies
// are known to give the blends used here. The planet's own blend is the exception: it keeps the
// rounding of SDL's plain C blitter, which the planet has always been drawn with, and which SDL's
// MMX blitter can differ from by one level.
bool lays_by_hand(const SDL_Surface* frame) {
    if (frame->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(frame)) {
        return false;
    }
    const BlendModel::Agreement& sdl = BlendModel::sdl_agreement(SDL_PIXELFORMAT_RGB888);
    return sdl.copies_opaque && sdl.blends_with_copy_alpha;
}

SurfacePtr copy_of(SDL_Surface* image) {
    SurfacePtr copy(SDL_DuplicateSurface(image));
    if (!copy) {
        throw sdl_failure("cannot copy the planet image", "");
    }
    return copy;
}

Moon::Images load_images(const char* path) {
    Moon::Images images{.sharp = load_image(path), .blurred = nullptr};
    SDL_Surface* sharp = images.sharp.get();
    const SurfacePtr shrunk = smooth_scale(sharp, static_cast<int>(sharp->w * BLUR_SHRINK),
                                           static_cast<int>(sharp->h * BLUR_SHRINK));
    images.blurred = smooth_scale(shrunk.get(), sharp->w, sharp->h);
    return images;
}

}  // namespace

void Moon::prepare(AssetStore& assets, bool mars_on) {
    const char* path = mars_on ? MARS_IMAGE_PATH : MOON_IMAGE_PATH;
    assets.prepare(mars_on ? MARS_IMAGES_KEY : MOON_IMAGES_KEY,
                   [path] { return load_images(path); });
}

Moon::Moon(int width, int height, bool mars_on, AssetStore* assets) : width(width), height(height) {
    const char* path = mars_on ? MARS_IMAGE_PATH : MOON_IMAGE_PATH;
    if (assets == nullptr) {
        Images images = load_images(path);
        image = std::move(images.sharp);
        blur_image = std::move(images.blurred);
    } else {
        const Images& kept = assets->get(mars_on ? MARS_IMAGES_KEY : MOON_IMAGES_KEY,
                                         [path] { return load_images(path); });
        image = copy_of(kept.sharp.get());
        blur_image = copy_of(kept.blurred.get());
    }
    reset();
}

void Moon::reset() {
    z = START_DEPTH;
    scale = MIN_SCALE;
    // Whole pixels: half an odd side is rounded down.
    sx = std::floor(width / 2.0);
    sy = std::floor(height / 2.0);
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
    if (lays_by_hand(screen.surface())) {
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
    resampler_.scale_part(source, full_w, full_h, area, pixels_.get());
    return view_of(pixels_.get(), area.w, area.h);
}

}  // namespace quarlen
