/*
 * Checks the life of a pickup ring: its random start far ahead, its approach, pickup, respawn, and
 * its picture. An update moves the ring nearer by the ship's speed, advances its spin and phases,
 * and derives the screen position, size and radius; check_collision and draw then work from that
 * stored state. The tests therefore set single fields by hand and call just the step under test.
 * Random is seeded for each test, so starting values repeat.
 */
#include "scene/EnergyRing.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Random.h"
#include "tests/scene/FramePixels.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

constexpr double TWO_PI = 2 * std::numbers::pi;

class EnergyRingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        Random::seed(13);
    }

    // A ring over the screen centre at the given depth, picked up by a ship aiming at the centre.
    static EnergyRing ring_at_centre(double z) {
        // Only the screen position is put at the centre; the world x and y keep their random
        // values. A test that calls update and needs the ring to stay centred must also set x and
        // y to 0.
        EnergyRing ring(1280, 720, SETTINGS);
        ring.visible = true;
        ring.sx = 640;
        ring.sy = 360;
        ring.radius = 100;
        ring.z = z;
        return ring;
    }
};

TEST_F(EnergyRingTest, BuiltFarAheadWithItsOwnSpinAndPhases) {
    for (int i = 0; i < 200; ++i) {
        const EnergyRing ring(1280, 720, SETTINGS);
        EXPECT_EQ(ring.image, EnergyRing::IMAGE_CACHE.get());
        EXPECT_LE(std::abs(ring.x), 2500);
        EXPECT_LE(std::abs(ring.y), 2500);
        EXPECT_GE(ring.z, 700);
        EXPECT_LE(ring.z, 1200);
        EXPECT_GE(ring.rotation, 0);
        EXPECT_LE(ring.rotation, 360);
        EXPECT_LE(std::abs(ring.rotation_speed), 40);
        EXPECT_GE(ring.time, 0);
        EXPECT_LE(ring.time, TWO_PI);
        EXPECT_GE(ring.pulse_time, 0);
        EXPECT_LE(ring.pulse_time, TWO_PI);
        EXPECT_EQ(ring.size, 1);
        EXPECT_EQ(ring.radius, 0);
        EXPECT_FALSE(ring.visible);
        // Aimed straight at the centre, a new ring still gives no pickup: it is not visible yet
        // and its depth is at least 700.
        EXPECT_FALSE(ring.check_collision(640, 360));
    }
    EXPECT_NE(EnergyRing::IMAGE_CACHE, nullptr);
}

TEST_F(EnergyRingTest, PickedUpOnlyCloseAndOverTheCentre) {
    struct Case {
        double z;
        double offset_x;
        bool visible;
        bool picked_up;
    };
    // Pickup needs a depth from 8 to 25, both ends included, a visible ring, and an aim point at
    // most 150 pixels away, here with a radius of 100. The rows sit on each limit and just past
    // it.
    const Case cases[] = {
        {25.1, 0, true, false}, {25, 0, true, true},   {20, 0, true, true},
        {15, 0, true, true},    {8, 0, true, true},    {7.9, 0, true, false},
        {20, 0, false, false},  {20, 150, true, true}, {20, 150.01, true, false},
        {20, -106, true, true}, {200, 0, true, false},
    };
    for (const auto& c : cases) {
        EnergyRing ring = ring_at_centre(c.z);
        ring.visible = c.visible;
        ring.sx += c.offset_x;
        // 106^2 + 106^2 <= 150^2: the pickup radius is a circle, not a square.
        if (c.offset_x == -106) {
            ring.sy += 106;
        }
        EXPECT_EQ(ring.check_collision(640, 360), c.picked_up)
            << "z=" << c.z << " dx=" << c.offset_x << " visible=" << c.visible;
    }
}

TEST_F(EnergyRingTest, RespawnsAtExactlyFifteenKeepingItsLastPicture) {
    // At speed 30 one update takes 1 off the depth, so 16 reaches exactly 15 and respawns, while
    // 16.5 stops at 15.5 and flies on.
    EnergyRing ring = ring_at_centre(16);
    ring.size = 300;
    ring.radius = 150;
    const double spin = ring.rotation_speed;
    const double time = ring.time;
    ring.update({.speed = 30, .turn_factor = TURN_FACTOR});
    EXPECT_GE(ring.z, 700);
    // The respawning update leaves the old screen position, size and radius in place although the
    // world position is new. The picture thus holds for one more frame instead of jumping.
    EXPECT_TRUE(ring.visible);
    EXPECT_EQ(ring.sx, 640);
    EXPECT_EQ(ring.sy, 360);
    EXPECT_EQ(ring.size, 300);
    EXPECT_EQ(ring.radius, 150);
    EXPECT_EQ(ring.rotation_speed, spin);
    EXPECT_DOUBLE_EQ(ring.time, time + 0.05);
    // Placed far ahead again, it cannot be picked up in this frame.
    EXPECT_FALSE(ring.check_collision(640, 360));

    EnergyRing ahead = ring_at_centre(16.5);
    // This ring does not respawn, so its screen position is projected anew; x and y of 0 keep it
    // under the aim point for the pickup check.
    ahead.x = 0;
    ahead.y = 0;
    ahead.update({.speed = 30, .turn_factor = TURN_FACTOR});
    EXPECT_DOUBLE_EQ(ahead.z, 15.5);
    EXPECT_TRUE(ahead.check_collision(640, 360));
}

TEST_F(EnergyRingTest, SizePulsesAboveItsFloor) {
    // One step at speed 30 brings the depth from 101 to 100, where the size without any pulse is
    // 60.
    EnergyRing ring = ring_at_centre(101);
    ring.x = 0;
    ring.y = 0;
    // The phase steps by 0.1 before it is used.
    ring.pulse_time = -0.1;
    ring.update({.speed = 30, .turn_factor = TURN_FACTOR});
    EXPECT_EQ(ring.size, 60);
    EXPECT_DOUBLE_EQ(ring.radius, 30);

    // Beyond depth 270 the pulse cannot lift it over 24 pixels.
    for (double phase = 0; phase < TWO_PI; phase += 0.3) {
        EnergyRing far = ring_at_centre(300);
        far.pulse_time = phase;
        far.update({.turn_factor = TURN_FACTOR});
        // The floor applies after the pulse, so the size stays at 24 through the whole cycle. The
        // radius is half the size, here 12.
        EXPECT_EQ(far.size, 24);
        EXPECT_DOUBLE_EQ(far.radius, 12);
    }
}

TEST_F(EnergyRingTest, RotationStaysWithinAFullTurnForEitherSpin) {
    struct Case {
        double rotation;
        double spin;
        double expected;
    };
    // The angle wraps both ways: 10 - 40 = -30 becomes 330, and 350 + 40 = 390 becomes 30. The
    // third row guards a rounding trap: -1e-14 + 360 is exactly 360 in a double, which would break
    // the rule that the angle stays below 360, so 0 is expected.
    const Case cases[] = {
        {10, -40, 330}, {350, 40, 30}, {0, -1e-14, 0}, {359.5, 0.5, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        EnergyRing ring = ring_at_centre(500);
        ring.rotation = c.rotation;
        ring.rotation_speed = c.spin;
        ring.update({.turn_factor = TURN_FACTOR});
        EXPECT_GE(ring.rotation, 0);
        EXPECT_LT(ring.rotation, 360);
        EXPECT_NEAR(ring.rotation, c.expected, 1e-9) << c.rotation << " + " << c.spin;
    }
    // A long run with an uneven negative spin checks that the range also holds as rounding errors
    // add up.
    EnergyRing spinning = ring_at_centre(500);
    spinning.rotation_speed = -39.7;
    for (int i = 0; i < 1000; ++i) {
        spinning.update({.turn_factor = TURN_FACTOR});
        ASSERT_GE(spinning.rotation, 0);
        ASSERT_LT(spinning.rotation, 360);
    }
}

TEST_F(EnergyRingTest, AlphaIsLimitedAtTheDepthExtremes) {
    // The flicker depends on time, so a whole cycle of phases is tried. At depth 1160 even its
    // peak cannot lift alpha above 80, and at 372.7 even its low point leaves 255.
    for (double phase = 0; phase < TWO_PI; phase += 0.05) {
        EnergyRing ring = ring_at_centre(1160);
        ring.time = phase;
        EXPECT_EQ(ring.alpha(), 80) << phase;
        ring.z = 372.7;
        EXPECT_EQ(ring.alpha(), 255) << phase;
    }
    EnergyRing ring = ring_at_centre(900);
    ring.time = 0;
    EXPECT_EQ(ring.alpha(), 170);
    // At a flicker peak the ring becomes fully opaque well before 372.7.
    ring.time = std::numbers::pi / 4;
    ring.z = 700;
    EXPECT_EQ(ring.alpha(), 255);
}

TEST_F(EnergyRingTest, DrawsFainterWhenFarAway) {
    EnergyRing ring(200, 150, SETTINGS);
    ring.visible = true;
    ring.sx = 100.6;
    ring.sy = 75.9;
    ring.size = 120;
    ring.rotation = 0;
    ring.time = 0;

    // Only the depth changes between the two drawings; size, angle and position stay the same, so
    // any pixel can be compared at the same coordinates.
    ring.z = 300;
    ASSERT_EQ(ring.alpha(), 255);
    SurfacePtr opaque = test::make_frame(200, 150);
    ring.draw(test::canvas(opaque.get()));
    ring.z = 1200;
    ASSERT_EQ(ring.alpha(), 80);
    SurfacePtr faint = test::make_frame(200, 150);
    ring.draw(test::canvas(faint.get()));

    // The image centred on (100, 75), at its scaled size.
    const SDL_Rect lit = test::lit_bounds(opaque.get());
    ASSERT_GT(lit.w, 0);
    EXPECT_GE(lit.x, 100 - 60);
    EXPECT_LE(lit.x + lit.w, 100 + 60);
    EXPECT_LE(std::abs((lit.x + lit.w / 2.0) - 100), 3);
    EXPECT_LE(std::abs((lit.y + lit.h / 2.0) - 75), 3);
    // The brightest pixel fades to about 80 / 255 of itself.
    int best_x = 0;
    int best_y = 0;
    int best = -1;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            const SDL_Color c = read_pixel(opaque.get(), x, y);
            if (c.r + c.g + c.b > best) {
                best = c.r + c.g + c.b;
                best_x = x;
                best_y = y;
            }
        }
    }
    const SDL_Color bright = read_pixel(opaque.get(), best_x, best_y);
    const SDL_Color dim = read_pixel(faint.get(), best_x, best_y);
    const double max_channel = std::max({bright.r, bright.g, bright.b});
    const double dim_channel = std::max({dim.r, dim.g, dim.b});
    // A channel of 255 should fade to 80, and one of 200 to about 63. Measuring at the brightest
    // pixel keeps rounding small beside the value itself.
    EXPECT_NEAR(dim_channel, max_channel * 80 / 255, 3);

    ring.visible = false;
    SurfacePtr none = test::make_frame(200, 150);
    ring.draw(test::canvas(none.get()));
    EXPECT_EQ(test::lit_bounds(none.get()).w, 0);
}

// The cached image turned and scaled to the ring's size, blended at the ring's alpha and centred on
// its truncated position: the picture a ring of each size and angle must give.
TEST_F(EnergyRingTest, DrawsItsImageAtItsSizeTurnedAndCentred) {
    struct Case {
        int size;
        double rotation;
        double z;
    };
    // The cases vary size, angle and depth together, so that enlarging, turning and different
    // alphas are all covered.
    const Case cases[] = {{120, 0, 300}, {240, 37.5, 1200}, {24, 200, 600}};
    for (const Case& c : cases) {
        EnergyRing ring(400, 300, SETTINGS);
        ring.visible = true;
        ring.sx = 200.8;
        ring.sy = 150.3;
        ring.size = c.size;
        ring.rotation = c.rotation;
        ring.time = 0;
        ring.z = c.z;
        SurfacePtr frame = test::make_frame(400, 300);
        ring.draw(test::canvas(frame.get()));

        SDL_Surface* image = EnergyRing::IMAGE_CACHE.get();
        const SurfacePtr sprite =
            rotozoom(image, c.rotation, static_cast<double>(c.size) / image->w);
        SurfacePtr expected = test::make_frame(400, 300);
        // A turned sprite can be larger than the ring's size, so it is centred by its own width
        // and height. The position (200.8, 150.3) is truncated to (200, 150).
        blit_alpha(sprite.get(), test::canvas(expected.get()), 200 - sprite->w / 2,
                   150 - sprite->h / 2, ring.alpha());
        EXPECT_EQ(test::first_colour_difference(frame.get(), expected.get()), "")
            << "size " << c.size << ", turned " << c.rotation;
        // Two black frames would also be equal, so the expected picture must contain something.
        EXPECT_GT(test::lit_bounds(expected.get()).w, 0) << "size " << c.size;
    }
}

}  // namespace
}  // namespace quarlen
