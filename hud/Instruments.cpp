#include "hud/Instruments.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {

constexpr SDL_Color COCKPIT_TEXT_COL{3, 218, 64, 255};
constexpr SDL_Color LASER_TEXT_COL{70, 180, 255, 255};
constexpr SDL_Color LASER_DARK_COL{40, 60, 40, 255};
constexpr SDL_Color SHADOW_COL{40, 40, 40, 255};
constexpr SDL_Color FPS_TEXT_COL{0, 255, 120, 255};
constexpr SDL_Color SEGMENT_LIT_FILL{0, 255, 80, 180};
constexpr SDL_Color SEGMENT_LIT_OUTLINE{80, 255, 120, 220};
constexpr SDL_Color SEGMENT_DARK_FILL{0, 80, 30, 60};
constexpr SDL_Color SEGMENT_DARK_OUTLINE{0, 180, 60, 80};

// Nearest whole number, halves to the even neighbour whatever the floating-point rounding mode.
double round_half_even(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) {
        return lower + 1;
    }
    if (fraction < 0.5) {
        return lower;
    }
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// The outline goes on after the fill, which covers the same area and would otherwise hide it.
SurfacePtr segment_image(int w, int h, int radius, SDL_Color fill_color, SDL_Color outline) {
    SurfacePtr image = create_transparent(w, h);
    Canvas canvas(image.get());
    const SDL_Rect area{0, 0, w, h};
    rounded_rect(canvas, fill_color, area, radius);
    rounded_rect(canvas, outline, area, radius, 1);
    return image;
}

// How many pixels wider than 16:9 a width x height surface is; 0 for one up to 16:9 wide.
int width_beyond_16_9(int width, int height) {
    const long long wide = (16LL * height + 8) / 9;
    return static_cast<int>(std::max(0LL, width - wide));
}

}  // namespace

InstrumentLayout InstrumentLayout::compute(int width, int height, double ui_scale) {
    // The read-outs on the cockpit's panels keep together with them: on a surface narrower than
    // 16:9 the group shrinks to fit across it, standing on the bottom edge. Only the FPS counter
    // keeps to ui_scale.
    const double s = cockpit_scale(width, ui_scale);
    InstrumentLayout layout;
    layout.instrument_font = scaled(14, s);
    layout.score_font = scaled(26, s);
    layout.fps_font = scaled(18, ui_scale);
    layout.lay_out_speed_bar(width, height, s, ui_scale);
    layout.lay_out_lower_group(width, height, s);

    // 628 x s from the top is 92 x s above the bottom of a group 720 x s high: on a surface
    // taller than the group, the score line stays with the panels at the bottom.
    const int score_top =
        s < ui_scale ? static_cast<int>(height - (720 - 628) * s) : scaled(628, s);
    layout.score_top_centre = SDL_Point{width / 2, score_top};
    layout.score_shadow_offset = scaled(3, s);
    layout.fps_margin = scaled(10, ui_scale);
    layout.fps_shadow_offset = scaled(3, ui_scale);
    return layout;
}

void InstrumentLayout::lay_out_speed_bar(int width, int height, double s, double ui_scale) {
    const int segment_w = scaled(10, s);
    const int spacing = scaled(2, s);
    const int base_h = scaled(2, s);
    // A display at least 720 pixels high keeps segments that grow, though the bar narrows with
    // the panels below 16:9.
    const int least_step = ui_scale >= 1 ? 1 : 0;
    const int step_h = std::max(scaled(1, s), least_step);
    const int total_w = SPEED_SEGMENTS * segment_w + (SPEED_SEGMENTS - 1) * spacing;
    speed_left = width - total_w - scaled(330, s);
    speed_base = height - scaled(65, s);
    speed_radius = std::max(2, scaled(3, s));
    for (int i = 0; i < SPEED_SEGMENTS; ++i) {
        const int h = base_h + i * step_h;
        speed_segments[static_cast<std::size_t>(i)] =
            SDL_Rect{speed_left + i * (segment_w + spacing), speed_base - h, segment_w, h};
    }
    // Segments that grow where they would not reach higher under the readout: it rises with them.
    const int lift = step_h - scaled(1, s);
    kmh_text = SDL_Point{speed_left, speed_base - scaled(25, s) - lift};
}

void InstrumentLayout::lay_out_lower_group(int width, int height, double s) {
    dist_x = scaled(280, s);
    // Truncated as a whole, not height minus a truncated product.
    dist_y = static_cast<int>(height - 115 * s);
    // The odometer shares the speed screen, which keeps to the right edge: on a surface wider
    // than 16:9 it moves right with it.
    const int odometer_x = dist_x + scaled(555, s) + width_beyond_16_9(width, height);
    odometer_value = SDL_Point{odometer_x, dist_y + scaled(79, s)};
    odometer_label = SDL_Point{odometer_x, dist_y + scaled(62, s)};
    hit_counter = SDL_Point{dist_x - scaled(105, s), dist_y + scaled(50, s)};

    const int laser_x = dist_x + scaled(40, s);
    const int laser_y = dist_y + scaled(60, s);
    const int laser_w = scaled(7, s);
    const int laser_h = scaled(8, s);
    const int laser_gap = scaled(2, s);
    for (int i = 0; i < LASER_SEGMENTS; ++i) {
        laser_segments[static_cast<std::size_t>(i)] =
            SDL_Rect{laser_x + i * (laser_w + laser_gap), laser_y, laser_w, laser_h};
    }
    laser_label = SDL_Point{laser_x, dist_y + scaled(45, s)};
    // The label's capitals ink down to a pixel below the font's size, which at some scales meets
    // the bar's top. 16:9 keeps the layout the read-outs were drawn for; any other shape lifts
    // the label clear of the bar.
    const bool sixteen_by_nine = 9LL * width == 16LL * height;
    if (!sixteen_by_nine) {
        laser_label.y = std::min(laser_label.y, laser_y - instrument_font - 2);
    }
}

// The text members take their font sizes from layout_, so it must stay declared before them.
Instruments::Instruments(int width, int height, const Settings& settings)
    : width_(width),
      layout_(InstrumentLayout::compute(width, height, settings.UI_SCALE)),
      kmh_text_(layout_.instrument_font, COCKPIT_TEXT_COL),
      odometer_value_(layout_.instrument_font, COCKPIT_TEXT_COL),
      hit_counter_(layout_.instrument_font, LASER_TEXT_COL),
      score_shadow_(layout_.score_font, SHADOW_COL),
      score_text_(layout_.score_font, COCKPIT_TEXT_COL),
      fps_shadow_(layout_.fps_font, SHADOW_COL),
      fps_text_(layout_.fps_font, FPS_TEXT_COL) {
    // Each image is made at its own rectangle's size, because the segments differ in height and
    // are later blitted unscaled.
    for (std::size_t i = 0; i < lit_segments_.size(); ++i) {
        const SDL_Rect& rect = layout_.speed_segments[i];
        lit_segments_[i] = segment_image(rect.w, rect.h, layout_.speed_radius, SEGMENT_LIT_FILL,
                                         SEGMENT_LIT_OUTLINE);
        dark_segments_[i] = segment_image(rect.w, rect.h, layout_.speed_radius, SEGMENT_DARK_FILL,
                                          SEGMENT_DARK_OUTLINE);
    }
    odometer_label_ = render_text(layout_.instrument_font, "DISTANZA:", COCKPIT_TEXT_COL);
    laser_label_ = render_text(layout_.instrument_font, "LASER:", LASER_TEXT_COL);
}

void Instruments::draw(Canvas& screen, const InstrumentReadings& readings) {
    draw_speed_bar(screen, lit_speed_segments(readings.speed_ratio, readings.arrival_sequence));

    // The fraction is dropped, not rounded: 30999.9 reads 30.999.
    const auto kmh = static_cast<long long>(readings.display_kmh);
    blit(kmh_text_.image("km/h " + group_digits(kmh)), screen, layout_.kmh_text.x,
         layout_.kmh_text.y);

    const auto metres = static_cast<long long>(readings.display_travelled);
    blit(odometer_value_.image("m " + group_digits(metres)), screen, layout_.odometer_value.x,
         layout_.odometer_value.y);
    blit(odometer_label_.get(), screen, layout_.odometer_label.x, layout_.odometer_label.y);

    blit(hit_counter_.image("COLPITI: " + std::to_string(readings.asteroids_destroyed)), screen,
         layout_.hit_counter.x, layout_.hit_counter.y);

    blit(laser_label_.get(), screen, layout_.laser_label.x, layout_.laser_label.y);
    draw_laser_bar(screen, lit_laser_segments(readings.laser_charge, readings.max_laser_charge));

    draw_score(screen, readings.points);
}

std::string Instruments::fps_label(double fps) {
    const long long rate = std::isfinite(fps) ? static_cast<long long>(std::max(0.0, fps)) : 0;
    return "FPS: " + std::to_string(rate);
}

SDL_Rect Instruments::fps_area(double fps) {
    const std::string text = fps_label(fps);
    SDL_Surface* image = fps_text_.image(text);
    SDL_Surface* shadow = fps_shadow_.image(text);
    const int x = width_ - image->w - layout_.fps_margin;
    const int y = layout_.fps_margin;
    const int offset = layout_.fps_shadow_offset;
    const SDL_Rect text_rect{x, y, image->w, image->h};
    const SDL_Rect shadow_rect{x + offset, y + offset, shadow->w, shadow->h};
    SDL_Rect area{};
    SDL_UnionRect(&text_rect, &shadow_rect, &area);
    return area;
}

void Instruments::draw_fps(Canvas& screen, double fps) {
    const std::string text = fps_label(fps);
    SDL_Surface* image = fps_text_.image(text);
    const int x = width_ - image->w - layout_.fps_margin;
    const int y = layout_.fps_margin;
    const int offset = layout_.fps_shadow_offset;
    blit(fps_shadow_.image(text), screen, x + offset, y + offset);
    blit(image, screen, x, y);
}

void Instruments::draw_speed_bar(Canvas& screen, int lit) {
    for (int i = 0; i < InstrumentLayout::SPEED_SEGMENTS; ++i) {
        const auto index = static_cast<std::size_t>(i);
        SDL_Surface* image = i < lit ? lit_segments_[index].get() : dark_segments_[index].get();
        const SDL_Rect& rect = layout_.speed_segments[index];
        blit(image, screen, rect.x, rect.y);
    }
}

void Instruments::draw_laser_bar(Canvas& screen, int lit) {
    for (int i = 0; i < InstrumentLayout::LASER_SEGMENTS; ++i) {
        const SDL_Color color = i < lit ? LASER_TEXT_COL : LASER_DARK_COL;
        rounded_rect(screen, color, layout_.laser_segments[static_cast<std::size_t>(i)],
                     layout_.laser_radius);
    }
}

void Instruments::draw_score(Canvas& screen, long long points) {
    const std::string text = "SCORE: " + group_digits(points);
    SDL_Surface* image = score_text_.image(text);
    // Centred anew each time, as the line widens with the score: 201 pixels wide about x = 960, it
    // starts at 860.
    const int x = layout_.score_top_centre.x - image->w / 2;
    const int y = layout_.score_top_centre.y;
    const int offset = layout_.score_shadow_offset;
    blit(score_shadow_.image(text), screen, x + offset, y + offset);
    blit(image, screen, x, y);
}

int Instruments::lit_speed_segments(double ratio, bool arrival_sequence) {
    // NaN would pass through the clamp and make the integer conversion undefined, so it counts as
    // cruise.
    if (std::isnan(ratio)) {
        ratio = 0;
    }
    if (arrival_sequence) {
        return static_cast<int>(std::clamp(round_half_even(10 * ratio), 0.0, 10.0));
    }
    // The first segment stays lit in flight and the ratio spreads over the other nine: 0.5 gives
    // 5.5, rounded to 6, where the arrival branch gives 5.
    return static_cast<int>(std::clamp(round_half_even(1 + 9 * ratio), 1.0, 10.0));
}

int Instruments::lit_laser_segments(double charge, double max_charge) {
    // Written as a negation so that a NaN maximum is caught along with zero and negative ones,
    // before the division.
    if (!(max_charge > 0) || std::isnan(charge)) {
        return 0;
    }
    // Truncation lights a segment only once its share is complete: a charge of 50 out of 100 gives
    // 7.5, so 7 are lit, and all 15 need a full charge.
    const double share = charge / max_charge * InstrumentLayout::LASER_SEGMENTS;
    return static_cast<int>(std::clamp(share, 0.0, double{InstrumentLayout::LASER_SEGMENTS}));
}

std::string Instruments::group_digits(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // The sign is taken off the text rather than the number, so the lowest long long, which has no
    // positive counterpart, works too. Left in, it would count as a digit and turn -123456 into
    // "-.123.456".
    if (negative) {
        digits.erase(0, 1);
    }
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A stop goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += '.';
        }
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

}  // namespace quarlen
