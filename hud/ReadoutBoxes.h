#pragma once

#include "hud/CockpitLayout.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace quarlen {

// The cockpit's screens and what stands on each, as plain rectangles on the surface: every
// read-out's text for the widest value it can show, measured with the game font at its size, and
// every segment of its bars. Whether the read-outs stand clear of each other and of their screens'
// frames is judged on these.
class ReadoutBoxes {
  public:
    // One thing drawn on a screen: a text (with its shadow, if it has one) or a bar segment.
    struct Item {
        std::string name;
        SDL_Rect box;
    };
    struct Screen {
        std::string name;
        CockpitLayout::Panel panel;
        std::vector<Item> items;
    };

    // The widest values the read-outs show. The km/h readout never passes 90.000; the counters
    // grow without end, and these are what half a day of flying without a crash brings: up to
    // 1733 points a hit at little more than a hit a second, 21.6 km a second at top speed.
    static constexpr int KMH_DIGITS = 5;
    static constexpr int HIT_DIGITS = 5;
    static constexpr int SCORE_DIGITS = 8;
    static constexpr int ODOMETER_DIGITS = 9;

    explicit ReadoutBoxes(const CockpitLayout& layout);

    // Hit counter, laser, score, speed (km/h, speed bar and odometer), in that order.
    const std::vector<Screen>& screens() const { return screens_; }

    // A number of `digits` digits, each the font's widest at pixel_size, grouped in threes as the
    // read-outs group them when `grouped`.
    static std::string widest_number(int pixel_size, int digits, bool grouped);
    // What a text drawn with its top-left corner at top_left covers: its whole advance across
    // (as TTF_SizeUTF8 measures it), and down only the rows its glyphs ink. The font's line box
    // reserves rows below the baseline that capitals and digits never reach.
    static SDL_Rect text_box(int pixel_size, const std::string& text, SDL_Point top_left);

  private:
    std::vector<Screen> screens_;
};

}  // namespace quarlen
