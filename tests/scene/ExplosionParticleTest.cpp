/*
 * Checks the debris of an explosion: how the factor given to the constructor sets size, life,
 * speed and scatter, and how a particle then moves, slows and disappears. Its owner is expected to
 * call update before draw in each frame, which decides how many frames show it. Random is seeded
 * for each test, so the samples repeat.
 */
#include "scene/ExplosionParticle.h"

#include "platform/Draw.h"
#include "platform/Random.h"
#include "tests/scene/FramePixels.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace quarlen {
namespace {

class ExplosionParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        Random::seed(17);
    }
};

TEST_F(ExplosionParticleTest, NearerHitsMakeLargerFasterLongerLivedDebris) {
    struct Case {
        double factor;
        int radius;
        int max_life;
        double max_speed;
        double max_offset;
    };
    // The limits grow evenly with the factor: life up to 15 + 30 * factor, cut to a whole number,
    // speed up to 2 + 8 * factor, and scatter up to 3 * factor. For 0.69 that gives 35, 7.52 and
    // 2.07. The radius goes up in steps instead, so the rows lie close to each side of a step.
    const Case cases[] = {
        {0, 1, 15, 2, 0},          {0.5, 1, 30, 6, 1.5},      {0.69, 1, 35, 7.52, 2.07},
        {0.7, 2, 36, 7.6, 2.1},    {0.87, 2, 41, 8.96, 2.61}, {0.9, 3, 42, 9.2, 2.7},
        {0.99, 3, 44, 9.92, 2.97}, {1, 4, 45, 10, 3},
    };
    for (const auto& c : cases) {
        int longest = 0;
        for (int i = 0; i < 400; ++i) {
            const ExplosionParticle p(50, 60, c.factor);
            EXPECT_EQ(p.radius, c.radius) << c.factor;
            EXPECT_GE(p.life, 15);
            EXPECT_LE(p.life, c.max_life) << c.factor;
            longest = std::max(longest, p.life);
            const double speed = std::hypot(p.vx, p.vy);
            EXPECT_GE(speed, 0.5 - 1e-9);
            EXPECT_LE(speed, c.max_speed + 1e-9) << c.factor;
            EXPECT_LE(std::abs(p.x - 50), c.max_offset + 1e-9);
            EXPECT_LE(std::abs(p.y - 60), c.max_offset + 1e-9);
            if (c.factor == 0) {
                EXPECT_EQ(p.x, 50);
                EXPECT_EQ(p.y, 60);
            }
        }
        // The longest life must actually occur among the 400 samples; an upper limit alone would
        // also accept lives that are too short.
        EXPECT_EQ(longest, c.max_life) << c.factor;
    }
}

TEST_F(ExplosionParticleTest, ColoursComeFromTheDebrisPalette) {
    const std::set<std::tuple<int, int, int>> palette = {
        {55, 55, 60},    {70, 70, 75},    {85, 80, 75},    {95, 90, 85},
        {110, 105, 100}, {120, 115, 110}, {95, 80, 65},    {110, 90, 70},
        {180, 120, 40},  {220, 160, 50},  {255, 220, 120},
    };
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 2000; ++i) {
        const ExplosionParticle p(0, 0, 0.5);
        seen.insert({p.color.r, p.color.g, p.color.b});
    }
    // Comparing whole sets works both ways: no colour outside the palette may appear, and each of
    // its colours must turn up.
    EXPECT_EQ(seen, palette);
}

TEST_F(ExplosionParticleTest, MovesThenSlowsByDrag) {
    ExplosionParticle p(50, 60, 1);
    p.x = 10;
    p.y = 20;
    p.vx = 4;
    p.vy = -2;
    p.life = 20;
    p.update();
    // The step uses the velocity from before the drag: 10 + 4 = 14, not 10 + 3.88.
    EXPECT_DOUBLE_EQ(p.x, 14);
    EXPECT_DOUBLE_EQ(p.y, 18);
    EXPECT_DOUBLE_EQ(p.vx, 4 * 0.97);
    EXPECT_DOUBLE_EQ(p.vy, -2 * 0.97);
    EXPECT_EQ(p.life, 19);
}

TEST_F(ExplosionParticleTest, ShowsInAllButItsLastFrame) {
    // A factor of 0 gives no scatter and a fixed life of 15. With the velocity cleared as well,
    // the dot stays on pixel (100, 75).
    ExplosionParticle p(100.8, 75.3, 0);
    ASSERT_EQ(p.life, 15);
    p.vx = 0;
    p.vy = 0;
    p.color = rgb(220, 160, 50);
    int shown = 0;
    while (true) {
        p.update();
        SurfacePtr frame = test::make_frame(200, 150);
        p.draw(test::canvas(frame.get()));
        if (!test::is_black(read_pixel(frame.get(), 100, 75))) {
            EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 100, 75), rgb(220, 160, 50)));
            // A dot of radius 1.
            const SDL_Rect lit = test::lit_bounds(frame.get());
            EXPECT_EQ(lit.w, 3);
            EXPECT_EQ(lit.h, 3);
            ++shown;
        }
        if (p.life <= 0) {
            break;
        }
    }
    // The fifteenth update brings life to 0 and that drawing shows nothing, which leaves 14
    // visible frames.
    EXPECT_EQ(shown, 14);
}

}  // namespace
}  // namespace quarlen
