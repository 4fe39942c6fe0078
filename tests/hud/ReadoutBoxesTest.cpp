#include "hud/ReadoutBoxes.h"

#include "platform/PixelRows.h"
#include "tests/hud/HudTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quarlen::test {
namespace {

// Rows and columns of the image that hold ink: {first column, first row, width, height}.
SDL_Rect inked_part(SDL_Surface* image) {
    int left = image->w;
    int right = -1;
    int top = image->h;
    int bottom = -1;
    for (int y = 0; y < image->h; ++y) {
        const Uint32* row = argb_row(image, y);
        for (int x = 0; x < image->w; ++x) {
            if ((row[x] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// The box of a text is where its rendering inks, down to the row: at the read-outs' sizes on
// the smallest and largest displays, for capitals, digits and the lower-case "km/h".
TEST(ReadoutBoxes, TextBoxesAreTheRowsTheTextInks) {
    ensure_sdl();
    for (const int size : {11, 14, 21, 26, 39, 42, 78}) {
        for (const std::string& text : std::vector<std::string>{
                 "LASER:", "DISTANZA:", "COLPITI: 99999", "km/h 90.000", "m 999.999.999",
                 "SCORE: " + ReadoutBoxes::widest_number(size, ReadoutBoxes::SCORE_DIGITS, true)}) {
            const SDL_Rect box = ReadoutBoxes::text_box(size, text, SDL_Point{100, 50});
            const SurfacePtr image = render_text(size, text, SDL_Color{255, 255, 255, 255});
            const SDL_Rect ink = inked_part(image.get());
            EXPECT_EQ(box.y - 50, ink.y) << text << " at " << size;
            EXPECT_EQ(box.h, ink.h) << text << " at " << size;
            EXPECT_EQ(box.x, 100) << text << " at " << size;
            EXPECT_EQ(box.w, image->w) << text << " at " << size;
            EXPECT_LE(ink.x + ink.w, box.w) << text << " at " << size;
        }
    }
}

TEST(ReadoutBoxes, WidestNumbersAreGroupedAsTheReadOutsShowThem) {
    ensure_sdl();
    const std::string grouped = ReadoutBoxes::widest_number(14, 8, true);
    ASSERT_EQ(grouped.size(), 10U);
    EXPECT_EQ(grouped[2], '.');
    EXPECT_EQ(grouped[6], '.');
    EXPECT_EQ(ReadoutBoxes::widest_number(14, 3, true).find('.'), std::string::npos);
    const std::string plain = ReadoutBoxes::widest_number(14, 5, false);
    EXPECT_EQ(plain, std::string(5, plain[0]));
    // No digit is wider than the one chosen.
    for (char digit = '0'; digit <= '9'; ++digit) {
        EXPECT_LE(text_size(14, std::string(5, digit)).x, text_size(14, plain).x) << digit;
    }
}

}  // namespace
}  // namespace quarlen::test
