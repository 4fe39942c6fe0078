/*
 * Works out how the cockpit picture is cut and shifted to fit a surface of another shape, and
 * where its screens then lie on that surface. The constructor chooses the composition's size, then
 * compose_wider() or compose_taller() fills both the copies and the panels. Panels go through
 * panel() and to_surface(), which divide by that size, so it has to be set first. gun_muzzles()
 * depends on none of this state.
 */
#include "hud/CockpitLayout.h"

#include "core/CockpitPieces.h"
#include "core/Settings.h"

namespace quarlen {

namespace {

using Pieces = CockpitPieces;

// The smallest whole number not below n / d, for d > 0.
long long ceil_div(long long n, long long d) {
    // Integer division truncates towards zero, which already rounds a negative n up: 7 / 2 gives 4
    // and -7 / 2 gives -3.
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

// Surface pixels [first, past) whose centres fall on columns (or rows) [from, to) of a
// composition `art` long scaled to `surface`, as the unfiltered scaling picks them.
SDL_Point surface_span(int from, int to, int art, int surface) {
    // Pixel x has its centre at (x + 0.5) * art / surface, so the first one inside is from *
    // surface / art - 0.5, rounded up. With art 100, surface 200 and from 10 that is 19.5, hence
    // 20. Spans sharing an edge neither overlap nor leave a gap.
    const auto first = ceil_div(2LL * from * surface - art, 2LL * art);
    const auto past = ceil_div(2LL * to * surface - art, 2LL * art);
    return SDL_Point{static_cast<int>(first), static_cast<int>(past)};
}

SDL_Rect rect(int left, int top, int width, int height) {
    return SDL_Rect{left, top, width, height};
}

}  // namespace

CockpitLayout::CockpitLayout(int width, int height, double ui_scale)
    : width_(width),
      height_(height),
      instruments_(InstrumentLayout::compute(width, height, ui_scale)) {
    // The composition takes the surface's shape at the picture's resolution: as high as the
    // picture when the surface is at least 16:9 wide, otherwise as wide as it.
    const long long w = width;
    const long long h = height;
    // Returning here keeps the divisions by w and h below from meeting a zero; copies_ stays empty
    // and is_plain() holds.
    if (w <= 0 || h <= 0) {
        // Nothing to lay out on an empty surface; the plain picture scales to nothing.
        art_width_ = Pieces::WIDTH;
        art_height_ = Pieces::HEIGHT;
        return;
    }
    if (w * Pieces::HEIGHT >= h * Pieces::WIDTH) {
        art_height_ = Pieces::HEIGHT;
        // Rounded to the nearest pixel, halves up. This branch's condition keeps the result at
        // least WIDTH, so the shift is never negative.
        art_width_ = static_cast<int>((2 * w * Pieces::HEIGHT + h) / (2 * h));
        const int right_shift = art_width_ - Pieces::WIDTH;
        compose_wider(right_shift / 2, right_shift);
    } else {
        art_width_ = Pieces::WIDTH;
        art_height_ = static_cast<int>((2 * h * Pieces::WIDTH + w) / (2 * w));
        compose_taller();
    }
}

std::array<SDL_Point, 2> CockpitLayout::gun_muzzles(int width, int height, double ui_scale) {
    const double s = cockpit_scale(width, ui_scale);
    const int offset_x = scaled(65, s);
    const int offset_y = scaled(150, s);
    return {SDL_Point{width / 2 - offset_x, height - offset_y},
            SDL_Point{width / 2 + offset_x, height - offset_y}};
}

bool CockpitLayout::is_plain() const {
    // Also true for a shape so near 16:9 that rounding gives the picture's own size.
    return art_width_ == Pieces::WIDTH && art_height_ == Pieces::HEIGHT;
}

void CockpitLayout::compose_wider(int centre_shift, int right_shift) {
    const int centre_w = Pieces::RIGHT_START - Pieces::CENTRE_START;
    const int right_w = Pieces::WIDTH - Pieces::RIGHT_START;
    const int h = Pieces::HEIGHT;
    copies_.push_back({rect(0, 0, Pieces::CENTRE_START, h), rect(0, 0, Pieces::CENTRE_START, h)});
    // The gap opened left of the centre piece is filled by repeating that piece's first column. An
    // odd shift gives the extra pixel to the other gap: 5 splits into 2 and 3, and 1 into 0 and 1,
    // where this copy is skipped.
    if (centre_shift > 0) {
        copies_.push_back(
            {rect(Pieces::CENTRE_START, 0, 1, h), rect(Pieces::CENTRE_START, 0, centre_shift, h)});
    }
    copies_.push_back({rect(Pieces::CENTRE_START, 0, centre_w, h),
                       rect(Pieces::CENTRE_START + centre_shift, 0, centre_w, h)});
    if (right_shift > centre_shift) {
        copies_.push_back(
            {rect(Pieces::RIGHT_START, 0, 1, h),
             rect(Pieces::RIGHT_START + centre_shift, 0, right_shift - centre_shift, h)});
    }
    copies_.push_back({rect(Pieces::RIGHT_START, 0, right_w, h),
                       rect(Pieces::RIGHT_START + right_shift, 0, right_w, h)});

    // Each screen moves with the piece it is painted on: the first two stay, the score follows the
    // centre piece and the speed the right one.
    const auto& hit = Pieces::HIT_SCREEN;
    const auto& laser = Pieces::LASER_SCREEN;
    const auto& score = Pieces::SCORE_SCREEN;
    const auto& speed = Pieces::SPEED_SCREEN;
    panels_.hit_counter = panel(hit.left, hit.top, hit.right, hit.bottom);
    panels_.laser = panel(laser.left, laser.top, laser.right, laser.bottom);
    panels_.score =
        panel(score.left + centre_shift, score.top, score.right + centre_shift, score.bottom);
    panels_.speed =
        panel(speed.left + right_shift, speed.top, speed.right + right_shift, speed.bottom);
}

void CockpitLayout::compose_taller() {
    const int w = Pieces::WIDTH;
    const int shift_down = art_height_ - Pieces::HEIGHT;
    const int band_h = Pieces::GROUP_TOP - Pieces::FRAME_BOTTOM;
    const int group_h = Pieces::HEIGHT - Pieces::GROUP_TOP;
    copies_.push_back({rect(0, 0, w, Pieces::FRAME_BOTTOM), rect(0, 0, w, Pieces::FRAME_BOTTOM)});
    // Only the band between frame and instrument group stretches: 10 rows with a shift of 5 would
    // fill 15, repeating some rows.
    copies_.push_back({rect(0, Pieces::FRAME_BOTTOM, w, band_h),
                       rect(0, Pieces::FRAME_BOTTOM, w, band_h + shift_down)});
    copies_.push_back({rect(0, Pieces::GROUP_TOP, w, group_h),
                       rect(0, Pieces::GROUP_TOP + shift_down, w, group_h)});

    const auto at = [this, shift_down](const CockpitPieces::Box& box) {
        return panel(box.left, box.top + shift_down, box.right, box.bottom + shift_down);
    };
    panels_.hit_counter = at(Pieces::HIT_SCREEN);
    panels_.laser = at(Pieces::LASER_SCREEN);
    panels_.score = at(Pieces::SCORE_SCREEN);
    panels_.speed = at(Pieces::SPEED_SCREEN);
}

SDL_Rect CockpitLayout::to_surface(int left, int top, int right, int bottom) const {
    // Sizes come from the converted edges rather than being scaled themselves, so they agree with
    // the pixels the scaled picture shows.
    const SDL_Point xs = surface_span(left, right, art_width_, width_);
    const SDL_Point ys = surface_span(top, bottom, art_height_, height_);
    return SDL_Rect{xs.x, ys.x, xs.y - xs.x, ys.y - ys.x};
}

CockpitLayout::Panel CockpitLayout::panel(int left, int top, int right, int bottom) const {
    // The inset is taken in composition pixels, before conversion, so the rim scales with the
    // picture.
    const int inset = Pieces::GLASS_INSET;
    return Panel{to_surface(left, top, right, bottom),
                 to_surface(left + inset, top + inset, right - inset, bottom - inset)};
}

}  // namespace quarlen
