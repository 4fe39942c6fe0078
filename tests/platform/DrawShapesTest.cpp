/*
 * Draws fills, lines, circles, ellipses and rounded rectangles on small surfaces and checks which
 * pixels they set and to what value. Most tests start from a transparent image, where non-zero
 * alpha marks a painted pixel, and compare the bounding box, the pixel count or single probes with
 * numbers worked out by hand. Circles are also checked pixel by pixel against their defining
 * inequality, and clipped lines against the same line drawn unclipped. Empty, negative, far-off
 * and NaN input must leave the image as it was.
 */
#include "platform/Draw.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace quarlen {
namespace {

using test::same;

// Bounding box of the pixels that differ from fully transparent; w = 0 when none do.
SDL_Rect painted_box(SDL_Surface* image) {
    // The limits start inside out, so the first painted pixel sets all four. If there is none,
    // right stays below left, which is the test for an empty image further down.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            if (read_pixel(image, x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left) {
        return SDL_Rect{0, 0, 0, 0};
    }
    // Both limits are painted pixels themselves, hence the + 1: a single pixel gives a 1 x 1 box.
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// Complements painted_box(): the box gives only the extent of a shape, while the count also shows
// holes and missing corners.
int painted_count(SDL_Surface* image) {
    int count = 0;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            count += read_pixel(image, x, y).a != 0 ? 1 : 0;
        }
    }
    return count;
}

// Compares side by side, so that a failure names the side that is off. Gaps within the box go
// unnoticed here.
void expect_box(SDL_Surface* image, SDL_Rect expected) {
    const SDL_Rect box = painted_box(image);
    EXPECT_EQ(box.x, expected.x);
    EXPECT_EQ(box.y, expected.y);
    EXPECT_EQ(box.w, expected.w);
    EXPECT_EQ(box.h, expected.h);
}

// The colour as a pixel of the format holds it.
SDL_Color as_stored(Uint32 format, SDL_Color color) {
    // Writing the colour to a single pixel and reading it back gives what the format can hold; a
    // format without alpha, for instance, loses the alpha given. Comparing with the raw colour
    // would then fail for a correctly drawn pixel.
    SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, SDL_BITSPERPIXEL(format), format));
    fill(test::canvas(pixel.get()), color);
    return read_pixel(pixel.get(), 0, 0);
}

class DrawShapes : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

TEST_F(DrawShapes, CreatedImagesHaveTheAgreedFormats) {
    const SurfacePtr clear = create_transparent(7, 5);
    EXPECT_EQ(clear->format->format, SDL_PIXELFORMAT_ARGB8888);
    SDL_BlendMode mode{};
    SDL_GetSurfaceBlendMode(clear.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    EXPECT_EQ(painted_count(clear.get()), 0);

    const SurfacePtr frame = test::make_frame(4, 3);
    EXPECT_EQ(frame->format->format, SDL_PIXELFORMAT_RGB888);
    SDL_GetSurfaceBlendMode(frame.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
    // Column 3 of row 2 is the last pixel of the 4 x 3 frame.
    EXPECT_TRUE(same(read_pixel(frame.get(), 3, 2), rgb(0, 0, 0)));

    const SurfacePtr opaque_argb = create_opaque(2, 2, SDL_PIXELFORMAT_ARGB8888);
    // An opaque image has to start as opaque black even in a format with alpha, where all-zero
    // pixels would be transparent.
    EXPECT_TRUE(same(read_pixel(opaque_argb.get(), 1, 1), rgb(0, 0, 0)));
}

// Every shape writes its colour and alpha straight in: no blending with what lay beneath, on a
// transparent image or over opaque pixels.
TEST_F(DrawShapes, ShapesWriteColourAndAlphaStraight) {
    const SDL_Color paint = rgba(200, 40, 90, 100);
    // The lambdas capture nothing, so they convert to plain function pointers; each one carries
    // its own geometry. The probe must be a point the shape paints. For the outline that is (5, 0)
    // in the two-pixel top stroke, because its middle stays empty.
    struct Case {
        const char* name;
        void (*draw)(SDL_Surface*, SDL_Color);
        SDL_Point probe;
    };
    const Case cases[] = {
        {"fill", [](SDL_Surface* s, SDL_Color c) { fill(test::canvas(s), c); }, {5, 5}},
        {"fill_rect",
         [](SDL_Surface* s, SDL_Color c) {
             fill_rect(test::canvas(s), {2, 2, 6, 6}, c);
         },
         {5, 5}},
        {"thin line",
         [](SDL_Surface* s, SDL_Color c) { draw_line(test::canvas(s), c, 1, 5, 18, 5, 1); },
         {5, 5}},
        {"thick line",
         [](SDL_Surface* s, SDL_Color c) { draw_line(test::canvas(s), c, 1, 5, 18, 5, 4); },
         {5, 5}},
        {"circle",
         [](SDL_Surface* s, SDL_Color c) { fill_circle(test::canvas(s), c, 5, 5, 3); },
         {5, 5}},
        {"ellipse",
         [](SDL_Surface* s, SDL_Color c) {
             fill_ellipse(test::canvas(s), c, {1, 1, 10, 9});
         },
         {5, 5}},
        {"rounded",
         [](SDL_Surface* s, SDL_Color c) {
             rounded_rect(test::canvas(s), c, {0, 0, 12, 12}, 4);
         },
         {5, 5}},
        {"outline",
         [](SDL_Surface* s, SDL_Color c) {
             rounded_rect(test::canvas(s), c, {0, 0, 12, 12}, 4, 2);
         },
         {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfacePtr clear = create_transparent(20, 20);
        c.draw(clear.get(), paint);
        EXPECT_TRUE(same(read_pixel(clear.get(), c.probe.x, c.probe.y), paint));

        // Blending at alpha 100 would leave red near 85 here (200 * 100 / 255 + 10 * 155 / 255)
        // instead of 200, so this surface tells the two apart.
        const SurfacePtr covered = create_transparent(20, 20);
        fill(test::canvas(covered.get()), rgb(10, 250, 10));
        c.draw(covered.get(), paint);
        EXPECT_TRUE(same(read_pixel(covered.get(), c.probe.x, c.probe.y), paint));

        // On a frame without alpha the colour lands unblended and the alpha is dropped.
        const SurfacePtr frame = test::make_frame(20, 20);
        fill(test::canvas(frame.get()), rgb(10, 250, 10));
        c.draw(frame.get(), paint);
        EXPECT_TRUE(same(read_pixel(frame.get(), c.probe.x, c.probe.y), rgb(200, 40, 90)));
    }
}

TEST_F(DrawShapes, ShapesStayInsideTheClipRectangle) {
    const SurfacePtr image = create_transparent(20, 20);
    const SDL_Rect clip{5, 5, 6, 6};
    SDL_SetClipRect(image.get(), &clip);
    // Radius 9 around (8, 8) reaches every corner of the clip rectangle, so this circle alone
    // fills it. The box compared at the end therefore grows only if one of the four shapes spills
    // over.
    fill_circle(test::canvas(image.get()), rgb(255, 0, 0), 8, 8, 9);
    draw_line(test::canvas(image.get()), rgb(255, 0, 0), -50, 0, 80, 20, 5);
    rounded_rect(test::canvas(image.get()), rgb(255, 0, 0), {0, 0, 20, 20}, 3, 2);
    fill_ellipse(test::canvas(image.get()), rgb(255, 0, 0), {0, 0, 20, 20});
    expect_box(image.get(), clip);
}

TEST_F(DrawShapes, CircleCoversTwiceTheRadiusPlusOne) {
    for (int radius : {1, 2, 3, 4, 10, 37}) {
        SCOPED_TRACE(radius);
        const SurfacePtr image = create_transparent(100, 100);
        fill_circle(test::canvas(image.get()), rgb(255, 255, 255), 50, 48, radius);
        // The centre pixel adds one to the diameter: radius 3 covers columns 47 to 53, seven in
        // all.
        expect_box(image.get(), {50 - radius, 48 - radius, 2 * radius + 1, 2 * radius + 1});
        // Round rather than square from radius 2 on: the corners of the box stay empty.
        if (radius >= 2) {
            // By the rule dx^2 + dy^2 <= r^2 + r, radius 1 includes its corners (1 + 1 <= 2) and
            // is a 3 x 3 square, while radius 2 leaves them out (4 + 4 > 6).
            EXPECT_EQ(read_pixel(image.get(), 50 - radius, 48 - radius).a, 0);
        }
        // Area close to the disc of radius r + 1/2.
        const double disc = 3.14159265 * (radius + 0.5) * (radius + 0.5);
        // The constant 2 is there for the smallest circles: radius 1 paints 9 pixels against a
        // disc area of 7.07, more than 10 percent apart.
        EXPECT_NEAR(painted_count(image.get()), disc, 0.1 * disc + 2);
    }
}

TEST_F(DrawShapes, CircleRadiusZeroSetsOnePixelAndNegativeNothing) {
    const SurfacePtr image = create_transparent(10, 10);
    fill_circle(test::canvas(image.get()), rgb(255, 255, 255), 4, 6, 0);
    expect_box(image.get(), {4, 6, 1, 1});
    // The image still holds the first dot, so a count of 1 means that the negative radius added
    // nothing.
    fill_circle(test::canvas(image.get()), rgb(255, 255, 255), 2, 2, -3);
    EXPECT_EQ(painted_count(image.get()), 1);
}

TEST_F(DrawShapes, CircleOffTheImageIsCutNotWrapped) {
    const SurfacePtr image = create_transparent(10, 10);
    fill_circle(test::canvas(image.get()), rgb(255, 255, 255), -2, 5, 3);
    // With r^2 + r = 12, column 0 is two from the centre and keeps rows 3 to 7; column 1 is three
    // away and keeps rows 4 to 6. A pixel wrapped round to the right edge would widen the box.
    expect_box(image.get(), {0, 3, 2, 5});
    // A circle far outside must leave the box of the first one unchanged.
    fill_circle(test::canvas(image.get()), rgb(255, 255, 255), 5000, -7000, 4);
    expect_box(image.get(), {0, 3, 2, 5});
}

// Small circles take a table-driven path on 32-bit targets and the general one elsewhere: both
// must set exactly the pixel centres with dx^2 + dy^2 <= r^2 + r inside the clip rectangle, with
// the value SDL maps the colour to, and leave every other pixel as it was.
TEST_F(DrawShapes, CirclesSetExactlyTheCentresWithinTheirRadius) {
    constexpr int W = 23;
    constexpr int H = 17;
    // RGB888 keeps its 24 bits of colour in four bytes, so RGB24 is the only format here that is
    // not a 32-bit target.
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24};
    const SDL_Rect clips[] = {{0, 0, W, H}, {3, 2, 12, 9}};
    const SDL_Color colors[] = {rgba(220, 160, 50, 255), rgba(9, 200, 77, 128)};
    for (const Uint32 format : formats) {
        for (const SDL_Rect& clip : clips) {
            for (int radius = -1; radius <= 6; ++radius) {
                // The first centres lie so far out that the circle misses the image altogether;
                // from there they move across its edges and its inside. The steps of 3 and 2 keep
                // the number of circles down.
                for (int cy = -radius - 2; cy <= H + radius + 1; cy += 3) {
                    for (int cx = -radius - 2; cx <= W + radius + 1; cx += 2) {
                        SCOPED_TRACE(testing::Message()
                                     << SDL_GetPixelFormatName(format) << " r " << radius << " at "
                                     << cx << "," << cy << " clip " << clip.w);
                        // The mask gives 0 or 1 for negative sums too: -3 & 1 is 1, whereas -3 % 2
                        // is -1 and would index before the array.
                        const SDL_Color color = colors[(cx + cy) & 1];
                        SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(
                            0, W, H, SDL_BITSPERPIXEL(format), format));
                        ASSERT_TRUE(image);
                        // The background goes down before the clip rectangle is set, so that it
                        // covers the whole image and the pixels outside the clip have a known
                        // value.
                        fill(test::canvas(image.get()), rgba(1, 2, 3, 4));
                        SDL_SetClipRect(image.get(), &clip);
                        fill_circle(test::canvas(image.get()), color, cx, cy, radius);
                        SDL_SetClipRect(image.get(), nullptr);
                        const SDL_Color under = as_stored(format, rgba(1, 2, 3, 4));
                        const SDL_Color expected_color = as_stored(format, color);
                        int wrong = 0;
                        for (int y = 0; y < H; ++y) {
                            for (int x = 0; x < W; ++x) {
                                const long long dx = x - cx;
                                const long long dy = y - cy;
                                const bool inside_clip = x >= clip.x && x < clip.x + clip.w &&
                                                         y >= clip.y && y < clip.y + clip.h;
                                // The radius needs its own check: for -1 the limit is -1 * 0 = 0,
                                // which the centre pixel would meet. For radius 2 the limit is 6,
                                // so offset (2, 1) with 5 is set and (2, 2) with 8 is not.
                                const bool set = radius >= 0 && inside_clip &&
                                                 dx * dx + dy * dy <= radius * (radius + 1LL);
                                const SDL_Color c = read_pixel(image.get(), x, y);
                                wrong += !same(c, set ? expected_color : under);
                            }
                        }
                        // One assertion per circle rather than per pixel; it stops at the first
                        // circle that is wrong, and the trace names its format, radius, centre and
                        // clip.
                        ASSERT_EQ(wrong, 0);
                    }
                }
            }
        }
    }
}

TEST_F(DrawShapes, EllipseFillsItsRectangleExactly) {
    // A wide and a tall ellipse, a single pixel, one only two columns wide, and a circle of odd
    // diameter.
    const SDL_Rect rects[] = {
        {3, 4, 30, 12}, {10, 2, 7, 40}, {5, 5, 1, 1}, {0, 0, 2, 30}, {20, 20, 25, 25}};
    for (const SDL_Rect& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect.w << "x" << rect.h);
        const SurfacePtr image = create_transparent(60, 60);
        fill_ellipse(test::canvas(image.get()), rgb(255, 255, 255), rect);
        expect_box(image.get(), rect);
        // Small ellipses may paint their corners: the 1 x 1 one has to, as its corner is all there
        // is.
        if (rect.w >= 7 && rect.h >= 7) {
            EXPECT_EQ(read_pixel(image.get(), rect.x, rect.y).a, 0) << "corner must stay clear";
            EXPECT_EQ(read_pixel(image.get(), rect.x + rect.w / 2, rect.y + rect.h / 2).a, 255);
        }
    }
    const SurfacePtr image = create_transparent(10, 10);
    // A width of zero or a negative height is an empty rectangle, not an error.
    fill_ellipse(test::canvas(image.get()), rgb(255, 255, 255), {2, 2, 0, 5});
    fill_ellipse(test::canvas(image.get()), rgb(255, 255, 255), {2, 2, 5, -1});
    EXPECT_EQ(painted_count(image.get()), 0);
}

TEST_F(DrawShapes, ThickLinesHaveTheirWidthAcrossTheStroke) {
    struct Case {
        int width;
        SDL_Rect horizontal;  // expected box of a line from (10, 20) to (40, 20)
    };
    // Both end columns count, so the length is 40 - 10 + 1 = 31 at every width; thickness does not
    // lengthen the line. The top row is 20 - width / 2 in whole numbers, so an even width has its
    // extra row above: width 4 covers rows 18 to 21.
    const Case cases[] = {
        {1, {10, 20, 31, 1}}, {2, {10, 19, 31, 2}}, {3, {10, 19, 31, 3}},
        {4, {10, 18, 31, 4}}, {7, {10, 17, 31, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const SurfacePtr horizontal = create_transparent(60, 60);
        draw_line(test::canvas(horizontal.get()), rgb(255, 255, 255), 10, 20, 40, 20, c.width);
        expect_box(horizontal.get(), c.horizontal);

        // The same line turned upright covers the transposed box.
        const SurfacePtr vertical = create_transparent(60, 60);
        draw_line(test::canvas(vertical.get()), rgb(255, 255, 255), 20, 10, 20, 40, c.width);
        // Swapping x with y and w with h turns the box: width 4 gives columns 18 to 21 and rows 10
        // to 50 minus the last ten, that is 31 rows from 10.
        expect_box(vertical.get(),
                   {c.horizontal.y, c.horizontal.x, c.horizontal.h, c.horizontal.w});
    }
}

TEST_F(DrawShapes, DiagonalThickLineIsAsWideAsAskedAcrossTheStroke) {
    const SurfacePtr image = create_transparent(80, 80);
    draw_line(test::canvas(image.get()), rgb(255, 255, 255), 10.3, 10.7, 60.2, 60.9, 6);
    // A row crosses a 45-degree stroke over width / cos(45 deg) = 8.5 pixels.
    int across_row = 0;
    // Row 35 is about halfway along the stroke, well away from its ends, so the full width is
    // crossed.
    for (int x = 0; x < 80; ++x) {
        across_row += read_pixel(image.get(), x, 35).a != 0 ? 1 : 0;
    }
    EXPECT_NEAR(across_row, 8.5, 1.0);
    // Thin diagonal: one pixel per row, both ends included.
    const SurfacePtr thin = create_transparent(80, 80);
    draw_line(test::canvas(thin.get()), rgb(255, 255, 255), 5.9, 5.2, 25.1, 25.8, 1);
    // The ends are cut to whole pixels, not rounded: 5.9 counts as 5 and 25.8 as 25, which makes
    // 25 - 5 + 1 = 21 columns and rows.
    expect_box(thin.get(), {5, 5, 21, 21});
    EXPECT_EQ(painted_count(thin.get()), 21);
}

TEST_F(DrawShapes, DegenerateLineDrawsASquareOfItsWidth) {
    const SurfacePtr image = create_transparent(30, 30);
    draw_line(test::canvas(image.get()), rgb(255, 255, 255), 10.4, 12.9, 10.4, 12.9, 4);
    // The point is cut to (10, 12) and the square starts width / 2 = 2 before it, at (8, 10).
    expect_box(image.get(), {8, 10, 4, 4});
    const SurfacePtr dot = create_transparent(30, 30);
    draw_line(test::canvas(dot.get()), rgb(255, 255, 255), 3, 4, 3, 4, 1);
    expect_box(dot.get(), {3, 4, 1, 1});
    const SurfacePtr none = create_transparent(30, 30);
    draw_line(test::canvas(none.get()), rgb(255, 255, 255), 3, 4, 20, 4, 0);
    // NaN has no pixel position, and converting it to an integer is undefined in C++, so such a
    // line has to be dropped before that.
    draw_line(test::canvas(none.get()), rgb(255, 255, 255), 3, 4, std::nan(""), 4, 2);
    EXPECT_EQ(painted_count(none.get()), 0);
}

// A line keeps its pixels whatever part of the image the clip rectangle leaves: long lines are
// cut short before they are drawn, and the cut must not depend on the clip rectangle.
TEST_F(DrawShapes, LinesDrawTheSamePixelsWhateverTheClipRectangle) {
    const SDL_Rect clip{37, 11, 61, 43};
    struct Line {
        double x1, y1, x2, y2;
        int width;
    };
    // Thin and thick lines, flat and steep, with ends far outside the frame; the second one starts
    // inside the frame but outside the clip rectangle.
    const Line lines[] = {{-500.3, -211.7, 900.2, 377.9, 1},
                          {3.5, 60.25, 1500, -420.5, 1},
                          {-80, 30.5, 260.7, 41.2, 3},
                          {60.6, -300, 75.1, 400.9, 2}};
    for (const Line& line : lines) {
        SCOPED_TRACE(testing::Message()
                     << line.x1 << "," << line.y1 << " to " << line.x2 << "," << line.y2);
        const SurfacePtr whole = test::make_frame(120, 70);
        draw_line(test::canvas(whole.get()), rgb(255, 255, 255), line.x1, line.y1, line.x2, line.y2,
                  line.width);
        const SurfacePtr part = test::make_frame(120, 70);
        SDL_SetClipRect(part.get(), &clip);
        draw_line(test::canvas(part.get()), rgb(255, 255, 255), line.x1, line.y1, line.x2, line.y2,
                  line.width);
        int drawn = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 120; ++x) {
                const SDL_Point point{x, y};
                const bool inside = SDL_PointInRect(&point, &clip) == SDL_TRUE;
                // Inside the clip rectangle the unclipped drawing is the reference; outside it the
                // frame must still be black. A cut that shifted the line's slope or starting point
                // would move single pixels and show up here.
                const Uint8 expected = inside ? read_pixel(whole.get(), x, y).r : 0;
                ASSERT_EQ(read_pixel(part.get(), x, y).r, expected) << x << "," << y;
                drawn += expected != 0 ? 1 : 0;
            }
        }
        // Guards against a line that misses the clip rectangle, for which the comparison would
        // prove nothing.
        EXPECT_GT(drawn, 0);
    }
}

TEST_F(DrawShapes, VeryLongLinesAreClippedQuickly) {
    const SurfacePtr image = create_transparent(50, 50);
    const Uint64 start = SDL_GetPerformanceCounter();
    // Walking this line pixel by pixel would take 2e12 steps, far beyond the time limit, and its
    // ends do not fit a 32-bit integer. It has to be cut to the image while still in floating
    // point.
    draw_line(test::canvas(image.get()), rgb(255, 255, 255), -1e12, 25, 1e12, 25, 1);
    draw_line(test::canvas(image.get()), rgb(255, 255, 255), -1e9, -1e9, 1e9, 1e9, 3);
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_LT(seconds, 0.05);
    // Speed alone is not enough: the horizontal line must still reach both edge columns, and the
    // diagonal must pass through (30, 30).
    EXPECT_EQ(read_pixel(image.get(), 0, 25).a, 255);
    EXPECT_EQ(read_pixel(image.get(), 49, 25).a, 255);
    EXPECT_EQ(read_pixel(image.get(), 30, 30).a, 255);
}

TEST_F(DrawShapes, FilledRoundedRectLeavesItsCornersTransparent) {
    const SurfacePtr image = create_transparent(40, 30);
    const SDL_Rect rect{5, 5, 30, 20};
    rounded_rect(test::canvas(image.get()), rgb(255, 255, 255), rect, 8);
    // The rectangle spans columns 5 to 34 and rows 5 to 24. The rounding must not shrink this
    // extent, as the straight sides still touch all four edges.
    expect_box(image.get(), rect);
    EXPECT_EQ(read_pixel(image.get(), 5, 5).a, 0);
    EXPECT_EQ(read_pixel(image.get(), 34, 5).a, 0);
    EXPECT_EQ(read_pixel(image.get(), 5, 24).a, 0);
    EXPECT_EQ(read_pixel(image.get(), 34, 24).a, 0);
    EXPECT_EQ(read_pixel(image.get(), 5, 15).a, 255);   // straight left side
    EXPECT_EQ(read_pixel(image.get(), 20, 5).a, 255);   // straight top side
    EXPECT_EQ(read_pixel(image.get(), 20, 15).a, 255);  // middle

    // A radius above half the shorter side behaves as half of it: a stadium, ends fully round.
    const SurfacePtr capsule = create_transparent(40, 30);
    rounded_rect(test::canvas(capsule.get()), rgb(255, 255, 255), rect, 500);
    const SurfacePtr half = create_transparent(40, 30);
    // Half of the shorter side, 20, is 10, so this is the radius that 500 has to be reduced to.
    rounded_rect(test::canvas(half.get()), rgb(255, 255, 255), rect, 10);
    EXPECT_EQ(painted_count(capsule.get()), painted_count(half.get()));
    EXPECT_EQ(read_pixel(capsule.get(), 5, 8).a, 0);
}

TEST_F(DrawShapes, RoundedOutlineLiesInsideAndLeavesTheOutsideUntouched) {
    const SDL_Color outside = rgba(1, 2, 3, 4);
    const SurfacePtr image = create_transparent(50, 40);
    // The background has a recognisable colour and a low alpha, so an outline made by filling the
    // shape and clearing its middle would be noticed.
    fill(test::canvas(image.get()), outside);
    const SDL_Rect rect{5, 5, 40, 30};
    rounded_rect(test::canvas(image.get()), rgb(255, 255, 255), rect, 10, 3);
    // The corner outside the rounding keeps what was there.
    EXPECT_TRUE(same(read_pixel(image.get(), 5, 5), outside));
    EXPECT_TRUE(same(read_pixel(image.get(), 44, 34), outside));
    // The straight sides are exactly three pixels thick, inside the rectangle.
    for (int x = 0; x < 50; ++x) {
        // The rectangle ends at column 44, so the right stroke is 42 to 44. Row 20 crosses
        // straight sides only, since the corners of radius 10 take rows 5 to 14 and 25 to 34.
        const bool on_border = x >= 5 && x <= 7 ? true : (x >= 42 && x <= 44);
        EXPECT_EQ(same(read_pixel(image.get(), x, 20), rgb(255, 255, 255)), on_border) << x;
    }
    for (int y = 0; y < 40; ++y) {
        const bool on_border = (y >= 5 && y <= 7) || (y >= 32 && y <= 34);
        EXPECT_EQ(same(read_pixel(image.get(), 25, y), rgb(255, 255, 255)), on_border) << y;
    }
    // Inside the ring nothing changed.
    EXPECT_TRUE(same(read_pixel(image.get(), 25, 20), outside));
    // The ring follows the corner: the diagonal through the corner meets the stroke.
    int on_diagonal = 0;
    // The walk goes inwards from the corner of the rectangle. A stroke of 3 crossed at right
    // angles along the diagonal takes about 3 / 1.41 = 2.1 diagonal steps, hence the bounds of 2
    // and 4.
    for (int d = 0; d < 12; ++d) {
        on_diagonal += same(read_pixel(image.get(), 5 + d, 5 + d), rgb(255, 255, 255)) ? 1 : 0;
    }
    EXPECT_GE(on_diagonal, 2);
    EXPECT_LE(on_diagonal, 4);
}

TEST_F(DrawShapes, RoundedRectWithoutSizeDrawsNothing) {
    const SurfacePtr image = create_transparent(20, 20);
    // The first rectangle has no width and the second a negative height; neither the filled nor
    // the outlined form may paint anything.
    rounded_rect(test::canvas(image.get()), rgb(255, 255, 255), {5, 5, 0, 10}, 3);
    rounded_rect(test::canvas(image.get()), rgb(255, 255, 255), {5, 5, 10, -4}, 3, 1);
    EXPECT_EQ(painted_count(image.get()), 0);
    // A border as thick as half the rectangle fills it.
    rounded_rect(test::canvas(image.get()), rgb(255, 255, 255), {2, 2, 6, 6}, 0, 3);
    // Borders of 3 from opposite sides meet in the middle of the 6 x 6 rectangle, and radius 0
    // keeps its corners, so all 36 pixels are set.
    EXPECT_EQ(painted_count(image.get()), 36);
}

TEST_F(DrawShapes, ReadPixelRejectsPointsOutsideTheImage) {
    const SurfacePtr image = create_transparent(3, 3);
    // Column 3 is the first one past the right edge of a 3 x 3 image, and row -1 the last one
    // above it. Because of the exception, a misplaced probe in a test fails instead of reading
    // other memory.
    EXPECT_THROW(read_pixel(image.get(), 3, 0), std::exception);
    EXPECT_THROW(read_pixel(image.get(), 0, -1), std::exception);
}

}  // namespace
}  // namespace quarlen
