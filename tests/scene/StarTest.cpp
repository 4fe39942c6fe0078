/*
 * Follows stars from random placement through movement, projection and respawn to the streak they
 * draw. Most tests overwrite a star's position, call update once and read back the screen point
 * (sx, sy), the tail (px, py), the grey and the line width. Update must run before draw, because
 * draw works from the values update leaves in the star; the drawing test sets those fields by hand
 * instead. The last test drives a whole field of stars through the same two steps.
 */
#include "scene/Star.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Random.h"
#include "scene/Projection.h"
#include "scene/StarField.h"
#include "tests/scene/FramePixels.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

class StarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        // A fixed seed makes the random placements repeatable, so a test that needs some respawns
        // to land on screen gives the same result on each run.
        Random::seed(11);
    }

    // A star on the line of sight at the given depth.
    static Star star_at(double x, double y, double z) {
        Star star(1280, 720, SETTINGS);
        star.x = x;
        star.y = y;
        star.z = z;
        return star;
    }
};

TEST_F(StarTest, BuiltWithinItsBoxAndNotYetShown) {
    // Placement is random, so many stars are built to probe the bounds rather than a single lucky
    // one.
    for (int i = 0; i < 200; ++i) {
        const Star star(1280, 720, SETTINGS);
        EXPECT_GE(star.x, -4000);
        EXPECT_LE(star.x, 4000);
        EXPECT_GE(star.y, -4000);
        EXPECT_LE(star.y, 4000);
        EXPECT_GE(star.z, 50);
        EXPECT_LE(star.z, 1280);
        EXPECT_FALSE(star.visible);
        EXPECT_EQ(star.line_width, 1);
        EXPECT_TRUE(test::same_color(star.color, WHITE));
        EXPECT_EQ(star.sx, 0);
        EXPECT_EQ(star.px, 0);
    }
}

TEST_F(StarTest, BrightnessAndWidthGrowAsTheStarNears) {
    struct Case {
        double z;
        int grey;
        int width;
    };
    // The greys fit 255 - 0.15 * z, truncated and never below 120: depth 500 gives 180, and 2000
    // stays at 120. The width changes strictly below 120 and 60, which is why each threshold is
    // paired with a depth just under it.
    const Case cases[] = {
        {2000, 120, 1}, {900, 120, 1}, {500, 180, 1},  {120, 237, 1}, {119.9, 237, 2},
        {100, 240, 2},  {60, 246, 2},  {59.9, 246, 3}, {2, 254, 3},
    };
    for (const auto& c : cases) {
        // Speed 0 keeps the depth exactly where it was put.
        Star star = star_at(0, 0, c.z);
        star.update({.turn_factor = TURN_FACTOR});
        ASSERT_TRUE(star.visible) << c.z;
        EXPECT_EQ(star.color.r, c.grey) << "z=" << c.z;
        EXPECT_EQ(star.color.g, c.grey) << "z=" << c.z;
        EXPECT_EQ(star.color.b, c.grey) << "z=" << c.z;
        EXPECT_EQ(star.line_width, c.width) << "z=" << c.z;
    }
}

TEST_F(StarTest, TailStandsWhereTheStarWasOneStepFartherAway) {
    Star star = star_at(100, -50, 160);
    star.update({.speed = 60, .turn_factor = TURN_FACTOR});
    // The step brings the star from 160 to 100, so the head projects at 100 / 100 * 130 = 130
    // right of centre. The tail uses the old depth: 100 / 160 * 130 = 81.25, which puts it at
    // 721.25.
    EXPECT_DOUBLE_EQ(star.z, 100);
    EXPECT_DOUBLE_EQ(star.sx, 640 + 130);
    EXPECT_DOUBLE_EQ(star.sy, 360 - 65);
    EXPECT_DOUBLE_EQ(star.px, 640 + 100.0 / 160 * 130);
    EXPECT_DOUBLE_EQ(star.py, 360 - 50.0 / 160 * 130);
}

TEST_F(StarTest, RespawnsWhenTheStepReachesDepthOneAndShowsAtOnce) {
    // Respawns land anywhere in the box; enough of them that some land on screen.
    int shown = 0;
    for (int i = 0; i < 100; ++i) {
        // 61 - 60 leaves exactly 1, the largest depth that still triggers a respawn.
        Star star = star_at(0, 0, 61);
        star.update({.speed = 60, .turn_factor = TURN_FACTOR});
        ASSERT_GE(star.z, 50);
        ASSERT_LE(star.z, 1280);
        // Projected at its new place in the same update.
        EXPECT_DOUBLE_EQ(star.sx, Projection::to_screen(star.x, 0, 1280, star.z, SETTINGS.FOV));
        EXPECT_DOUBLE_EQ(star.sy, Projection::to_screen(star.y, 0, 720, star.z, SETTINGS.FOV));
        EXPECT_EQ(star.visible, Star::is_visible(star.sx, star.sy, 1280, 720));
        // A respawned star that is off screen gets no new streak, so the tail, grey and width can
        // only be checked on visible ones.
        if (!star.visible) {
            continue;
        }
        ++shown;
        // Its streak at once, the tail from the new depth plus the speed.
        EXPECT_DOUBLE_EQ(star.px,
                         Projection::to_screen(star.x, 0, 1280, star.z + 60, SETTINGS.FOV));
        EXPECT_DOUBLE_EQ(star.py, Projection::to_screen(star.y, 0, 720, star.z + 60, SETTINGS.FOV));
        EXPECT_EQ(star.color.r, Star::brightness_at(star.z));
        EXPECT_EQ(star.line_width, Star::line_width_at(star.z));
    }
    EXPECT_GT(shown, 0) << "no respawn landed on screen, so nothing above checked a streak";

    // Stopping at 1.5, just above the limit, must leave the star in place instead of respawning
    // it.
    Star near_miss = star_at(0, 0, 61.5);
    near_miss.update({.speed = 60, .turn_factor = TURN_FACTOR});
    EXPECT_DOUBLE_EQ(near_miss.z, 1.5);
}

TEST_F(StarTest, RespawnsAroundTheCamera) {
    Star star = star_at(0, 0, 1);
    star.update({.camera_x = 9000, .camera_y = -9000, .turn_factor = TURN_FACTOR});
    // The box reaches 4000 either side of the camera, so x lies in 9000 - 4000 to 9000 + 4000, and
    // y mirrors that around -9000.
    EXPECT_GE(star.x, 5000);
    EXPECT_LE(star.x, 13000);
    EXPECT_GE(star.y, -13000);
    EXPECT_LE(star.y, -5000);
}

TEST_F(StarTest, AStarOffScreenKeepsItsLastStreak) {
    Star star = star_at(10, 10, 100);
    star.update({.turn_factor = TURN_FACTOR});
    ASSERT_TRUE(star.visible);
    const double px = star.px;
    const double py = star.py;
    const SDL_Color color = star.color;
    // At depth 50 this x projects 260000 pixels from the centre, far outside the screen.
    star.x = 100000;
    star.z = 50;
    star.update({.turn_factor = TURN_FACTOR});
    EXPECT_FALSE(star.visible);
    EXPECT_EQ(star.px, px);
    EXPECT_EQ(star.py, py);
    EXPECT_TRUE(test::same_color(star.color, color));
    // Depth 50 would call for a width of 3, so the 2 left from depth 100 shows that the streak was
    // not recomputed.
    EXPECT_EQ(star.line_width, 2);
}

TEST_F(StarTest, DrawsItsStreakInItsGrey) {
    SurfacePtr frame = test::make_frame(200, 150);
    Star star(200, 150, SETTINGS);
    star.visible = true;
    // The fractions show that coordinates are truncated: 20.9 and 60.7 must light columns 20 to
    // 60, and 30.9 and 30.2 must share row 30. Rounding would give 21, 61 and a sloping line.
    star.px = 20.9;
    star.py = 30.9;
    star.sx = 60.7;
    star.sy = 30.2;
    star.color = rgb(180, 180, 180);
    star.line_width = 1;
    star.draw(test::canvas(frame.get()));
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 40, 30), rgb(180, 180, 180)));
    const SDL_Rect lit = test::lit_bounds(frame.get());
    EXPECT_EQ(lit.x, 20);
    EXPECT_EQ(lit.x + lit.w - 1, 60);
    EXPECT_EQ(lit.y, 30);
    EXPECT_EQ(lit.h, 1);

    SurfacePtr untouched = test::make_frame(200, 150);
    star.visible = false;
    star.draw(test::canvas(untouched.get()));
    EXPECT_EQ(test::lit_bounds(untouched.get()).w, 0);
}

TEST_F(StarTest, FieldUpdatesAndDrawsItsFourHundredStars) {
    StarField field(1280, 720, SETTINGS);
    ASSERT_EQ(field.stars.size(), static_cast<std::size_t>(STAR_COUNT));
    for (Star& star : field.stars) {
        star.z = 500;
    }
    // One star is put close enough that 20 - 30 falls below the limit, so the same field update
    // must respawn it while the others simply move to 470.
    field.stars[3].z = 20;
    field.update({.speed = 30, .turn_factor = TURN_FACTOR});
    for (std::size_t i = 0; i < field.stars.size(); ++i) {
        if (i != 3) {
            EXPECT_DOUBLE_EQ(field.stars[i].z, 470);
        }
    }
    EXPECT_GE(field.stars[3].z, 50);

    SurfacePtr frame = test::make_frame(1280, 720);
    field.draw(test::canvas(frame.get()));
    for (const Star& star : field.stars) {
        if (star.visible) {
            // The head of a visible star lies inside the frame, so the truncated pixel can be
            // read. Overlapping streaks do no harm, since even the dimmest grey, 120, is not
            // black.
            EXPECT_FALSE(test::is_black(
                read_pixel(frame.get(), static_cast<int>(star.sx), static_cast<int>(star.sy))));
        }
    }
}

}  // namespace
}  // namespace quarlen
