/*
 * Checks the crosshair's measurements at several display heights and then the pixels it draws. The
 * drawing tests sample single pixels at offsets computed from the crosshair's own gap and stroke
 * length, so they follow the scaling that the first test fixes in numbers. Three strokes are
 * expected: one straight up and two diagonals downwards.
 */
#include "hud/Crosshair.h"

#include "tests/hud/HudTestSupport.h"

namespace quarlen::test {
namespace {

struct CrosshairSize {
    int height;
    int length;
    int gap;
    int stroke;
    int glow;
};

TEST(Crosshair, SizesFollowTheDisplayHeight) {
    for (const CrosshairSize c : {CrosshairSize{720, 6, 4, 1, 3}, CrosshairSize{1080, 9, 6, 1, 3},
                                  CrosshairSize{2880, 24, 16, 2, 4}}) {
        // Multiplying before dividing keeps the 16:9 width exact in integers: 720 * 16 / 9 is
        // 1280.
        const Crosshair crosshair(use_display(c.height * 16 / 9, c.height));
        EXPECT_EQ(crosshair.stroke_length(), c.length) << c.height;
        EXPECT_EQ(crosshair.gap(), c.gap) << c.height;
        EXPECT_EQ(crosshair.stroke_width(), c.stroke) << c.height;
        EXPECT_EQ(crosshair.glow_width(), c.glow) << c.height;
    }
}

TEST(Crosshair, BrightStrokesOverGlowAndNothingAtTheAimPoint) {
    const std::string stroke = rgb_text(245, 250, 255);
    const std::string glow = rgb_text(80, 170, 255);
    const std::string black = rgb_text(0, 0, 0);
    for (const int height : {720, 1080}) {
        const int width = height * 16 / 9;
        const Crosshair crosshair(use_display(width, height));
        SurfacePtr frame = make_frame(width, height);
        const int mx = 300;
        const int my = 200;
        crosshair.draw(test::canvas(frame.get()), mx, my);
        const int gap = crosshair.gap();
        // Halfway along a stroke, away from its ends. At 720 lines this is 4 + 6 / 2 = 7 pixels
        // from the aim point, and on the diagonals the same offset applies to x and y.
        const int mid = gap + crosshair.stroke_length() / 2;

        // Up: the stroke on the column of the aim point, glow on both sides of it.
        EXPECT_EQ(rgb_at(frame.get(), mx, my - mid), stroke) << height;
        EXPECT_EQ(rgb_at(frame.get(), mx - 1, my - mid), glow) << height;
        EXPECT_EQ(rgb_at(frame.get(), mx + 1, my - mid), glow) << height;
        // With a stroke 1 wide inside a glow 3 wide, the glow covers one pixel on each side and
        // the second is already background.
        EXPECT_EQ(rgb_at(frame.get(), mx + 2, my - mid), black) << height;
        // Down-left and down-right: on their diagonals, glow just beside them.
        EXPECT_EQ(rgb_at(frame.get(), mx - mid, my + mid), stroke) << height;
        EXPECT_EQ(rgb_at(frame.get(), mx - mid + 1, my + mid), glow) << height;
        EXPECT_EQ(rgb_at(frame.get(), mx + mid, my + mid), stroke) << height;
        EXPECT_EQ(rgb_at(frame.get(), mx + mid - 1, my + mid), glow) << height;
        // No stroke reaches into the gap around the aim point.
        for (int y = my - gap + 1; y < my + gap; ++y) {
            for (int x = mx - gap + 1; x < mx + gap; ++x) {
                ASSERT_EQ(rgb_at(frame.get(), x, y), black) << height << " at " << x << "," << y;
            }
        }
        // Nothing below the aim point between the two lower strokes.
        EXPECT_EQ(rgb_at(frame.get(), mx, my + mid), black) << height;
    }
}

TEST(Crosshair, PartlyOffScreenIsClipped) {
    const Crosshair crosshair(use_display(1280, 720));
    SurfacePtr frame = make_frame(1280, 720);
    crosshair.draw(test::canvas(frame.get()), 0, 0);
    crosshair.draw(test::canvas(frame.get()), 1279, 719);
    // Drawn at the corner (0, 0), only the down-right stroke falls on the screen. With a gap of 4
    // and a length of 6 it passes through (5, 5).
    EXPECT_EQ(rgb_at(frame.get(), 5, 5), rgb_text(245, 250, 255));
}

}  // namespace
}  // namespace quarlen::test
