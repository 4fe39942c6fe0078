/*
 * Checks how a distant star is placed, moved and drawn, by setting its public state directly and
 * reading it back. An update without steering projects the world position onto the screen; a star
 * more than 100 pixels outside is also shifted, which shows only in the following update. Drawing
 * works from the stored screen position and size. The fixture seeds Random before each test, so
 * the sampled stars repeat from run to run.
 */
#include "scene/DeepStar.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Random.h"
#include "tests/scene/FramePixels.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

class DeepStarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        Random::seed(5);
    }

    // A star at depth 13000, where one world unit sideways is 1/100 of a pixel on screen.
    static DeepStar star_at_screen(double sx, double sy) {
        DeepStar star(1280, 720, SETTINGS);
        // The constructor picks a random place, so the world position is overwritten here. For sx
        // = 740, x becomes 10000, which projects back to 640 + 100 at this depth.
        star.z = 13000;
        star.x = (sx - 640) * 100;
        star.y = (sy - 360) * 100;
        return star;
    }
};

TEST_F(DeepStarTest, BuiltFarAwayWithAFixedGreyAndMostlySmallDots) {
    int large = 0;
    constexpr int COUNT = 3000;
    for (int i = 0; i < COUNT; ++i) {
        const DeepStar star(1280, 720, SETTINGS);
        EXPECT_GE(star.z, 10000);
        EXPECT_LE(star.z, 30000);
        EXPECT_LE(std::abs(star.x), 80000);
        EXPECT_LE(std::abs(star.y), 80000);
        EXPECT_TRUE(star.size == 1 || star.size == 2);
        large += star.size == 2 ? 1 : 0;
        EXPECT_GE(star.color.r, 140);
        EXPECT_EQ(star.color.r, star.color.g);
        EXPECT_EQ(star.color.r, star.color.b);
        EXPECT_FALSE(star.visible);
    }
    // With 3000 samples about 500 large stars are expected; the margin of 0.03 allows 90 more or
    // fewer.
    EXPECT_NEAR(static_cast<double>(large) / COUNT, 1.0 / 6, 0.03);
}

TEST_F(DeepStarTest, WrapsOnlyBeyondOneHundredPixels) {
    struct Case {
        double sx;
        double sy;
        // Screen position after the next update, without steering.
        double next_sx;
        double next_sy;
    };
    // A shift is the display size plus 100, so 1380 across and 820 down: -100.5 becomes 1279.5 and
    // 820.5 becomes 0.5. Exactly -100 or 1380 stays put, as the limit itself does not wrap.
    const Case cases[] = {
        {-100, 300, -100, 300},
        {-100.5, 300, 1279.5, 300},
        {1380, 300, 1380, 300},
        {1380.5, 300, 0.5, 300},
        {300, -100.5, 300, 719.5},
        {300, 820.5, 300, 0.5},
        // Both axes in one update.
        {-150, 900, 1230, 80},
    };
    for (const auto& c : cases) {
        DeepStar star = star_at_screen(c.sx, c.sy);
        star.update({.turn_factor = TURN_FACTOR});
        // The first update still reports the old place, because the shift takes effect in the next
        // projection.
        EXPECT_NEAR(star.sx, c.sx, 1e-9);
        EXPECT_FALSE(star.visible);
        star.update({.turn_factor = TURN_FACTOR});
        EXPECT_NEAR(star.sx, c.next_sx, 1e-9) << c.sx << ", " << c.sy;
        EXPECT_NEAR(star.sy, c.next_sy, 1e-9) << c.sx << ", " << c.sy;
    }
}

TEST_F(DeepStarTest, AWrappedStarShowsNearTheOppositeEdge) {
    DeepStar star = star_at_screen(-100.5, 300);
    star.update({.turn_factor = TURN_FACTOR});
    star.update({.turn_factor = TURN_FACTOR});
    EXPECT_TRUE(star.visible);
}

TEST_F(DeepStarTest, StandsStillWithoutSteering) {
    for (int i = 0; i < 50; ++i) {
        DeepStar star(1280, 720, SETTINGS);
        // The first update may bring a star placed far out back toward the screen.
        star.update({.turn_factor = TURN_FACTOR});
        star.update({.turn_factor = TURN_FACTOR});
        const double x = star.x;
        const double sx = star.sx;
        star.update({.turn_factor = TURN_FACTOR});
        EXPECT_EQ(star.x, x);
        EXPECT_EQ(star.sx, sx);
        // After at most one shift per axis every star lies within 100 pixels of the screen.
        EXPECT_GE(star.sx, -100);
        EXPECT_LE(star.sx, 1380);
        EXPECT_GE(star.sy, -100);
        EXPECT_LE(star.sy, 820);
    }
}

TEST_F(DeepStarTest, DrawsADotOfItsSize) {
    SurfacePtr frame = test::make_frame(200, 150);
    DeepStar star(200, 150, SETTINGS);
    star.visible = true;
    star.sx = 100.9;
    star.sy = 50.6;
    star.size = 2;
    star.color = rgb(200, 200, 200);
    star.draw(test::canvas(frame.get()));
    // Positions are truncated, not rounded: (100.9, 50.6) lands on pixel (100, 50). The size acts
    // as a radius, so 2 gives 2 + 1 + 2 = 5 pixels, from 98 to 102 across.
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 50), rgb(200, 200, 200)));
    const SDL_Rect lit = test::lit_bounds(frame.get());
    EXPECT_EQ(lit.x, 98);
    EXPECT_EQ(lit.y, 48);
    EXPECT_EQ(lit.w, 5);
    EXPECT_EQ(lit.h, 5);
}

}  // namespace
}  // namespace quarlen
