#include "platform/OverlayImage.h"

#include "platform/BlendModel.h"
#include "platform/Draw.h"
#include "platform/PixelRows.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace quarlen {
namespace {

class OverlayImageTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

// A cockpit-like image: a transparent window, an opaque frame, and soft edges with every alpha;
// with speckles, partly transparent pixels are scattered all over too.
SurfacePtr cockpit_like(int w, int h, std::mt19937& rng, bool speckles = true) {
    SurfacePtr image = create_transparent(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool frame = x < w / 5 || x >= w - w / 5 || y >= h - h / 4;
            const bool edge =
                (x >= w / 5 && x < w / 5 + 3) || (y >= h - h / 4 - 2 && y < h - h / 4);
            Uint32 alpha = frame ? 255 : 0;
            if (edge || (speckles && (x * 7 + y * 3) % 97 == 0)) {
                alpha = rng() % 256;
            }
            argb_row(image.get(), y)[x] = (alpha << 24) | (rng() & 0xFFFFFF);
        }
    }
    return image;
}

void expect_same_rgb(SDL_Surface* a, SDL_Surface* b) {
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    EXPECT_EQ(test::differing_pixels(a, b), 0);
}

TEST_F(OverlayImageTest, LaysTheImageOverAsAWholeBlendWould) {
    struct Case {
        int image_w, image_h, frame_w, frame_h;
    };
    // Sizes off the tile grid, and frames smaller and larger than the image; in the window's
    // format, blended here, and in one the blend model does not cover, blended through SDL.
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const Case c :
             {Case{203, 97, 203, 97}, Case{203, 97, 150, 60}, Case{64, 64, 100, 90}}) {
            std::mt19937 rng(7);
            SurfacePtr image = cockpit_like(c.image_w, c.image_h, rng);
            const SurfacePtr noise = test::noise_frame(c.frame_w, c.frame_h, rng);
            SurfacePtr expected = convert(noise.get(), format);
            SurfacePtr actual = convert(noise.get(), format);
            blit(image.get(), test::canvas(expected.get()), 0, 0);
            const OverlayImage overlay(convert(image.get(), SDL_PIXELFORMAT_ARGB8888), format);
            EXPECT_EQ(overlay.blends_directly(), BlendModel::sdl_agreement(format).blends);
            overlay.draw(test::canvas(actual.get()));
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " " +
                         std::to_string(c.image_w) + "x" + std::to_string(c.image_h) + " on " +
                         std::to_string(c.frame_w) + "x" + std::to_string(c.frame_h));
            expect_same_rgb(expected.get(), actual.get());
        }
    }
}

TEST_F(OverlayImageTest, ClippedOrForeignFramesStillGetTheWholeBlend) {
    std::mt19937 rng(11);
    SurfacePtr image = cockpit_like(120, 80, rng);
    const OverlayImage overlay(convert(image.get(), SDL_PIXELFORMAT_ARGB8888),
                               SDL_PIXELFORMAT_RGB888);

    SurfacePtr expected = test::noise_frame(120, 80, rng);
    SurfacePtr actual = convert(expected.get(), SDL_PIXELFORMAT_RGB888);
    const SDL_Rect clip{10, 5, 60, 40};
    SDL_SetClipRect(expected.get(), &clip);
    SDL_SetClipRect(actual.get(), &clip);
    blit(image.get(), test::canvas(expected.get()), 0, 0);
    overlay.draw(test::canvas(actual.get()));
    expect_same_rgb(expected.get(), actual.get());

    SurfacePtr argb_expected = create_transparent(120, 80);
    fill(test::canvas(argb_expected.get()), SDL_Color{30, 60, 90, 255});
    SurfacePtr argb_actual = convert(argb_expected.get(), SDL_PIXELFORMAT_ARGB8888);
    blit(image.get(), test::canvas(argb_expected.get()), 0, 0);
    overlay.draw(test::canvas(argb_actual.get()));
    expect_same_rgb(argb_expected.get(), argb_actual.get());
}

TEST_F(OverlayImageTest, FillingAroundTheOpaquePartEndsLikeAFullFill) {
    struct Case {
        Uint32 frame_format;
        int frame_w, frame_h;
    };
    // The fast path in both frame formats, and a frame of another size, which is filled whole.
    for (const Case c :
         {Case{SDL_PIXELFORMAT_RGB888, 203, 97}, Case{SDL_PIXELFORMAT_ARGB8888, 203, 97},
          Case{SDL_PIXELFORMAT_RGB888, 150, 60}}) {
        std::mt19937 rng(5);
        SurfacePtr image = cockpit_like(203, 97, rng);
        const OverlayImage overlay(convert(image.get(), SDL_PIXELFORMAT_ARGB8888), c.frame_format);
        SurfacePtr noise = test::noise_frame(c.frame_w, c.frame_h, rng);
        SurfacePtr expected = convert(noise.get(), c.frame_format);
        SurfacePtr actual = convert(noise.get(), c.frame_format);
        // Something drawn between the fill and the overlay, both under and beside its opaque part.
        const auto scribble = [](SDL_Surface* frame) {
            fill_circle(test::canvas(frame), SDL_Color{200, 40, 90, 255}, 20, 80, 15);
            draw_line(test::canvas(frame), SDL_Color{10, 250, 30, 255}, 0, 0, 202, 96, 3);
        };
        fill(test::canvas(expected.get()), SDL_Color{12, 34, 56, 255});
        scribble(expected.get());
        blit(image.get(), test::canvas(expected.get()), 0, 0);
        overlay.fill_uncovered(test::canvas(actual.get()), SDL_Color{12, 34, 56, 255});
        scribble(actual.get());
        overlay.draw(test::canvas(actual.get()));
        SCOPED_TRACE(std::string(SDL_GetPixelFormatName(c.frame_format)) + " " +
                     std::to_string(c.frame_w) + "x" + std::to_string(c.frame_h));
        expect_same_rgb(expected.get(), actual.get());
    }
}

// Frame after frame, a fill told what was drawn since the last one leaves the same frames as a
// full fill: only the tiles drawn on are filled again, and those of the partly transparent edge,
// which each drawing of the overlay blends anew. A pixel nothing was drawn on keeps what it holds.
TEST_F(OverlayImageTest, RefillingOnlyWhatWasDrawnOnLeavesTheFramesOfAFullFill) {
    std::mt19937 rng(11);
    SurfacePtr image = cockpit_like(203, 97, rng, false);
    const OverlayImage overlay(convert(image.get(), SDL_PIXELFORMAT_ARGB8888),
                               SDL_PIXELFORMAT_RGB888);
    const SDL_Color black{0, 0, 0, 255};
    SurfacePtr full = test::make_frame(203, 97);
    SurfacePtr partial = test::make_frame(203, 97);
    Canvas full_canvas(full.get());
    Canvas partial_canvas(partial.get());
    std::optional<DamageRecord> since_fill;
    for (int frame = 0; frame < 12; ++frame) {
        const int x = 40 + frame * 9;
        const auto scene = [x, frame](Canvas& target) {
            fill_circle(target, SDL_Color{200, 40, 90, 255}, x, 30 + frame * 3, 6);
            draw_line(target, SDL_Color{10, 250, 30, 255}, x, 5, x + 30, 60, 1);
        };
        overlay.fill_uncovered(full_canvas, black);
        scene(full_canvas);
        overlay.draw(full_canvas);
        overlay.fill_uncovered(partial_canvas, black, nullptr, since_fill ? &*since_fill : nullptr);
        partial_canvas.start_record();
        scene(partial_canvas);
        since_fill = partial_canvas.take_record();
        overlay.draw(partial_canvas);
        ASSERT_EQ(test::first_colour_difference(full.get(), partial.get()), "")
            << "frame " << frame;
    }
    // In the window, far from the last frame's drawing and from the overlay's edge, a pixel
    // keeps what it holds; one that was drawn on is filled.
    fill_rect(partial_canvas, {70, 40, 1, 1}, SDL_Color{1, 2, 3, 255});
    fill_rect(partial_canvas, {139, 63, 1, 1}, SDL_Color{1, 2, 3, 255});
    overlay.fill_uncovered(partial_canvas, black, nullptr, &*since_fill);
    EXPECT_EQ(read_pixel(partial.get(), 70, 40).b, 3);
    EXPECT_EQ(read_pixel(partial.get(), 139, 63).b, 0);
}

}  // namespace
}  // namespace quarlen
