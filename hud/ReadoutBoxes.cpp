/*
 * Works out, without drawing anything, which pixels the cockpit's texts and bar segments cover.
 * The constructor takes positions and panels from the finished layout, joins each number's prefix
 * to a widest_number() string, and has text_box() turn the result into a rectangle. Both helpers
 * measure with the font at the given pixel size, so the boxes follow the layout's scale.
 */
#include "hud/ReadoutBoxes.h"

#include "platform/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>

namespace quarlen {

namespace {

SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect result{};
    SDL_UnionRect(&a, &b, &result);
    return result;
}

// The text and its shadow, offset by `shadow` across and down.
SDL_Rect shadowed(const SDL_Rect& text, int shadow) {
    // A 50 x 20 text with shadow 2 gives a 52 x 22 box from the same top-left corner.
    const SDL_Rect moved{text.x + shadow, text.y + shadow, text.w, text.h};
    return united(text, moved);
}

void add_segments(std::vector<ReadoutBoxes::Item>& items, const std::string& name,
                  const auto& segments) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        items.push_back({name + " " + std::to_string(i), segments[i]});
    }
}

}  // namespace

// The order of the push_back calls is the order screens() promises.
ReadoutBoxes::ReadoutBoxes(const CockpitLayout& layout) {
    const InstrumentLayout& l = layout.instruments();
    const CockpitLayout::Panels& p = layout.panels();
    const int font = l.instrument_font;

    screens_.push_back(
        {"hit counter",
         p.hit_counter,
         {{"hit counter",
           text_box(font, "COLPITI: " + widest_number(font, HIT_DIGITS, false), l.hit_counter)}}});

    Screen laser{"laser", p.laser, {{"laser label", text_box(font, "LASER:", l.laser_label)}}};
    add_segments(laser.items, "laser segment", l.laser_segments);
    screens_.push_back(laser);

    const std::string score = "SCORE: " + widest_number(l.score_font, SCORE_DIGITS, true);
    SDL_Rect score_box = text_box(l.score_font, score, SDL_Point{0, l.score_top_centre.y});
    // Centred only now, since the left edge depends on the measured width: 301 pixels wide starts
    // 150 left of the centre.
    score_box.x = l.score_top_centre.x - text_size(l.score_font, score).x / 2;
    screens_.push_back(
        {"score", p.score, {{"score line", shadowed(score_box, l.score_shadow_offset)}}});

    Screen speed{
        "speed",
        p.speed,
        {{"km/h readout",
          text_box(font, "km/h " + widest_number(font, KMH_DIGITS, true), l.kmh_text)},
         {"odometer label", text_box(font, "DISTANZA:", l.odometer_label)},
         {"odometer value",
          text_box(font, "m " + widest_number(font, ODOMETER_DIGITS, true), l.odometer_value)}}};
    add_segments(speed.items, "speed segment", l.speed_segments);
    screens_.push_back(speed);
}

std::string ReadoutBoxes::widest_number(int pixel_size, int digits, bool grouped) {
    char widest = '0';
    int widest_w = -1;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const int w = text_size(pixel_size, std::string(1, digit)).x;
        // Strictly wider, so the lowest digit wins a tie.
        if (w > widest_w) {
            widest = digit;
            widest_w = w;
        }
    }
    std::string text;
    for (int i = 0; i < digits; ++i) {
        // A stop goes in where the digits left are a multiple of three: 8 digits give 2.3.3, and i
        // > 0 keeps 9 from starting with one.
        if (grouped && i > 0 && (digits - i) % 3 == 0) {
            text += '.';
        }
        text += widest;
    }
    return text;
}

SDL_Rect ReadoutBoxes::text_box(int pixel_size, const std::string& text, SDL_Point top_left) {
    TTF_Font* font = game_font(pixel_size);
    const int ascent = TTF_FontAscent(font);
    // Start inverted, so highest stays below lowest when no glyph is measured.
    int highest = INT_MIN;
    int lowest = INT_MAX;
    for (const char c : text) {
        int min_x = 0;
        int max_x = 0;
        int min_y = 0;
        int max_y = 0;
        int advance = 0;
        const auto glyph = static_cast<Uint32>(static_cast<unsigned char>(c));
        // Skipped characters add no rows but still count in the width below.
        if (c == ' ' ||
            TTF_GlyphMetrics32(font, glyph, &min_x, &max_x, &min_y, &max_y, &advance) != 0) {
            continue;
        }
        highest = std::max(highest, max_y);
        lowest = std::min(lowest, min_y);
    }
    const int w = text_size(pixel_size, text).x;
    if (highest < lowest) {
        return SDL_Rect{top_left.x, top_left.y, w, 0};
    }
    // Glyph rows count upwards from the baseline: ascent 20, highest 15 and lowest -3 give a box 5
    // below the top, 18 high.
    return SDL_Rect{top_left.x, top_left.y + ascent - highest, w, highest - lowest};
}

}  // namespace quarlen
