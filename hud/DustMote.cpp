/*
 * Moves and paints drifting specks of dust. Spawning gives a mote its random drift, turbulence
 * phases and lifetime, and stepping advances them by one frame. Opacity, picture and expiry are
 * worked out from that state without changing it. Drawing and bounds share one whole-pixel shape,
 * so a change to how a mote is painted must keep the two in agreement.
 */
#include "hud/DustMote.h"

#include "platform/Draw.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarlen {

namespace {

struct SizeClass {
    double min_size;
    double max_size;
    int min_alpha;
    int max_alpha;
    // Speed factor of drift and turbulence.
    double k;
};

constexpr SizeClass SMALL{0.5, 1.4, 18, 55, 0.35};
constexpr SizeClass MEDIUM{1.3, 2.8, 25, 75, 0.65};
constexpr SizeClass LARGE{3.0, 6.5, 18, 55, 1.0};

// How far a mote may drift beyond an edge before it is dropped, pixels.
constexpr double OFFSCREEN_MARGIN = 40;
// Shares of the life spent fading in and fading out.
constexpr double FADE_IN = 0.18;
constexpr double FADE_OUT = 0.28;

// One draw split by cumulative limits: about 65 % small, 27 % medium and 8 % large.
const SizeClass& pick_size_class() {
    const double u = Random::random();
    if (u < 0.65) {
        return SMALL;
    }
    if (u < 0.92) {
        return MEDIUM;
    }
    return LARGE;
}

// Where a mote lands in whole pixels: a dot of radius `drawn` when drawn <= 2, otherwise a core
// ellipse of w x h inside a glow ellipse twice that size, both centred on (px, py).
struct MoteShape {
    int px;
    int py;
    int drawn;
    int w;
    int h;

    bool is_dot() const { return drawn <= 2; }
};

MoteShape shape_of(const DustMote& mote) {
    MoteShape shape{};
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    shape.px = static_cast<int>(std::clamp(mote.x, -1e6, 1e6));
    shape.py = static_cast<int>(std::clamp(mote.y, -1e6, 1e6));
    shape.drawn = std::max(1, static_cast<int>(std::min(mote.size, 1e4)));
    // For size 3.7 and aspect 1.2, drawn is 3, w is 7 (7.2 truncated) and h is 6, which makes the
    // glow 14 x 12.
    shape.w = std::max(2, static_cast<int>(2 * shape.drawn * mote.aspect));
    shape.h = std::max(2, 2 * shape.drawn);
    return shape;
}

Uint8 alpha_byte(int value) {
    return static_cast<Uint8>(std::clamp(value, 0, 255));
}

}  // namespace

DustMote DustMote::spawn(int width, int height, double ui_scale) {
    const double s = ui_scale;
    const SizeClass& size_class = pick_size_class();
    const double k = size_class.k;
    DustMote mote;
    mote.x = Random::uniform(0, width);
    mote.y = Random::uniform(0, height);
    mote.vx = Random::uniform(-0.1, 0.1) * k * s;
    // The range leans to negative values, so most motes start out drifting up the screen.
    mote.vy = Random::uniform(-0.16, 0.04) * k * s;
    mote.size = Random::uniform(size_class.min_size, size_class.max_size) * s;
    mote.aspect = Random::uniform(0.65, 1.35);
    // The starting age is at most 200 and the lifetime at least 350, so no mote is born expired,
    // and motes spawned together do not fade in step.
    mote.life = Random::uniform(0, 200);
    mote.max_life = Random::uniform(350, 900);
    mote.max_alpha = Random::randint(size_class.min_alpha, size_class.max_alpha);
    mote.noise_x = Random::uniform(0, 2 * std::numbers::pi);
    mote.noise_y = Random::uniform(0, 2 * std::numbers::pi);
    mote.noise_speed_x = Random::uniform(0.008, 0.025);
    mote.noise_speed_y = Random::uniform(0.008, 0.025);
    mote.noise_amount = Random::uniform(0.03, 0.16) * k * s;
    mote.walk = 0.002 * s;
    return mote;
}

void DustMote::step() {
    life += 1;
    noise_x += noise_speed_x;
    noise_y += noise_speed_y;
    // The sine offset moves the position only and never builds up in the velocity, so the mote
    // sways around its drift.
    x += vx + std::sin(noise_x) * noise_amount;
    y += vy + std::sin(noise_y) * noise_amount;
    vx += Random::uniform(-walk, walk);
    vy += Random::uniform(-walk, walk);
    // Damping pulls the speed back by 0.2 % a frame, which keeps the random walk above from
    // growing without limit.
    vx *= 0.998;
    vy *= 0.998;
}

int DustMote::alpha() const {
    // A lifetime of zero or less counts as fully spent, which also avoids dividing by zero.
    const double p = max_life > 0 ? life / max_life : 1.0;
    double envelope = 1.0;
    if (p < FADE_IN) {
        // At life 45 of 500, p is 0.09 and the envelope 0.5; in the fade-out, p = 0.86 gives 0.14
        // / 0.28 = 0.5 as well.
        envelope = p / FADE_IN;
    } else if (p > 1.0 - FADE_OUT) {
        envelope = (1.0 - p) / FADE_OUT;
    }
    // Past the end of life p exceeds 1 and the fade-out turns negative; the clamp makes that 0.
    envelope = std::clamp(envelope, 0.0, 1.0);
    // Swings between 0.64 and 1.0, so the shimmer can only lower the peak; it reuses the
    // horizontal turbulence phase at 0.7 of its pace.
    const double shimmer = 0.82 + 0.18 * std::sin(0.7 * noise_x);
    return static_cast<int>(max_alpha * envelope * shimmer);
}

void DustMote::draw(Canvas& layer) const {
    const int a = alpha();
    const MoteShape shape = shape_of(*this);
    if (shape.is_dot()) {
        fill_circle(layer, SDL_Color{215, 225, 235, alpha_byte(a)}, shape.px, shape.py,
                    shape.drawn);
        return;
    }
    // The glow stays faintly visible even while the core has faded out.
    const int glow_alpha = std::max(1, a / 8);
    fill_ellipse(layer, SDL_Color{190, 210, 225, alpha_byte(glow_alpha)},
                 SDL_Rect{shape.px - shape.w, shape.py - shape.h, 2 * shape.w, 2 * shape.h});
    // Painted after the glow, so that the core is what shows in the middle.
    fill_ellipse(layer, SDL_Color{220, 230, 238, alpha_byte(a)},
                 SDL_Rect{shape.px - shape.w / 2, shape.py - shape.h / 2, shape.w, shape.h});
}

SDL_Rect DustMote::bounds() const {
    const MoteShape shape = shape_of(*this);
    if (shape.is_dot()) {
        // The extra pixel is the centre one: radius 2 reaches two pixels to each side, 5 in all.
        return SDL_Rect{shape.px - shape.drawn, shape.py - shape.drawn, 2 * shape.drawn + 1,
                        2 * shape.drawn + 1};
    }
    return SDL_Rect{shape.px - shape.w, shape.py - shape.h, 2 * shape.w, 2 * shape.h};
}

bool DustMote::expired(int width, int height) const {
    return life >= max_life || x < -OFFSCREEN_MARGIN || x > width + OFFSCREEN_MARGIN ||
           y < -OFFSCREEN_MARGIN || y > height + OFFSCREEN_MARGIN;
}

}  // namespace quarlen
