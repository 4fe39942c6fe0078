/*
 * Follows a dust mote from its random spawn through ageing, drift and fading to its expiry, and
 * checks how it is drawn. The spawn test samples many motes and checks ranges, while the other
 * tests build a mote by hand with still_mote() so that each result can be worked out exactly.
 * Alpha links the tests: it comes from the age, the peak and the shimmer, and the drawing test
 * expects the same values in the pixels.
 */
#include "hud/DustMote.h"

#include "platform/Random.h"
#include "tests/hud/HudTestSupport.h"

#include <cmath>
#include <numbers>

namespace quarlen::test {
namespace {

// A still mote whose shimmer stands at its middle, 0.82 (noise_x = 0).
DustMote still_mote(double x, double y, double size, int max_alpha, double life, double max_life) {
    DustMote mote;
    mote.x = x;
    mote.y = y;
    mote.size = size;
    mote.max_alpha = max_alpha;
    mote.life = life;
    mote.max_life = max_life;
    return mote;
}

TEST(DustMote, SpawnDrawsEveryFieldInItsRange) {
    ensure_sdl();
    // A scale other than 1 exposes a field that misses its factor.
    const double s = 1.5;
    // A fixed seed makes the sample, and so the share of large motes below, the same on each run.
    Random::seed(7);
    int large = 0;
    const int count = 4000;
    for (int i = 0; i < count; ++i) {
        const DustMote m = DustMote::spawn(1920, 1080, s);
        ASSERT_GE(m.x, 0);
        ASSERT_LE(m.x, 1920);
        ASSERT_GE(m.y, 0);
        ASSERT_LE(m.y, 1080);
        ASSERT_GE(m.size, 0.5 * s);
        ASSERT_LE(m.size, 6.5 * s);
        ASSERT_GE(m.aspect, 0.65);
        ASSERT_LE(m.aspect, 1.35);
        // The greatest starting age, 200, lies below the shortest life, 350, so no mote is spawned
        // already expired.
        ASSERT_GE(m.life, 0);
        ASSERT_LE(m.life, 200);
        ASSERT_GE(m.max_life, 350);
        ASSERT_LE(m.max_life, 900);
        ASSERT_GE(m.max_alpha, 18);
        ASSERT_LE(m.max_alpha, 75);
        ASSERT_GE(m.noise_x, 0);
        ASSERT_LE(m.noise_x, 2 * std::numbers::pi);
        ASSERT_GE(m.noise_speed_y, 0.008);
        ASSERT_LE(m.noise_speed_y, 0.025);
        ASSERT_DOUBLE_EQ(m.walk, 0.002 * s);
        // The size classes scale too: at 1.5 a mote is large from 4.5 and small below 1.95.
        if (m.size >= 3.0 * s) {
            // Large: full speed factor, and never the medium class's brighter peak.
            ++large;
            ASSERT_LE(m.max_alpha, 55);
            ASSERT_LE(m.noise_amount, 0.16 * s);
        } else if (m.size < 1.3 * s) {
            // Small: the slowest drift.
            ASSERT_LE(m.max_alpha, 55);
            ASSERT_LE(std::abs(m.vx), 0.1 * 0.35 * s);
            ASSERT_GE(m.vy, -0.16 * 0.35 * s);
            ASSERT_LE(m.noise_amount, 0.16 * 0.35 * s);
        } else {
            ASSERT_LE(std::abs(m.vx), 0.1 * 0.65 * s);
        }
    }
    // For a share of 0.08 in 4000 draws the standard deviation is about 0.0043, so the tolerance
    // spans more than four of them.
    EXPECT_NEAR(static_cast<double>(large) / count, 0.08, 0.02);
}

TEST(DustMote, AlphaFadesInAndOut) {
    ensure_sdl();
    struct Case {
        double life;
        int alpha;
    };
    // Of a 1000-frame life, peak 75 times the shimmer's 0.82.
    for (const Case c : {Case{0, 0}, Case{90, 30}, Case{180, 61}, Case{500, 61}, Case{720, 61},
                         Case{860, 30}, Case{1000, 0}, Case{1200, 0}}) {
        DustMote mote = still_mote(100.5, 100.5, 1, 75, c.life, 1000);
        EXPECT_EQ(mote.alpha(), c.alpha) << c.life;
    }
    // Shimmer at its lowest: 0.82 - 0.18 of the peak.
    DustMote dim = still_mote(100.5, 100.5, 1, 70, 500, 1000);
    // The shimmer runs on 0.7 * noise_x, so this phase puts its sine at -1. The result is 70 *
    // 0.64 = 44.8, truncated to 44.
    dim.noise_x = -std::numbers::pi / 2 / 0.7;
    EXPECT_EQ(dim.alpha(), 44);
}

TEST(DustMote, StepMovesAgesAndTurbulence) {
    ensure_sdl();
    DustMote mote = still_mote(100, 100, 1, 50, 10, 500);
    mote.vx = 0.5;
    mote.vy = -0.25;
    mote.noise_x = 0;
    mote.noise_y = 0;
    // One step takes the phases from 0 to a quarter turn either way, where the sines are 1 and -1.
    // The full 0.1 shows in the position only if the phases advance before the turbulence is
    // applied.
    mote.noise_speed_x = std::numbers::pi / 2;
    mote.noise_speed_y = -std::numbers::pi / 2;
    mote.noise_amount = 0.1;
    mote.step();
    EXPECT_DOUBLE_EQ(mote.life, 11);
    // The position moves by the velocity held before the step; random walk and damping change it
    // afterwards, or this exact comparison would fail.
    EXPECT_DOUBLE_EQ(mote.x, 100 + 0.5 + 0.1);
    EXPECT_DOUBLE_EQ(mote.y, 100 - 0.25 - 0.1);
    // Random walk of at most 0.002 px per frame, then damping.
    EXPECT_NEAR(mote.vx, 0.5 * 0.998, 0.0021);
    EXPECT_NEAR(mote.vy, -0.25 * 0.998, 0.0021);
}

TEST(DustMote, ExpiresAtTheEndOfLifeOrFortyPixelsOut) {
    ensure_sdl();
    struct Case {
        double x, y, life;
        bool expired;
    };
    // The limits differ in kind: exactly 40 pixels outside is still alive, while an age equal to
    // max_life has expired.
    for (const Case c :
         {Case{-40, 300, 10, false}, Case{-40.01, 300, 10, true}, Case{1320, 300, 10, false},
          Case{1320.01, 300, 10, true}, Case{600, -40, 10, false}, Case{600, -40.5, 10, true},
          Case{600, 760, 10, false}, Case{600, 760.5, 10, true}, Case{600, 300, 499.9, false},
          Case{600, 300, 500, true}}) {
        const DustMote mote = still_mote(c.x, c.y, 1, 50, c.life, 500);
        EXPECT_EQ(mote.expired(1280, 720), c.expired) << c.x << "," << c.y << " life " << c.life;
    }
}

TEST(DustMote, SmallSizesAreDotsLargerOnesEllipsesWithGlow) {
    ensure_sdl();
    // Drawn size 2 (2.9 truncated): a round dot of radius 2.
    SurfacePtr layer = create_transparent(200, 200);
    still_mote(50.7, 50.2, 2.9, 75, 500, 1000).draw(test::canvas(layer.get()));
    const SDL_Color dot = read_pixel(layer.get(), 52, 50);
    EXPECT_EQ(rgb_text(dot.r, dot.g, dot.b), rgb_text(215, 225, 235));
    EXPECT_EQ(dot.a, 61);
    EXPECT_EQ(read_pixel(layer.get(), 53, 50).a, 0);
    EXPECT_EQ(read_pixel(layer.get(), 50, 53).a, 0);

    // Drawn size 3, aspect 1: core ellipse 6 x 6, glow 12 x 12 around it.
    DustMote large = still_mote(100, 100, 3.0, 72, 500, 1000);
    large.aspect = 1;
    large.draw(test::canvas(layer.get()));
    const SDL_Color core = read_pixel(layer.get(), 100, 100);
    EXPECT_EQ(rgb_text(core.r, core.g, core.b), rgb_text(220, 230, 238));
    EXPECT_EQ(core.a, 59);
    // Four pixels from the centre is past the core's radius of 3 and within the glow's 6; the next
    // probe, at 7, is past both.
    const SDL_Color glow = read_pixel(layer.get(), 104, 100);
    EXPECT_EQ(rgb_text(glow.r, glow.g, glow.b), rgb_text(190, 210, 225));
    EXPECT_EQ(glow.a, 7);
    EXPECT_EQ(read_pixel(layer.get(), 107, 100).a, 0);

    // At the end of its life the core is fully transparent, the glow still has alpha 1.
    SurfacePtr fading = create_transparent(200, 200);
    DustMote dying = still_mote(100, 100, 4.5, 55, 1000, 1000);
    dying.aspect = 1.3;
    dying.draw(test::canvas(fading.get()));
    EXPECT_EQ(read_pixel(fading.get(), 100, 100).a, 0);
    // The core's colour at alpha 0 shows that the core replaces the glow beneath it; blending
    // would have left the glow's 190 here.
    EXPECT_EQ(read_pixel(fading.get(), 100, 100).r, 220);
    EXPECT_EQ(read_pixel(fading.get(), 100, 94).a, 1);
}

}  // namespace
}  // namespace quarlen::test
