/*
 * Compares darken() and darken_around() pixel by pixel with frames made another way: black blended
 * on top, channel values worked out beforehand, or a fully darkened frame with the kept part
 * copied back. Both frames of a pair start from the same pixels, so a difference comes from the
 * dimming alone.
 */
#include "platform/Draw.h"

#include "platform/PixelRows.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quarlen {
namespace {

class DrawDarken : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

TEST_F(DrawDarken, MatchesBlendingBlackWithOneAlpha) {
    std::mt19937 rng(3);
    // Every channel value, then noise, at the alphas the game uses and the ends of the range.
    for (const int alpha : {1, 100, 128, 254, 255}) {
        SurfacePtr expected = test::noise_frame(300, 20, rng);
        for (int v = 0; v < 256; ++v) {
            // Row 0 takes red and blue up and green down through all 256 values; the columns from
            // 256 on keep their noise.
            argb_row(expected.get(), 0)[v] = (static_cast<Uint32>(v) << 16) |
                                             (static_cast<Uint32>(255 - v) << 8) |
                                             static_cast<Uint32>(v);
        }
        // The copy is taken before black is blended into the source, or it would be darkened
        // twice.
        SurfacePtr actual = convert(expected.get(), SDL_PIXELFORMAT_RGB888);
        SurfacePtr black = test::make_frame(300, 20);
        blit_alpha(black.get(), test::canvas(expected.get()), 0, 0, alpha);
        darken(test::canvas(actual.get()), alpha);
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        EXPECT_EQ(test::differing_pixels(expected.get(), actual.get()), 0);
    }
}

TEST_F(DrawDarken, StaysInsideTheClipRectangle) {
    SurfacePtr frame = test::make_frame(40, 30);
    fill(test::canvas(frame.get()), SDL_Color{200, 200, 200, 255});
    const SDL_Rect clip{10, 10, 5, 5};
    SDL_SetClipRect(frame.get(), &clip);
    darken(test::canvas(frame.get()), 100);
    EXPECT_EQ(read_pixel(frame.get(), 9, 10).r, 200);
    // 200 * (255 - 100) / 255 is 121.57, and the fraction is dropped. The clip rectangle covers
    // columns 10 to 14, so 9 and 15 are the nearest ones outside.
    EXPECT_EQ(read_pixel(frame.get(), 10, 10).r, 121);
    EXPECT_EQ(read_pixel(frame.get(), 15, 14).r, 200);
}

TEST_F(DrawDarken, AroundAKeptPartDimsEverythingElseAsDarkenWould) {
    struct Case {
        SDL_Rect kept;
        SDL_Rect clip;
    };
    const SDL_Rect whole{0, 0, 60, 40};
    // The kept part lies inside, hangs over edges, misses the frame, covers it, has no width, or
    // is cut by the clip rectangle.
    const Case cases[] = {
        {SDL_Rect{10, 5, 20, 10}, whole},
        {SDL_Rect{-5, -5, 20, 60}, whole},
        {SDL_Rect{50, 30, 30, 30}, whole},
        {SDL_Rect{70, 10, 5, 5}, whole},
        {SDL_Rect{0, 0, 60, 40}, whole},
        {SDL_Rect{10, 5, 0, 10}, whole},
        {SDL_Rect{10, 5, 20, 10}, SDL_Rect{15, 0, 30, 12}},
    };
    std::mt19937 rng(9);
    for (const Case& c : cases) {
        SurfacePtr original = test::noise_frame(60, 40, rng);
        SurfacePtr actual = convert(original.get(), SDL_PIXELFORMAT_RGB888);
        SurfacePtr expected = convert(original.get(), SDL_PIXELFORMAT_RGB888);
        SDL_SetClipRect(actual.get(), &c.clip);
        SDL_SetClipRect(expected.get(), &c.clip);
        darken_around(test::canvas(actual.get()), 100, c.kept);
        darken(test::canvas(expected.get()), 100);
        SDL_Rect kept{};
        // Without an overlap the reference stays darkened throughout. In the last case only
        // columns 15 to 29 of rows 5 to 11 are restored.
        if (SDL_IntersectRect(&c.kept, &c.clip, &kept) == SDL_TRUE) {
            for (int y = kept.y; y < kept.y + kept.h; ++y) {
                for (int x = kept.x; x < kept.x + kept.w; ++x) {
                    argb_row(expected.get(), y)[x] = argb_row(original.get(), y)[x];
                }
            }
        }
        SCOPED_TRACE("kept at " + std::to_string(c.kept.x) + "," + std::to_string(c.kept.y));
        EXPECT_EQ(test::differing_pixels(expected.get(), actual.get()), 0);
        // The clip rectangle has to come back from darken_around() as it went in.
        SDL_Rect after{};
        SDL_GetClipRect(actual.get(), &after);
        EXPECT_TRUE(SDL_RectEquals(&after, &c.clip));
    }
}

}  // namespace
}  // namespace quarlen
