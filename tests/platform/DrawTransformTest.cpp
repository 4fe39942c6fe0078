#include "platform/Draw.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace quarlen {
namespace {

class DrawTransform : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

using test::same;

// A w x h image with a distinct colour in every pixel.
SurfacePtr gradient(int w, int h) {
    SurfacePtr image = create_transparent(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            fill_rect(test::canvas(image.get()), {x, y, 1, 1},
                      rgba(static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 11),
                           static_cast<Uint8>(x + y), static_cast<Uint8>(100 + x)));
        }
    }
    return image;
}

// Centre of mass of the pixels closest to pure red.
SDL_FPoint red_centre(SDL_Surface* image) {
    double sx = 0, sy = 0, weight = 0;
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            const SDL_Color c = read_pixel(image, x, y);
            if (c.a > 0 && c.r > 200 && c.g < 60) {
                sx += x * c.a;
                sy += y * c.a;
                weight += c.a;
            }
        }
    }
    return weight > 0 ? SDL_FPoint{static_cast<float>(sx / weight), static_cast<float>(sy / weight)}
                      : SDL_FPoint{-1, -1};
}

TEST_F(DrawTransform, RotozoomSizeIsTheRotatedBoundingBox) {
    struct Case {
        int w, h;
        double angle, factor;
        int expected_w, expected_h;
    };
    const Case cases[] = {
        {192, 192, 0, 1, 192, 192},  {192, 192, 45, 1, 272, 272},  {192, 192, -45, 1, 272, 272},
        {200, 100, 90, 1, 100, 200}, {200, 100, 180, 1, 200, 100}, {200, 100, 270, 1, 100, 200},
        {200, 100, 0, 0.5, 100, 50}, {200, 100, 0, 2, 400, 200},   {192, 192, 45, 2, 544, 544},
        {10, 10, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " at " << c.angle << " x" << c.factor);
        const SDL_Point size = rotozoom_size(c.w, c.h, c.angle, c.factor);
        EXPECT_NEAR(size.x, c.expected_w, 1);
        EXPECT_NEAR(size.y, c.expected_h, 1);
        if (c.w <= 200) {
            const SurfacePtr image = create_transparent(c.w, c.h);
            const SurfacePtr turned = rotozoom(image.get(), c.angle, c.factor);
            EXPECT_EQ(turned->w, size.x);
            EXPECT_EQ(turned->h, size.y);
        }
    }
    // Exact quarter turns and plain zooms never grow by rounding noise.
    EXPECT_EQ(rotozoom_size(192, 192, 90, 1).x, 192);
    EXPECT_EQ(rotozoom_size(200, 100, 0, 0.5).x, 100);
}

TEST_F(DrawTransform, RotozoomWithoutTurnOrZoomReproducesTheImage) {
    const SurfacePtr image = gradient(9, 6);
    const SurfacePtr copy = rotozoom(image.get(), 0, 1);
    ASSERT_EQ(copy->w, 9);
    ASSERT_EQ(copy->h, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_TRUE(same(read_pixel(copy.get(), x, y), read_pixel(image.get(), x, y)))
                << x << "," << y;
        }
    }
}

TEST_F(DrawTransform, PositiveAnglesTurnCounterClockwiseOnScreen) {
    // A red marker on the right edge of a grey square.
    const SurfacePtr image = create_transparent(40, 40);
    fill(test::canvas(image.get()), rgb(128, 128, 128));
    fill_rect(test::canvas(image.get()), {34, 17, 6, 6}, rgb(255, 0, 0));

    const SDL_FPoint quarter = red_centre(rotozoom(image.get(), 90, 1).get());
    EXPECT_NEAR(quarter.x, 19.5, 1.0);
    EXPECT_NEAR(quarter.y, 2.5, 1.0);  // right moved up

    const SDL_FPoint back = red_centre(rotozoom(image.get(), -90, 1).get());
    EXPECT_NEAR(back.x, 19.5, 1.0);
    EXPECT_NEAR(back.y, 36.5, 1.0);  // clockwise: right moved down

    const SurfacePtr doubled = rotozoom(image.get(), 180, 2);
    const SDL_FPoint half_turn = red_centre(doubled.get());
    EXPECT_NEAR(half_turn.x, 5.5, 1.5);
    EXPECT_NEAR(half_turn.y, 39.5, 1.5);
}

TEST_F(DrawTransform, RotozoomPadsWithTransparentAndKeepsOpaqueInside) {
    const SurfacePtr image = create_transparent(64, 64);
    fill(test::canvas(image.get()), rgb(90, 160, 30));
    const SurfacePtr turned = rotozoom(image.get(), 45, 1);
    EXPECT_TRUE(same(read_pixel(turned.get(), 0, 0), rgba(0, 0, 0, 0)));
    EXPECT_TRUE(same(read_pixel(turned.get(), turned->w - 1, turned->h - 1), rgba(0, 0, 0, 0)));
    EXPECT_TRUE(same(read_pixel(turned.get(), turned->w / 2, turned->h / 2), rgb(90, 160, 30)));
    // Edge pixels fade out in alpha only: the colour of every visible pixel stays the image's.
    for (int x = 0; x < turned->w; ++x) {
        const SDL_Color c = read_pixel(turned.get(), x, turned->h / 2);
        if (c.a > 0) {
            EXPECT_NEAR(c.r, 90, 1) << x;
            EXPECT_NEAR(c.g, 160, 1) << x;
        }
    }
}

// A rock-like sprite: an opaque core, a half-transparent rim and fully transparent corners, with
// a colour that changes across it, so every kind of sampling shows in the result.
SurfacePtr rock(int w, int h) {
    SurfacePtr image = create_transparent(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double distance = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);
            const double limit = std::min(w, h) / 2.0;
            const int alpha = std::clamp(static_cast<int>((limit - distance) * 40), 0, 255);
            fill_rect(test::canvas(image.get()), {x, y, 1, 1},
                      rgba(static_cast<Uint8>(60 + x * 4), static_cast<Uint8>(200 - y * 3),
                           static_cast<Uint8>(x * y), static_cast<Uint8>(alpha)));
        }
    }
    return image;
}

// A frame with a colour that changes from pixel to pixel, so blending shows everywhere.
SurfacePtr patterned_frame(int w, int h) {
    SurfacePtr frame = test::make_frame(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            fill_rect(test::canvas(frame.get()), {x, y, 1, 1},
                      rgb(static_cast<Uint8>(x * 3), static_cast<Uint8>(y * 5),
                          static_cast<Uint8>(x ^ y)));
        }
    }
    return frame;
}

// The first pixel where the frames differ, as text; empty when they are the same.
std::string first_difference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (!same(read_pixel(a, x, y), read_pixel(b, x, y))) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// Where all four neighbours are opaque the sampler takes a shortcut; with alpha 254 everywhere it
// must take the general alpha-weighted path, whose colours come out the same.
TEST_F(DrawTransform, OpaqueSamplingMatchesTheAlphaWeightedMean) {
    constexpr int W = 37;
    constexpr int H = 29;
    SurfacePtr opaque = create_transparent(W, H);
    SurfacePtr nearly = create_transparent(W, H);
    Uint32 state = 12345;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            state = state * 1664525u + 1013904223u;
            const auto c = [&state](int shift) { return static_cast<Uint8>(state >> shift); };
            fill_rect(test::canvas(opaque.get()), {x, y, 1, 1}, rgba(c(8), c(16), c(24), 255));
            fill_rect(test::canvas(nearly.get()), {x, y, 1, 1}, rgba(c(8), c(16), c(24), 254));
        }
    }
    const struct {
        double angle;
        double factor;
    } cases[] = {{0, 1.0}, {17, 3.7}, {-95, 11.0}, {200.25, 0.8}, {45, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " x " << c.factor);
        const SurfacePtr a = rotozoom(opaque.get(), c.angle, c.factor);
        const SurfacePtr b = rotozoom(nearly.get(), c.angle, c.factor);
        int compared = 0;
        int differing = 0;
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) {
                const SDL_Color pa = read_pixel(a.get(), x, y);
                const SDL_Color pb = read_pixel(b.get(), x, y);
                if (pa.a != 255) {
                    continue;
                }
                ++compared;
                differing += pb.a != 254 || pa.r != pb.r || pa.g != pb.g || pa.b != pb.b;
            }
        }
        EXPECT_GT(compared, W * H / 2);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(DrawTransform, RotozoomBlitDrawsExactlyTheBlitOfTheRotozoomedImage) {
    constexpr int W = 160;
    constexpr int H = 120;
    struct Placement {
        const char* name;
        double factor;
        // Centre of the box on the frame.
        int cx, cy;
    };
    const Placement placements[] = {
        {"inside", 1.5, 80, 60},          {"off left", 2.0, 5, 60},
        {"off right", 2.0, 155, 50},      {"off top", 2.0, 70, 3},
        {"off bottom", 2.0, 90, 118},     {"off a corner", 3.0, 158, -4},
        {"wholly outside", 1.0, -90, 60}, {"shrunk", 0.3, 40, 40},
        {"huge", 45.0, 60, 70},           {"huge, off centre", 30.0, 500, -300},
    };
    const double angles[] = {0, 45, 90, 237.5, -13, 3600 + 1.25};
    const SurfacePtr image = rock(48, 40);
    for (const Placement& p : placements) {
        for (const double angle : angles) {
            SCOPED_TRACE(testing::Message() << p.name << " at " << angle);
            const SDL_Point size = rotozoom_size(image->w, image->h, angle, p.factor);
            const int x = p.cx - size.x / 2;
            const int y = p.cy - size.y / 2;
            const SurfacePtr expected = patterned_frame(W, H);
            blit(rotozoom(image.get(), angle, p.factor).get(), test::canvas(expected.get()), x, y);
            const SurfacePtr drawn = patterned_frame(W, H);
            rotozoom_blit(image.get(), angle, p.factor, test::canvas(drawn.get()), x, y);
            EXPECT_EQ(first_difference(expected.get(), drawn.get()), "");
        }
    }
}

// Every 32-bit value of the frame, the unused top byte of XRGB included, since rotozoom_blit()
// writes opaque pixels itself rather than through SDL.
std::string first_raw_difference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* row_a = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
        const auto* row_b = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
        for (int x = 0; x < a->w; ++x) {
            if (row_a[x] != row_b[x]) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// The pixel paths of a canvas that samples eight at once where the processor can, or one at a
// time: both ways must give the same frames.
PixelPaths sampling(bool wide) {
    PixelPaths paths;
    paths.wide_sampling = wide;
    return paths;
}

// Many pseudo-random turns, zooms, placements and clip rectangles, onto frames whose every byte
// differs, in both 32-bit formats a frame may have, sampling wide and one at a time.
TEST_F(DrawTransform, RotozoomBlitMatchesTheWholeImageBitForBitAtManyTurnsAndZooms) {
    constexpr int W = 150;
    constexpr int H = 110;
    const SurfacePtr image = rock(45, 38);
    const SpriteShape shape = sprite_shape(image.get());
    Uint32 state = 2024;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<Uint32>(n));
    };
    for (const bool wide : {true, false}) {
        for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
            for (int i = 0; i < 60; ++i) {
                const double angle = next(72000) / 100.0 - 360.0;
                const double factor =
                    i % 3 == 0 ? 0.2 + next(300) / 100.0 : 1.0 + next(4000) / 100.0;
                const SDL_Point size = rotozoom_size(image->w, image->h, angle, factor);
                const int x = next(W + 200) - 100 - size.x / 2;
                const int y = next(H + 200) - 100 - size.y / 2;
                const SDL_Rect clip =
                    i % 4 == 0 ? SDL_Rect{next(40), next(30), 90, 70} : SDL_Rect{0, 0, W, H};
                SCOPED_TRACE(testing::Message()
                             << angle << " x " << factor << " at " << x << "," << y << " in "
                             << SDL_GetPixelFormatName(format) << (wide ? "" : ", narrow"));
                SurfacePtr expected(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format));
                for (int row = 0; row < H; ++row) {
                    auto* pixels =
                        static_cast<Uint32*>(expected->pixels) + row * expected->pitch / 4;
                    for (int column = 0; column < W; ++column) {
                        pixels[column] = static_cast<Uint32>(next(1 << 24)) << 8 | next(256);
                    }
                }
                SurfacePtr drawn(SDL_ConvertSurfaceFormat(expected.get(), format, 0));
                SDL_SetClipRect(expected.get(), &clip);
                SDL_SetClipRect(drawn.get(), &clip);
                blit(rotozoom(image.get(), angle, factor).get(), test::canvas(expected.get()), x,
                     y);
                // Every other drawing knows the sprite's shape, and skips the box's empty corners.
                rotozoom_blit(image.get(), angle, factor, test::canvas(drawn.get(), sampling(wide)),
                              x, y, i % 2 == 0 ? &shape : nullptr);
                ASSERT_EQ(first_raw_difference(expected.get(), drawn.get()), "");
            }
        }
    }
}

// Square patches of opaque, transparent and translucent pixels, a few pixels across: groups of
// neighbouring samples mix all three kinds, at the image's edges too.
SurfacePtr patchwork(int w, int h, std::mt19937& rng) {
    SurfacePtr image = create_transparent(w, h);
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> side(1, 4);
    for (int top = 0; top < h;) {
        const int rows = side(rng);
        for (int left = 0; left < w;) {
            const int columns = side(rng);
            const int k = kind(rng);
            const int alpha = k < 2 ? 255 : k == 2 ? 0 : 1 + channel(rng) % 254;
            for (int y = top; y < std::min(h, top + rows); ++y) {
                for (int x = left; x < std::min(w, left + columns); ++x) {
                    fill_rect(
                        test::canvas(image.get()), {x, y, 1, 1},
                        rgba(static_cast<Uint8>(channel(rng)), static_cast<Uint8>(channel(rng)),
                             static_cast<Uint8>(channel(rng)), static_cast<Uint8>(alpha)));
                }
            }
            left += columns;
        }
        top += rows;
    }
    return image;
}

// Where a row of samples mixes opaque, transparent and translucent neighbourhoods every few
// pixels, as a magnified sprite's rim does, sampling wide and one at a time both draw exactly
// the blit of the whole rotozoomed image.
TEST_F(DrawTransform, RotozoomBlitMatchesTheWholeImageOverAPatchworkOfKinds) {
    constexpr int W = 180;
    constexpr int H = 140;
    std::mt19937 rng(77);
    const SurfacePtr image = patchwork(52, 47, rng);
    const SpriteShape shape = sprite_shape(image.get());
    for (const bool wide : {true, false}) {
        for (const double angle : {0.0, 13.0, 45.0, 100.0, 222.2}) {
            for (const double factor : {0.8, 1.0, 1.7, 2.3, 3.1, 5.0, 9.0, 16.0}) {
                SCOPED_TRACE(testing::Message()
                             << angle << " x " << factor << (wide ? "" : ", narrow"));
                const SDL_Point size = rotozoom_size(image->w, image->h, angle, factor);
                const int x = W / 2 - size.x / 2 + 3;
                const int y = H / 2 - size.y / 2 - 2;
                const SurfacePtr expected = test::noise_frame(W, H, rng);
                SurfacePtr drawn(
                    SDL_ConvertSurfaceFormat(expected.get(), expected->format->format, 0));
                blit(rotozoom(image.get(), angle, factor).get(), test::canvas(expected.get()), x,
                     y);
                rotozoom_blit(image.get(), angle, factor, test::canvas(drawn.get(), sampling(wide)),
                              x, y, &shape);
                ASSERT_EQ(first_raw_difference(expected.get(), drawn.get()), "");
            }
        }
    }
}

// On a canvas that an overlay will cover, each row is drawn exactly as without it inside the
// overlay's visible columns and left untouched outside them; rows past the list are drawn whole.
TEST_F(DrawTransform, RotozoomBlitDrawsOnlyTheVisibleColumnsOfEachRow) {
    constexpr int W = 140;
    constexpr int H = 100;
    const SurfacePtr image = rock(40, 36);
    VisibleColumns visible;
    for (int y = 0; y < H - 10; ++y) {
        // Narrowing and widening windows, some empty, some reaching past the frame.
        const int first = (y * 7) % 50 - 10;
        visible.emplace_back(first, first + (y % 9 == 0 ? 0 : 40 + (y * 13) % 120));
    }
    for (const double angle : {0.0, 33.0, 237.5}) {
        for (const double factor : {0.7, 3.0, 12.0}) {
            SCOPED_TRACE(testing::Message() << angle << " x " << factor);
            const SDL_Point size = rotozoom_size(image->w, image->h, angle, factor);
            const int x = W / 2 - size.x / 2;
            const int y = H / 2 - size.y / 2;
            const SurfacePtr whole = patterned_frame(W, H);
            rotozoom_blit(image.get(), angle, factor, test::canvas(whole.get()), x, y);
            const SurfacePtr drawn = patterned_frame(W, H);
            Canvas covered(drawn.get());
            covered.set_overlay_columns(&visible);
            rotozoom_blit(image.get(), angle, factor, covered, x, y);
            const SurfacePtr untouched = patterned_frame(W, H);
            for (int row = 0; row < H; ++row) {
                for (int column = 0; column < W; ++column) {
                    const bool shown = row >= static_cast<int>(visible.size()) ||
                                       (column >= visible[static_cast<std::size_t>(row)].first &&
                                        column < visible[static_cast<std::size_t>(row)].second);
                    SDL_Surface* reference = shown ? whole.get() : untouched.get();
                    ASSERT_TRUE(same(read_pixel(drawn.get(), column, row),
                                     read_pixel(reference, column, row)))
                        << column << "," << row;
                }
            }
        }
    }
}

// A sprite mostly transparent margin, as the asteroid art is, with a lone opaque pixel and a
// translucent speck out in the margin: magnified, the margin is crossed in large steps, which
// must stop exactly where anything that is not transparent begins.
TEST_F(DrawTransform, RotozoomBlitCrossesWideTransparentMarginsExactly) {
    constexpr int W = 200;
    constexpr int H = 150;
    SurfacePtr image = create_transparent(64, 56);
    const SurfacePtr core = rock(24, 20);
    blit(core.get(), test::canvas(image.get()), 22, 20);
    fill_rect(test::canvas(image.get()), {5, 6, 1, 1}, rgba(250, 40, 10, 255));
    fill_rect(test::canvas(image.get()), {58, 49, 1, 1}, rgba(30, 250, 90, 90));
    // The lone pixels reach far out: the sprite's disc must take them in.
    const SpriteShape shape = sprite_shape(image.get());
    for (const double angle : {0.0, 17.0, 90.0, 211.5}) {
        for (const double factor : {0.6, 1.3, 6.0, 23.0}) {
            for (const SpriteShape* known : {static_cast<const SpriteShape*>(nullptr), &shape}) {
                SCOPED_TRACE(testing::Message()
                             << angle << " x " << factor << (known ? " with shape" : ""));
                const SDL_Point size = rotozoom_size(image->w, image->h, angle, factor);
                const int x = W / 2 - size.x / 2 + 7;
                const int y = H / 2 - size.y / 2 - 5;
                const SurfacePtr expected = patterned_frame(W, H);
                blit(rotozoom(image.get(), angle, factor).get(), test::canvas(expected.get()), x,
                     y);
                const SurfacePtr drawn = patterned_frame(W, H);
                rotozoom_blit(image.get(), angle, factor, test::canvas(drawn.get()), x, y, known);
                ASSERT_EQ(first_difference(expected.get(), drawn.get()), "");
            }
        }
    }
}

// Pixels of the disc that the sprite covers whatever lay under them, drawn onto two frames of
// different noise, that come out different.
int differences_in_disc(SDL_Surface* image, const SpriteShape& shape, double angle, double factor,
                        std::mt19937& rng, int& pixels_in_disc) {
    constexpr int W = 200;
    constexpr int H = 150;
    const SDL_Point size = rotozoom_size(image->w, image->h, angle, factor);
    const int x = W / 2 - size.x / 2 + 9;
    const int y = H / 2 - size.y / 2 - 4;
    const SurfacePtr first = test::noise_frame(W, H, rng);
    const SurfacePtr second = test::noise_frame(W, H, rng);
    const std::optional<FrameDisc> disc =
        rotozoom_opaque_disc(image, shape, angle, factor, first.get(), x, y);
    if (!disc) {
        return 0;
    }
    rotozoom_blit(image, angle, factor, test::canvas(first.get()), x, y);
    rotozoom_blit(image, angle, factor, test::canvas(second.get()), x, y);
    int differences = 0;
    for (int row = 0; row < H; ++row) {
        const auto [from, to] = disc->row_span(row);
        for (int column = std::max(0, from); column < std::min(W, to); ++column) {
            ++pixels_in_disc;
            const bool differs =
                !same(read_pixel(first.get(), column, row), read_pixel(second.get(), column, row));
            differences += differs ? 1 : 0;
        }
    }
    return differences;
}

// Whatever lay under it, the disc rotozoom_opaque_disc() names comes out the same: at many turns
// and zooms, over two frames of different noise. A translucent speck near the sprite's centre
// shrinks the disc to the pixels around it; the disc of the sprite without the speck would not
// hold.
TEST_F(DrawTransform, TheOpaqueDiscComesOutTheSameWhateverLayUnderIt) {
    const SurfacePtr clean = rock(48, 48);
    SurfacePtr specked = rock(48, 48);
    fill_rect(test::canvas(specked.get()), {29, 25, 1, 1}, rgba(10, 20, 30, 128));
    const SpriteShape shape = sprite_shape(specked.get());
    // From the centre (23.5, 23.5) to the speck.
    EXPECT_NEAR(shape.opaque_radius, std::hypot(29 - 23.5, 25 - 23.5), 1e-9);
    const SpriteShape clean_shape = sprite_shape(clean.get());
    ASSERT_GT(clean_shape.opaque_radius, shape.opaque_radius + 8);
    std::mt19937 rng(31);
    int pixels_in_disc = 0;
    int differences_with_clean_shape = 0;
    for (const double angle : {0.0, 30.0, 77.7, 200.0}) {
        for (const double factor : {2.0, 7.5, 21.0}) {
            SCOPED_TRACE(testing::Message() << angle << " x " << factor);
            EXPECT_EQ(differences_in_disc(specked.get(), shape, angle, factor, rng, pixels_in_disc),
                      0);
            EXPECT_EQ(
                differences_in_disc(clean.get(), clean_shape, angle, factor, rng, pixels_in_disc),
                0);
            int ignored = 0;
            differences_with_clean_shape +=
                differences_in_disc(specked.get(), clean_shape, angle, factor, rng, ignored);
        }
    }
    EXPECT_GT(pixels_in_disc, 20000);
    EXPECT_GT(differences_with_clean_shape, 0);
    // A sprite whose centre is not opaque has no such disc.
    const SurfacePtr hollow = create_transparent(20, 20);
    const SpriteShape hollow_shape = sprite_shape(hollow.get());
    EXPECT_NEAR(hollow_shape.opaque_radius, std::hypot(0.5, 0.5), 1e-9);
    EXPECT_EQ(hollow_shape.outer_radius, 0.0);
    const SurfacePtr frame = test::make_frame(50, 50);
    EXPECT_FALSE(rotozoom_opaque_disc(hollow.get(), hollow_shape, 0, 5.0, frame.get(), 0, 0));
}

TEST_F(DrawTransform, RotozoomBlitKeepsToTheClipRectangle) {
    const SurfacePtr image = rock(30, 30);
    const SDL_Rect clip{20, 10, 50, 37};
    const SurfacePtr expected = patterned_frame(100, 80);
    const SurfacePtr drawn = patterned_frame(100, 80);
    SDL_SetClipRect(expected.get(), &clip);
    SDL_SetClipRect(drawn.get(), &clip);
    blit(rotozoom(image.get(), 237.5, 4.0).get(), test::canvas(expected.get()), -20, -30);
    rotozoom_blit(image.get(), 237.5, 4.0, test::canvas(drawn.get()), -20, -30);
    SDL_SetClipRect(expected.get(), nullptr);
    SDL_SetClipRect(drawn.get(), nullptr);
    EXPECT_EQ(first_difference(expected.get(), drawn.get()), "");
    // Something was drawn, inside the clip rectangle only.
    const SurfacePtr untouched = patterned_frame(100, 80);
    EXPECT_NE(first_difference(untouched.get(), drawn.get()), "");
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool inside =
                x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            if (!inside) {
                ASSERT_TRUE(same(read_pixel(drawn.get(), x, y), read_pixel(untouched.get(), x, y)))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(DrawTransform, ScaleTakesTheNearestPixel) {
    const SurfacePtr image = create_transparent(2, 2);
    fill_rect(test::canvas(image.get()), {0, 0, 1, 1}, rgba(255, 0, 0, 255));
    fill_rect(test::canvas(image.get()), {1, 0, 1, 1}, rgba(0, 255, 0, 128));
    fill_rect(test::canvas(image.get()), {0, 1, 1, 1}, rgba(0, 0, 255, 0));
    fill_rect(test::canvas(image.get()), {1, 1, 1, 1}, rgba(9, 9, 9, 9));
    const SurfacePtr big = scale(image.get(), 6, 4);
    ASSERT_EQ(big->w, 6);
    ASSERT_EQ(big->h, 4);
    EXPECT_EQ(big->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(same(read_pixel(big.get(), 2, 1), rgba(255, 0, 0, 255)));
    EXPECT_TRUE(same(read_pixel(big.get(), 3, 0), rgba(0, 255, 0, 128)));
    EXPECT_TRUE(same(read_pixel(big.get(), 0, 2), rgba(0, 0, 255, 0)));
    EXPECT_TRUE(same(read_pixel(big.get(), 5, 3), rgba(9, 9, 9, 9)));

    const SurfacePtr from_frame = test::make_frame(3, 3);
    fill(test::canvas(from_frame.get()), rgb(1, 2, 3));
    EXPECT_TRUE(same(read_pixel(scale(from_frame.get(), 1, 1).get(), 0, 0), rgb(1, 2, 3)));
}

TEST_F(DrawTransform, SmoothScaleAveragesWhenShrinking) {
    const SurfacePtr image = create_transparent(4, 2);
    fill_rect(test::canvas(image.get()), {0, 0, 2, 2}, rgb(200, 0, 0));
    fill_rect(test::canvas(image.get()), {2, 0, 2, 2}, rgb(0, 0, 100));
    const SurfacePtr one = smooth_scale(image.get(), 1, 1);
    const SDL_Color c = read_pixel(one.get(), 0, 0);
    EXPECT_NEAR(c.r, 100, 1);
    EXPECT_NEAR(c.b, 50, 1);
    EXPECT_EQ(c.a, 255);
    const SurfacePtr two = smooth_scale(image.get(), 2, 1);
    EXPECT_TRUE(same(read_pixel(two.get(), 0, 0), rgb(200, 0, 0)));
    EXPECT_TRUE(same(read_pixel(two.get(), 1, 0), rgb(0, 0, 100)));
}

TEST_F(DrawTransform, SmoothScaleLeavesNoDarkFringeAtTransparentEdges) {
    // An opaque white disc on fully transparent black: whether enlarged or shrunk, every pixel
    // that shows keeps the disc's colour; only its alpha fades.
    const SurfacePtr image = create_transparent(32, 32);
    fill_circle(test::canvas(image.get()), rgb(255, 255, 255), 16, 16, 10);
    for (const SDL_Point size : {SDL_Point{96, 80}, SDL_Point{11, 13}, SDL_Point{32, 32}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const SurfacePtr scaled_image = smooth_scale(image.get(), size.x, size.y);
        ASSERT_EQ(scaled_image->w, size.x);
        ASSERT_EQ(scaled_image->h, size.y);
        SDL_BlendMode mode{};
        SDL_GetSurfaceBlendMode(scaled_image.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
        int partial = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const SDL_Color c = read_pixel(scaled_image.get(), x, y);
                if (c.a > 0) {
                    ASSERT_GE(c.r, 254) << x << "," << y;
                    partial += c.a < 255 ? 1 : 0;
                }
            }
        }
        EXPECT_TRUE(
            same(read_pixel(scaled_image.get(), size.x / 2, size.y / 2), rgb(255, 255, 255)));
        if (size.x != 32) {
            EXPECT_GT(partial, 0) << "edges should be filtered";
        }
    }
}

// Covering keeps the image's proportions: the image is smooth-scaled to cover the target, and the
// middle of that is kept, the overflow cut evenly from both sides or from top and bottom.
TEST_F(DrawTransform, CoverScaleCutsTheOverflowEvenly) {
    const SurfacePtr image = gradient(16, 9);
    struct Case {
        SDL_Point target;
        SDL_Point covering;
    };
    for (const Case c : {Case{{32, 18}, {32, 18}}, Case{{24, 18}, {32, 18}},
                         Case{{32, 24}, {43, 24}}, Case{{48, 18}, {48, 27}}}) {
        SCOPED_TRACE(testing::Message() << c.target.x << "x" << c.target.y);
        const SurfacePtr covered = cover_scale(image.get(), c.target.x, c.target.y);
        ASSERT_EQ(covered->w, c.target.x);
        ASSERT_EQ(covered->h, c.target.y);
        const SurfacePtr whole = smooth_scale(image.get(), c.covering.x, c.covering.y);
        const int left = (c.covering.x - c.target.x) / 2;
        const int top = (c.covering.y - c.target.y) / 2;
        for (int y = 0; y < c.target.y; ++y) {
            for (int x = 0; x < c.target.x; ++x) {
                ASSERT_TRUE(same(read_pixel(covered.get(), x, y),
                                 read_pixel(whole.get(), left + x, top + y)))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(DrawTransform, EnlargingSmoothlyInterpolatesBetweenPixels) {
    const SurfacePtr image = create_transparent(2, 1);
    fill_rect(test::canvas(image.get()), {0, 0, 1, 1}, rgb(0, 0, 0));
    fill_rect(test::canvas(image.get()), {1, 0, 1, 1}, rgb(200, 200, 200));
    const SurfacePtr wide = smooth_scale(image.get(), 8, 1);
    int previous = -1;
    for (int x = 0; x < 8; ++x) {
        const int value = read_pixel(wide.get(), x, 0).r;
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_EQ(read_pixel(wide.get(), 0, 0).r, 0);
    EXPECT_EQ(read_pixel(wide.get(), 7, 0).r, 200);
    EXPECT_GT(read_pixel(wide.get(), 4, 0).r, 50);
    EXPECT_LT(read_pixel(wide.get(), 4, 0).r, 150);
}

TEST_F(DrawTransform, EmptySizesGiveEmptyImages) {
    const SurfacePtr image = create_transparent(5, 5);
    for (const SurfacePtr& empty : {smooth_scale(image.get(), 0, 5), scale(image.get(), 5, -3),
                                    rotozoom(image.get(), 10, 0)}) {
        EXPECT_TRUE(empty->w == 0 || empty->h == 0);
        // Safe to copy onto a frame and to transform again.
        const SurfacePtr frame = test::make_frame(4, 4);
        blit(empty.get(), test::canvas(frame.get()), 1, 1);
        EXPECT_NO_THROW(smooth_scale(empty.get(), 3, 3));
        EXPECT_NO_THROW(rotozoom(empty.get(), 30, 1));
    }
}

}  // namespace
}  // namespace quarlen
