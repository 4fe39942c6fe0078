#include "scene/LaserShot.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "tests/scene/FramePixels.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

class LaserShotTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

// Head positions of every drawing of a bolt, stepped and removed the way its owner does it.
std::vector<SDL_FPoint> drawn_heads(LaserShot shot, SDL_Surface* frame) {
    std::vector<SDL_FPoint> heads;
    while (true) {
        shot.update();
        shot.draw(test::canvas(frame));
        heads.push_back(SDL_FPoint{static_cast<float>(shot.x), static_cast<float>(shot.y)});
        if (shot.life <= 0 || heads.size() > 1000) {
            return heads;
        }
    }
}

TEST_F(LaserShotTest, FliesFortyFivePixelsAFrameTowardBelowTheAimPoint) {
    struct Case {
        SDL_Point start;
        SDL_Point target;
        // Path length, from the start to 20 pixels below the target.
        double dist;
        bool ends_on_aim_point;
    };
    const Case cases[] = {
        {{100, 700}, {100, 590}, 90, true},   // straight up, two steps
        {{400, 700}, {454, 608}, 90, true},   // a 3-4-5 diagonal, two steps
        {{400, 700}, {427, 644}, 45, true},   // one step
        {{100, 700}, {100, 660}, 20, false},  // shorter than one step
        {{100, 700}, {200, 400}, std::hypot(100, 280), false},
        {{100, 700}, {100, 520}, 160, false},
    };
    SurfacePtr frame = test::make_frame(1280, 720);
    for (const auto& c : cases) {
        const LaserShot shot(c.start, c.target, SETTINGS);
        EXPECT_NEAR(std::hypot(shot.vx, shot.vy), 45, 1e-9);
        EXPECT_NEAR(shot.life, c.dist / 45, 1e-9);
        EXPECT_EQ(shot.life, shot.max_life);
        const auto heads = drawn_heads(shot, frame.get());
        ASSERT_EQ(heads.size(), static_cast<std::size_t>(std::ceil(c.dist / 45 - 1e-9)))
            << "path " << c.dist;
        const SDL_FPoint last = heads.back();
        const double aim_x = c.target.x;
        const double aim_y = c.target.y + 20;
        if (c.ends_on_aim_point) {
            EXPECT_NEAR(last.x, aim_x, 1e-3);
            EXPECT_NEAR(last.y, aim_y, 1e-3);
        } else {
            // Overshoots the aim point by less than one step, along the path.
            const double beyond = std::hypot(last.x - c.start.x, last.y - c.start.y) - c.dist;
            EXPECT_GT(beyond, 0);
            EXPECT_LT(beyond, 45);
        }
    }
}

TEST_F(LaserShotTest, TwoGunsConvergeOnOnePoint) {
    const SDL_Point aim{640, 300};
    for (const SDL_Point gun : {SDL_Point{300, 700}, SDL_Point{980, 700}}) {
        const LaserShot shot(gun, aim, SETTINGS);
        // The velocity points from the gun at (640, 320).
        const double cross = shot.vx * (320 - gun.y) - shot.vy * (640 - gun.x);
        EXPECT_NEAR(cross, 0, 1e-6);
        EXPECT_GT(shot.vy, 0 - 45);
        EXPECT_LT(shot.vy, 0);
    }
}

TEST_F(LaserShotTest, AZeroLengthPathIsAOneFrameFlashAtTheMuzzle) {
    LaserShot shot(SDL_Point{100, 100}, SDL_Point{100, 80}, SETTINGS);
    EXPECT_EQ(shot.vx, 0);
    EXPECT_EQ(shot.vy, 0);
    EXPECT_EQ(shot.life, 1);
    EXPECT_EQ(shot.max_life, 1);
    shot.update();
    EXPECT_EQ(shot.x, 100);
    EXPECT_EQ(shot.y, 100);
    EXPECT_LE(shot.life, 0);
    EXPECT_FALSE(std::isnan(shot.x) || std::isnan(shot.y));

    SurfacePtr frame = test::make_frame(200, 150);
    shot.draw(test::canvas(frame.get()));
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 100), rgb(245, 250, 255)));
    // A small dot: the trail collapses onto the head.
    const SDL_Rect lit = test::lit_bounds(frame.get());
    EXPECT_LE(lit.w, 5);
    EXPECT_LE(lit.h, 5);
}

TEST_F(LaserShotTest, DrawsAWhiteCoreAheadOfABlueTrail) {
    // Straight up over 90 pixels: after one step the bolt is halfway, progress 0.5.
    LaserShot shot(SDL_Point{100, 140}, SDL_Point{100, 30}, SETTINGS);
    shot.update();
    ASSERT_DOUBLE_EQ(shot.y, 95);
    SurfacePtr frame = test::make_frame(200, 150);
    shot.draw(test::canvas(frame.get()));
    // Head: white core of radius 1 inside a core circle of radius 2 and a glow of radius 3.
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 95), rgb(245, 250, 255)));
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 97), rgb(170, 220, 255)));
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 103, 95), rgb(80, 170, 255)));
    // Trail of 15 pixels behind the head (below it), its core 2 wide over a 5-wide glow.
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 104), rgb(170, 220, 255)));
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 102, 104), rgb(80, 170, 255)));
    const SDL_Rect lit = test::lit_bounds(frame.get());
    EXPECT_GE(lit.y, 92);
    EXPECT_LE(lit.y + lit.h, 113);
}

// A bolt flying straight up over 180 pixels (four steps), drawn after `steps` of them: its head
// and every size against the same bolt painted shape by shape, at two display heights.
TEST_F(LaserShotTest, SizesShrinkAlongThePathAndGrowWithTheDisplay) {
    struct Case {
        int display_height;
        int steps;
        int glow, core, white, trail, trail_width, trail_glow_width;
    };
    const Case cases[] = {
        {720, 1, 4, 2, 1, 19, 2, 5},
        {720, 3, 2, 1, 1, 10, 1, 4},
        {1080, 1, 6, 3, 1, 29, 3, 7},
        {1080, 3, 3, 2, 1, 15, 2, 6},
    };
    constexpr SDL_Color GLOW{80, 170, 255, 255};
    constexpr SDL_Color CORE{170, 220, 255, 255};
    constexpr SDL_Color WHITE_CORE{245, 250, 255, 255};
    for (const Case& c : cases) {
        const Settings display = make_settings(c.display_height * 16 / 9, c.display_height);
        LaserShot shot(SDL_Point{100, 300}, SDL_Point{100, 100}, display);
        for (int step = 0; step < c.steps; ++step) {
            shot.update();
        }
        SurfacePtr frame = test::make_frame(200, 320);
        shot.draw(test::canvas(frame.get()));

        const int head_y = 300 - 45 * c.steps;
        const int tail_y = head_y + c.trail;
        SurfacePtr expected = test::make_frame(200, 320);
        draw_line(test::canvas(expected.get()), GLOW, 100, tail_y, 100, head_y, c.trail_glow_width);
        draw_line(test::canvas(expected.get()), CORE, 100, tail_y, 100, head_y, c.trail_width);
        fill_circle(test::canvas(expected.get()), GLOW, 100, head_y, c.glow);
        fill_circle(test::canvas(expected.get()), CORE, 100, head_y, c.core);
        fill_circle(test::canvas(expected.get()), WHITE_CORE, 100, head_y, c.white);
        EXPECT_EQ(test::first_colour_difference(frame.get(), expected.get()), "")
            << c.display_height << "p after " << c.steps << " steps";
    }
}

TEST_F(LaserShotTest, OvershootingLastStepKeepsEverySizeAtItsFloor) {
    // Path of 50 pixels: the second drawing lies 40 pixels beyond the aim point.
    LaserShot shot(SDL_Point{100, 140}, SDL_Point{100, 70}, SETTINGS);
    SurfacePtr frame = test::make_frame(200, 150);
    shot.update();
    shot.update();
    ASSERT_GT(1 - shot.life / shot.max_life, 1);
    shot.draw(test::canvas(frame.get()));
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 50), rgb(245, 250, 255)));
    // The trail stays 6 pixels long.
    EXPECT_FALSE(test::is_black(read_pixel(frame.get(), 100, 55)));
}

}  // namespace
}  // namespace quarlen
