/*
 * Checks the planet that hangs ahead of the ship and the warning shown when it leaves the screen.
 * The caller turns the remaining distance into a depth; update derives scale, size and screen
 * position from it, and draw compares that position with the one of the previous drawing to choose
 * the sharp or softened image and the trail. The order of calls therefore matters: a first drawing
 * has no motion to work from. Planet images load relative to the working directory, so the tests
 * must run from the game's folder.
 */
#include "scene/Moon.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"
#include "scene/OffCourseWarning.h"
#include "tests/scene/FramePixels.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace quarlen {
namespace {

constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;

// An opaque square of one colour.
SurfacePtr square(int side, SDL_Color color) {
    SurfacePtr image = create_transparent(side, side);
    fill(test::canvas(image.get()), color);
    return image;
}

// A small planet-like fixture: a disc with a soft rim and colours that change across it, so that
// every misplaced or misweighted source pixel shows.
SurfacePtr textured_disc(int side) {
    SurfacePtr image = create_transparent(side, side);
    const double centre = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance from the centre to the middle of the pixel, scaled so that 1 is the rim.
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / centre;
            // The outer sixth of the radius fades out: up to 5/6 the product exceeds 255 and is
            // clamped to opaque, 0.95 gives 76, and the corners, beyond 1, would go negative and
            // are clamped to 0.
            const int alpha = std::clamp(static_cast<int>((1.0 - d) * 6 * 255), 0, 255);
            const SDL_Rect pixel{x, y, 1, 1};
            fill_rect(test::canvas(image.get()), pixel,
                      rgba(static_cast<Uint8>(x * 255 / side), static_cast<Uint8>(y * 255 / side),
                           static_cast<Uint8>((x * y) % 256), static_cast<Uint8>(alpha)));
        }
    }
    return image;
}

class MoonTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

TEST_F(MoonTest, BuiltCentredFarAheadWithASoftenedCopy) {
    for (const bool mars_on : {false, true}) {
        Moon moon(SCREEN_W, SCREEN_H, mars_on);
        ASSERT_NE(moon.image, nullptr);
        ASSERT_NE(moon.blur_image, nullptr);
        // Drawing swaps one image for the other, so both must have the same size or the planet
        // would jump when it starts to move.
        EXPECT_EQ(moon.blur_image->w, moon.image->w);
        EXPECT_EQ(moon.blur_image->h, moon.image->h);
        EXPECT_FALSE(test::same_pixels(moon.blur_image.get(), moon.image.get()));
        EXPECT_EQ(moon.z, 15000);
        EXPECT_EQ(moon.scale, 0.05);
        EXPECT_EQ(moon.sx, 640);
        EXPECT_EQ(moon.sy, 360);
        EXPECT_EQ(moon.current_width, 0);
        EXPECT_EQ(moon.current_height, 0);
        // No last position means that nothing has been drawn yet, which keeps the first drawing
        // free of a trail.
        EXPECT_FALSE(moon.last_sx.has_value());
        EXPECT_FALSE(moon.last_sy.has_value());
    }
}

TEST_F(MoonTest, OddScreenSizeCentresOnTheLowerHalf) {
    Moon moon(1281, 721, false);
    // The centre is a whole number: 1281 / 2 gives 640 and 721 / 2 gives 360.
    EXPECT_EQ(moon.sx, 640);
    EXPECT_EQ(moon.sy, 360);
    moon.z = 300;
    moon.sx = 5;
    moon.reset();
    EXPECT_EQ(moon.z, 15000);
    EXPECT_EQ(moon.scale, 0.05);
    EXPECT_EQ(moon.sx, 640);
}

TEST_F(MoonTest, MissingImageStopsTheBuildNamingTheFile) {
    const auto game_dir = std::filesystem::current_path();
    const auto empty_dir = std::filesystem::temp_directory_path() / "quarlen_moon_test_empty";
    std::filesystem::create_directories(empty_dir);
    // The working directory belongs to the whole process, so it is put back at the end; later
    // tests would otherwise not find their images.
    std::filesystem::current_path(empty_dir);
    for (const bool mars_on : {false, true}) {
        const std::string name = mars_on ? "images/mars.png" : "images/moon.png";
        try {
            Moon moon(SCREEN_W, SCREEN_H, mars_on);
            // ADD_FAILURE records the error and carries on, unlike a fatal assertion, so the
            // second planet is still tried and the directory is still restored.
            ADD_FAILURE() << "no error for a missing " << name;
        } catch (const GameError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
    std::filesystem::current_path(game_dir);
}

TEST_F(MoonTest, DepthParallaxAndScaleFollowTheRemainingDistance) {
    struct Case {
        bool mars_on;
        double distance_m;
        double depth;
        double parallax;
        double scale;
    };
    // Scale is 1500 / depth: 1500 / 7800 = 0.192308 and 1500 / 100 = 15. Parallax is 1.5 + 6.5 *
    // depth / 15000, which gives 4.88 at 7800 and stays at 8 from 15000 on. The last row shows the
    // nearest depth, 100, at a distance of 0.
    const Case cases[] = {
        {false, MOON_DISTANCE, 19619.0065, 8.0, 0.076456},
        {true, MARS_DISTANCE, 14197.5337, 7.652265, 0.105652},
        {false, PLANET_DISTANCE, 7800, 4.88, 0.192308},
        {true, 0, 100, 1.543333, 15},
    };
    for (const auto& c : cases) {
        Moon moon(SCREEN_W, SCREEN_H, c.mars_on);
        moon.z = Moon::depth_for_distance(c.distance_m);
        // With no yaw or pitch the planet must stay at the centre, and update must leave a depth
        // within its limits as it was set.
        moon.update(60, 0, 0);
        EXPECT_NEAR(moon.z, c.depth, 0.01) << c.distance_m;
        EXPECT_NEAR(Moon::parallax_for_depth(moon.z), c.parallax, 1e-5) << c.distance_m;
        EXPECT_NEAR(moon.scale, c.scale, 1e-5) << c.distance_m;
        EXPECT_DOUBLE_EQ(moon.current_width, moon.image->w * moon.scale);
        EXPECT_DOUBLE_EQ(moon.current_height, moon.image->h * moon.scale);
        EXPECT_EQ(moon.sx, 640);
        EXPECT_EQ(moon.sy, 360);
    }
}

TEST_F(MoonTest, DepthAndScaleStayWithinTheirLimits) {
    Moon moon(SCREEN_W, SCREEN_H, false);
    // A depth under 100 is raised to 100, which in turn holds the scale at 15; 1500 / 40 would
    // give 37.5.
    moon.z = 40;
    moon.update(60, 0, 0);
    EXPECT_EQ(moon.z, 100);
    EXPECT_EQ(moon.scale, 15);
    // Here 1500 / 90000 would be about 0.017, so the lower limit of 0.05 takes over, and the width
    // follows the limited scale.
    moon.z = 90000;
    moon.update(60, 0, 0);
    EXPECT_EQ(moon.scale, 0.05);
    EXPECT_DOUBLE_EQ(moon.current_width, moon.image->w * 0.05);
}

TEST_F(MoonTest, SteeringShiftsThePlanetAgainstTheTurnByTheParallax) {
    struct Case {
        double z;
        double pixels_per_unit;
    };
    const Case cases[] = {{30000, 8.0}, {15000, 8.0}, {7500, 4.75}, {100, 1.543333}};
    for (const auto& c : cases) {
        Moon moon(SCREEN_W, SCREEN_H, false);
        for (const double yaw : {-3.0, 0.0, 2.0, 10.0}) {
            // One planet serves all the yaw values on purpose: the shift is measured from the
            // screen centre each time and does not add up. At depth 7500 a yaw of 10 gives 640 -
            // 47.5 = 592.5, whatever the updates before it did.
            moon.z = c.z;
            moon.update(60, yaw, -yaw / 2);
            EXPECT_NEAR(moon.sx, 640 - yaw * c.pixels_per_unit, 1e-4) << c.z << " " << yaw;
            // Pitch is minus half the yaw here, so the same rule of centre minus turn times
            // parallax gives a plus sign: a yaw of 10 means a pitch of -5 and moves the planet
            // down.
            EXPECT_NEAR(moon.sy, 360 + yaw / 2 * c.pixels_per_unit, 1e-4) << c.z << " " << yaw;
        }
    }
    // The speed has no say in where the planet hangs.
    Moon slow(SCREEN_W, SCREEN_H, false);
    Moon fast(SCREEN_W, SCREEN_H, false);
    slow.z = fast.z = 5000;
    slow.update(60, 4, 1);
    fast.update(360, 4, 1);
    EXPECT_EQ(slow.sx, fast.sx);
    EXPECT_EQ(slow.sy, fast.sy);
    EXPECT_EQ(slow.z, fast.z);
    EXPECT_EQ(slow.scale, fast.scale);
}

TEST_F(MoonTest, OnScreenWhileItsBoxOverlapsTheScreen) {
    struct Case {
        double sx;
        double sy;
        bool on_screen;
    };
    // A 100 x 60 box: half sizes 50 and 30.
    const Case cases[] = {
        {640, 360, true},    {-50, 360, false},     {-49.9, 360, true}, {1330, 360, false},
        {1329.9, 360, true}, {640, -30, false},     {640, -29.9, true}, {640, 750, false},
        {640, 749.9, true},  {-5000, -5000, false},
    };
    Moon moon(SCREEN_W, SCREEN_H, false);
    // The size is set by hand, since on_screen reads the stored width and height, which stay 0
    // until an update.
    moon.current_width = 100;
    moon.current_height = 60;
    for (const auto& c : cases) {
        moon.sx = c.sx;
        moon.sy = c.sy;
        EXPECT_EQ(moon.on_screen(), c.on_screen) << c.sx << ", " << c.sy;
    }
}

TEST_F(MoonTest, TrailPlanFollowsTheScreenMotion) {
    struct Case {
        double dx;
        double dy;
        bool use_blur;
        bool has_trail;
        double length;
    };
    // The trail is 20 times the motion since the last drawing, limited to 25: 0.11 gives 2.2 and
    // 1.25 reaches the limit. It needs a motion above 0.1, the softened image one above 0.3, and
    // both limits themselves are excluded. Motion is the straight distance, so (0.3, 0.4) counts
    // as 0.5 and gives 10.
    const Case cases[] = {
        {0, 0, false, false, 0},     {0.1, 0, false, false, 0},  {0, -0.1, false, false, 0},
        {0.11, 0, false, true, 2.2}, {0.2, 0, false, true, 4},   {0, 0.3, false, true, 6},
        {0.31, 0, true, true, 6.2},  {0.3, 0.4, true, true, 10}, {-0.5, 0, true, true, 10},
        {1.25, 0, true, true, 25},   {0, -40, true, true, 25},
    };
    for (const auto& c : cases) {
        const Moon::TrailPlan plan = Moon::plan_trail(c.dx, c.dy);
        EXPECT_EQ(plan.use_blur, c.use_blur) << c.dx << ", " << c.dy;
        EXPECT_EQ(plan.has_trail, c.has_trail) << c.dx << ", " << c.dy;
        EXPECT_NEAR(plan.length, c.length, 1e-9) << c.dx << ", " << c.dy;
        // The direction is a unit vector along the motion. It is checked only with a trail, since
        // a motion of 0 has no direction to divide out.
        if (c.has_trail) {
            const double motion = std::hypot(c.dx, c.dy);
            EXPECT_NEAR(plan.nx, c.dx / motion, 1e-12);
            EXPECT_NEAR(plan.ny, c.dy / motion, 1e-12);
        }
    }
    // Alpha is 18 * i / 8 with the fraction cut off: copy 1 has 2.25 and becomes 2, copy 7 has
    // 15.75 and becomes 15. The array needs one entry for each trail copy.
    const int alphas[] = {2, 4, 6, 9, 11, 13, 15, 18};
    for (int i = 1; i <= Moon::TRAIL_COPIES; ++i) {
        EXPECT_EQ(Moon::trail_alpha(i), alphas[i - 1]) << i;
    }
}

// A 40 x 40 planet drawn at its own size: white when sharp, red when softened, so each drawing
// shows which image it used and where its faint copies went.
class MoonDrawingTest : public MoonTest {
  protected:
    static Moon square_planet() {
        Moon moon(400, 300, false);
        moon.image = square(40, WHITE);
        moon.blur_image = square(40, rgb(255, 0, 0));
        // Scale and position are set directly and the drawing tests do not call update, which
        // would derive both again from the depth.
        moon.scale = 1.0;
        moon.sx = 200;
        moon.sy = 150;
        return moon;
    }
};

TEST_F(MoonDrawingTest, FirstDrawingIsSharpWithoutTrail) {
    Moon moon = square_planet();
    const SurfacePtr frame = test::make_frame(400, 300);
    moon.draw(test::canvas(frame.get()));
    const SDL_Rect lit = test::lit_bounds(frame.get());
    // The top left corner is the centre minus half the side: 200 - 20 = 180 and 150 - 20 = 130.
    EXPECT_EQ(lit.x, 180);
    EXPECT_EQ(lit.y, 130);
    EXPECT_EQ(lit.w, 40);
    EXPECT_EQ(lit.h, 40);
    EXPECT_TRUE(test::same_color(read_pixel(frame.get(), 200, 150), WHITE));
    // Drawing stores the position it used; the next drawing measures its motion from there.
    EXPECT_EQ(moon.last_sx, 200);
    EXPECT_EQ(moon.last_sy, 150);
}

TEST_F(MoonDrawingTest, MotionChoosesTheImageAndStretchesTheTrailBehind) {
    struct Case {
        double dx;
        double dy;
        bool blurred;
        // Everything lit after the second drawing.
        SDL_Rect lit;
    };
    // The box covers the planet and its farthest copy. For (0.2, 0) the planet starts at 180 and
    // the trail reaches 4 pixels back to 176, so the width is 44. For (-0.3, -0.4) the planet
    // starts at (179, 129) and the 10 pixel trail ends 6 to the right and 8 down, which gives 46
    // by 48.
    const Case cases[] = {
        {0, 0, false, {180, 130, 40, 40}},   {0.1, 0, false, {180, 130, 40, 40}},
        {0.2, 0, false, {176, 130, 44, 40}}, {0.5, 0, true, {170, 130, 50, 40}},
        {1.25, 0, true, {156, 130, 65, 40}}, {3, 0, true, {158, 130, 65, 40}},
        {0, -0.5, true, {180, 129, 40, 50}}, {-0.3, -0.4, true, {179, 129, 46, 48}},
    };
    for (const auto& c : cases) {
        Moon moon = square_planet();
        const SurfacePtr first = test::make_frame(400, 300);
        // The first drawing only serves to store a position. The second goes to a fresh frame, so
        // that the measured box holds nothing from the first.
        moon.draw(test::canvas(first.get()));
        moon.sx += c.dx;
        moon.sy += c.dy;
        const SurfacePtr frame = test::make_frame(400, 300);
        moon.draw(test::canvas(frame.get()));
        const SDL_Rect lit = test::lit_bounds(frame.get());
        EXPECT_EQ(lit.x, c.lit.x) << c.dx << ", " << c.dy;
        EXPECT_EQ(lit.y, c.lit.y) << c.dx << ", " << c.dy;
        EXPECT_EQ(lit.w, c.lit.w) << c.dx << ", " << c.dy;
        EXPECT_EQ(lit.h, c.lit.h) << c.dx << ", " << c.dy;
        const SDL_Color centre =
            read_pixel(frame.get(), static_cast<int>(moon.sx), static_cast<int>(moon.sy));
        // The opaque planet is drawn over its copies, so its centre shows the pure colour of the
        // chosen image.
        EXPECT_TRUE(test::same_color(centre, c.blurred ? rgb(255, 0, 0) : WHITE))
            << c.dx << ", " << c.dy;
    }
}

TEST_F(MoonDrawingTest, GhostCopiesFadeTowardTheFarEndOfTheTrail) {
    Moon moon = square_planet();
    const SurfacePtr frame = test::make_frame(400, 300);
    moon.draw(test::canvas(frame.get()));
    moon.sx = 210;
    const SurfacePtr moved = test::make_frame(400, 300);
    moon.draw(test::canvas(moved.get()));
    // Moving right by 10 pixels: 25 pixels of trail to the left of the planet at x 190, nothing
    // ahead of it. Only the farthest copy (alpha 18) reaches x 165; all eight overlap at x 187.
    EXPECT_TRUE(test::is_black(read_pixel(moved.get(), 164, 150)));
    const SDL_Color far_end = read_pixel(moved.get(), 165, 150);
    const SDL_Color near_end = read_pixel(moved.get(), 187, 150);
    EXPECT_NEAR(far_end.r, 18, 2);
    EXPECT_EQ(far_end.g, 0);
    // The copies blend one over another: alone on black the farthest gives about 18, and all eight
    // together build up to about 68.
    EXPECT_GT(near_end.r, far_end.r + 30);
    EXPECT_TRUE(test::same_color(read_pixel(moved.get(), 190, 150), rgb(255, 0, 0)));
    EXPECT_TRUE(test::same_color(read_pixel(moved.get(), 229, 150), rgb(255, 0, 0)));
    EXPECT_TRUE(test::is_black(read_pixel(moved.get(), 230, 150)));
}

// Only the part that lands on screen is scaled; it must match the whole image scaled and placed.
TEST_F(MoonDrawingTest, VisiblePartMatchesTheWholeScaledImage) {
    struct Case {
        double scale;
        double sx;
        double sy;
    };
    // The cases include a planet far larger than the frame (64 * 15 = 960 pixels), planets centred
    // near or beyond an edge, and one of only 3 pixels, so the visible part is cut from different
    // sides.
    const Case cases[] = {
        {1.0, 200, 150}, {15, 100, 80}, {15, -300, 150},  {7.3, 390, 290},
        {0.3, 5, 295},   {2.5, 399, 0}, {0.05, 200, 150},
    };
    const SurfacePtr disc = textured_disc(64);
    for (const auto& c : cases) {
        Moon moon(400, 300, false);
        moon.image = textured_disc(64);
        moon.scale = c.scale;
        moon.sx = c.sx;
        moon.sy = c.sy;
        const SurfacePtr frame = test::make_frame(400, 300);
        moon.draw(test::canvas(frame.get()));

        // The side is cut to a whole number before it is halved: at scale 0.3, 19.2 becomes 19 and
        // the offset 9. The same order is needed here, or the expected image would lie a pixel
        // off.
        const int side = static_cast<int>(64 * c.scale);
        const SurfacePtr whole = smooth_scale(disc.get(), side, side);
        const SurfacePtr expected = test::make_frame(400, 300);
        blit(whole.get(), test::canvas(expected.get()), static_cast<int>(c.sx) - side / 2,
             static_cast<int>(c.sy) - side / 2);
        int worst = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                const SDL_Color a = read_pixel(frame.get(), x, y);
                const SDL_Color b = read_pixel(expected.get(), x, y);
                worst = std::max(
                    {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        // A difference of 1 per channel is allowed for rounding; a part taken from the wrong place
        // would show far more on this texture.
        EXPECT_LE(worst, 1) << "scale " << c.scale << " at " << c.sx << ", " << c.sy;
        // The pixel nearest the planet's centre must be lit, so two blank frames cannot pass as a
        // match.
        EXPECT_FALSE(test::is_black(
            read_pixel(frame.get(), std::clamp(int(c.sx), 0, 399), std::clamp(int(c.sy), 0, 299))));
    }
}

// The trail laid by hand onto the window's format, and by SDL onto any other, must look like the
// scaled image copied with the drawing layer.
TEST_F(MoonDrawingTest, TrailMatchesCopiesMadeWithTheDrawingLayer) {
    const SDL_Color backdrop = rgb(60, 90, 120);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
        Moon moon(400, 300, false);
        moon.image = textured_disc(64);
        // Shrinking to 61 and enlarging back to 64 blurs the disc but keeps its size, so using the
        // sharp image by mistake would show up.
        moon.blur_image = smooth_scale(smooth_scale(moon.image.get(), 61, 61).get(), 64, 64);
        moon.scale = 2.5;
        moon.sx = 200;
        moon.sy = 150;
        const SurfacePtr first = create_opaque(400, 300, format);
        moon.draw(test::canvas(first.get()));
        // The move of (3.5, -2) is about 4 pixels long, enough for the softened image and for the
        // full trail of 25 pixels.
        moon.sx = 203.5;
        moon.sy = 148;
        const SurfacePtr frame = create_opaque(400, 300, format);
        // A coloured backdrop also tests how the faint copies mix with what lies beneath them,
        // which black would hide.
        fill(test::canvas(frame.get()), backdrop);
        moon.draw(test::canvas(frame.get()));

        const SurfacePtr whole = smooth_scale(moon.blur_image.get(), 160, 160);
        const SurfacePtr expected = create_opaque(400, 300, format);
        fill(test::canvas(expected.get()), backdrop);
        const double nx = 3.5 / std::hypot(3.5, 2.0);
        const double ny = -2.0 / std::hypot(3.5, 2.0);
        // Copies go from the farthest to the nearest and the planet comes last, because blending
        // depends on the order. The planet's corner is 203 - 80 = 123 and 148 - 80 = 68; the
        // farthest copy lies 25 pixels back along the motion, at (101, 80).
        for (int i = 8; i >= 1; --i) {
            const double t = i / 8.0;
            blit_alpha(whole.get(), test::canvas(expected.get()),
                       static_cast<int>(123 - nx * 25 * t), static_cast<int>(68 - ny * 25 * t),
                       static_cast<int>(18 * t));
        }
        blit(whole.get(), test::canvas(expected.get()), 123, 68);
        int worst = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                const SDL_Color a = read_pixel(frame.get(), x, y);
                const SDL_Color b = read_pixel(expected.get(), x, y);
                const int d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
            }
        }
        EXPECT_LE(worst, 2) << SDL_GetPixelFormatName(format);
    }
}

// The planet and its trail are laid onto the window's format pixel by pixel: a frame that records
// its drawing finds every pixel they changed marked, inside the clip rectangle too.
TEST_F(MoonDrawingTest, PlanetAndTrailMarkEveryPixelTheyChange) {
    // The second clip rectangle lies wholly inside the planet's box, which spans 132 to 291 across
    // and 61 to 220 down, so the drawing is cut on all four sides.
    const SDL_Rect clips[] = {{0, 0, 400, 300}, {150, 90, 120, 100}};
    for (const SDL_Rect& clip : clips) {
        SCOPED_TRACE(testing::Message() << "clip " << clip.w << "x" << clip.h);
        Moon moon(400, 300, false);
        moon.image = textured_disc(64);
        moon.blur_image = smooth_scale(smooth_scale(moon.image.get(), 61, 61).get(), 64, 64);
        moon.scale = 2.5;
        moon.sx = 200;
        moon.sy = 150;
        // Gives the planet a previous position on a throwaway frame; without it the recorded
        // drawing would have no trail.
        moon.draw(test::canvas(test::make_frame(400, 300).get()));
        moon.sx = 212;
        moon.sy = 141;
        std::mt19937 rng(4);
        const SurfacePtr before = test::noise_frame(400, 300, rng);
        // The planet is drawn on a copy, so the untouched noise remains for comparison.
        const SurfacePtr frame = convert(before.get(), before->format->format);
        Canvas canvas(frame.get());
        // The clip and the recording must both be in place before the drawing, and the record is
        // taken right after it.
        canvas.set_clip(clip);
        canvas.start_record();
        moon.draw(canvas);
        const DamageRecord record = canvas.take_record();
        int changed = 0;
        int unmarked = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (!test::same_color(read_pixel(before.get(), x, y),
                                      read_pixel(frame.get(), x, y))) {
                    ++changed;
                    // The check runs one way only: a marked pixel that kept its colour is fine,
                    // but a changed one without a mark is not.
                    unmarked += record.changed_at(x, y) ? 0 : 1;
                }
            }
        }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(unmarked, 0);
    }
}

TEST_F(MoonDrawingTest, PlanetFarOffScreenDrawsNothing) {
    Moon moon = square_planet();
    const SurfacePtr frame = test::make_frame(400, 300);
    moon.sx = -5000;
    moon.draw(test::canvas(frame.get()));
    // This position does not fit in an int, so the drawing has to cope with it before any
    // conversion to whole pixels.
    moon.sx = 1e12;
    moon.scale = 15;
    moon.draw(test::canvas(frame.get()));
    EXPECT_EQ(test::lit_bounds(frame.get()).w, 0);
    // The position is remembered even when nothing was drawn, so motion is still measured from the
    // latest place.
    EXPECT_EQ(moon.last_sx, 1e12);
}

TEST(OffCourseWarningTest, CountsDownWholeSecondsWhileOffScreen) {
    struct Case {
        double elapsed;
        std::optional<int> countdown;
    };
    // The value is 5 minus the whole seconds elapsed: 2.5 seconds leave 3, and from 5 seconds on
    // there is no countdown. A clock reading before the start counts as 0 seconds, so -3 gives 5
    // and not 8.
    const Case cases[] = {
        {0, 5}, {0.99, 5}, {1.0, 4}, {2.5, 3}, {4.99, 1}, {5.0, {}}, {7.0, {}}, {-0.5, 5}, {-3, 5},
    };
    // A quarter second is exact in binary, so rows with whole seconds fall precisely on their
    // limits.
    const double out_time = 1000.25;
    for (const auto& c : cases) {
        EXPECT_EQ(OffCourseWarning::countdown(out_time, out_time + c.elapsed), c.countdown)
            << c.elapsed;
    }
    // Without a time of leaving the screen there is nothing to count down from.
    EXPECT_EQ(OffCourseWarning::countdown(std::nullopt, 1000), std::nullopt);
}

// Bounds of the pixels that pass a test.
template <typename Test>
SDL_Rect bounds_where(SDL_Surface* frame, Test test) {
    // Starting from an inverted box lets the first matching pixel set all four sides; a right side
    // still at -1 means that none matched.
    int left = frame->w, top = frame->h, right = -1, bottom = -1;
    for (int y = 0; y < frame->h; ++y) {
        for (int x = 0; x < frame->w; ++x) {
            if (test(read_pixel(frame, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? SDL_Rect{0, 0, 0, 0}
                     : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

TEST(OffCourseWarningTest, ANewCountdownIsShownAtOnce) {
    test::ensure_sdl();
    const Settings display = make_settings(1280, 720);
    const auto draw_on_fresh_frame = [](OffCourseWarning& warning, int countdown) {
        SurfacePtr frame = test::make_frame(1280, 720);
        warning.draw(test::canvas(frame.get()), countdown);
        return frame;
    };
    // One warning draws 3 and then 2, and the second picture must equal that of a new object that
    // drew only 2. Text left over from the earlier countdown would make them differ.
    OffCourseWarning counting(display);
    const SurfacePtr three = draw_on_fresh_frame(counting, 3);
    const SurfacePtr two = draw_on_fresh_frame(counting, 2);
    OffCourseWarning fresh(display);
    const SurfacePtr expected_two = draw_on_fresh_frame(fresh, 2);
    EXPECT_EQ(test::first_colour_difference(two.get(), expected_two.get()), "");
    EXPECT_GT(test::differing_pixels(two.get(), three.get()), 0)
        << "the digit must change with the countdown";
}

TEST(OffCourseWarningTest, RedTextAboveTheCentreOverAShadow) {
    test::ensure_sdl();
    struct Case {
        int display_w;
        int display_h;
    };
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}}) {
        const Settings display = make_settings(c.display_w, c.display_h);
        const SurfacePtr frame = test::make_frame(c.display_w, c.display_h);
        // The grey lies between the two colour tests below: too dull to pass as red and too bright
        // to pass as shadow.
        fill(test::canvas(frame.get()), rgb(100, 100, 100));
        OffCourseWarning warning(display);
        warning.draw(test::canvas(frame.get()), 3);

        const std::string text = "TORNA IN TRAIETTORIA... 3";
        const SDL_Point size = text_size(scaled(60, display.UI_SCALE), text);
        // The text is centred 100 pixels above the middle at both display sizes, so around y = 260
        // on 720 lines and 440 on 1080. Only the font size follows the interface scale.
        const SDL_Rect box{c.display_w / 2 - size.x / 2, c.display_h / 2 - 100 - size.y / 2, size.x,
                           size.y};
        const SDL_Rect red = bounds_where(
            frame.get(), [](SDL_Color p) { return p.r > 230 && p.g < 90 && p.b < 90; });
        const SDL_Rect dark =
            bounds_where(frame.get(), [](SDL_Color p) { return p.r < 20 && p.g < 20 && p.b < 20; });
        ASSERT_GT(red.w, 0);
        ASSERT_GT(dark.w, 0);
        // The red ink lies in the text's box, spread across most of its width.
        EXPECT_GE(red.x, box.x);
        EXPECT_GE(red.y, box.y);
        EXPECT_LE(red.x + red.w, box.x + box.w);
        EXPECT_LE(red.y + red.h, box.y + box.h);
        // Red ink over nine tenths of the width rules out a shortened text or a lone digit.
        EXPECT_GT(red.w, size.x * 9 / 10);
        EXPECT_NEAR(red.x + red.w / 2.0, c.display_w / 2.0, 4);
        // The shadow is the same text 3 pixels right and down, so it sticks out past the red.
        EXPECT_NEAR(dark.x + dark.w, red.x + red.w + 3, 1);
        EXPECT_NEAR(dark.y + dark.h, red.y + red.h + 3, 1);
    }
}

}  // namespace
}  // namespace quarlen
