/*
 * Draws small images onto small frames with blit() and blit_alpha(), then reads single pixels back
 * to check blending, clipping and fading. Images are prepared with fill() and fill_rect(), which
 * put their colour's alpha into the pixels, so a test chooses the transparency it needs. Frames
 * from make_frame() start black and opaque, which the expected values rely on. Two tests also
 * check surface state: blit_alpha() must leave the image's alpha and blend mode as they were, and
 * convert() must carry the blend mode over.
 */
#include "platform/Draw.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

class DrawBlit : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

// Alpha is not compared. A tolerance of 0 demands the exact colour, for pixels that must be copied
// or left alone; blended ones get 2, as blitters round differently.
void expect_near(SDL_Color actual, SDL_Color expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(DrawBlit, PerPixelAlphaBlendsOntoTheFrame) {
    const SurfacePtr image = create_transparent(4, 4);
    fill(test::canvas(image.get()), rgba(255, 255, 255, 128));
    // Clears the image's columns 2 and 3. This works only because the colour is stored and not
    // blended: blending with alpha 0 would leave them half white. Drawn at x = 3, column 2 lands
    // on frame column 5.
    fill_rect(test::canvas(image.get()), {2, 0, 2, 4}, rgba(0, 0, 0, 0));
    const SurfacePtr frame = test::make_frame(10, 10);
    fill(test::canvas(frame.get()), rgb(0, 0, 200));
    blit(image.get(), test::canvas(frame.get()), 3, 3);
    // Red is 255 x 128 / 255 = 128; blue adds what shows through, 128 + 200 x 127 / 255, about
    // 228. Dividing by 256 and rounding down would give 127 + 99 = 226, still within the
    // tolerance.
    expect_near(read_pixel(frame.get(), 3, 3), rgb(128, 128, 228), 2);
    // Transparent pixels leave the frame as it was; so does everything outside the image.
    expect_near(read_pixel(frame.get(), 5, 3), rgb(0, 0, 200), 0);
    expect_near(read_pixel(frame.get(), 2, 3), rgb(0, 0, 200), 0);
}

TEST_F(DrawBlit, OpaqueImageIsCopiedAndPartlyOffscreenBlitsAreCut) {
    const SurfacePtr image = test::make_frame(4, 4);
    fill(test::canvas(image.get()), rgb(10, 20, 30));
    const SurfacePtr frame = test::make_frame(6, 6);
    // The image covers columns -2 to 1 and rows 4 to 7, so just columns 0 and 1 of rows 4 and 5
    // fall on the 6 x 6 frame. The pixels read below are two inside that corner and one just past
    // each of its edges.
    blit(image.get(), test::canvas(frame.get()), -2, 4);
    expect_near(read_pixel(frame.get(), 0, 4), rgb(10, 20, 30), 0);
    expect_near(read_pixel(frame.get(), 1, 5), rgb(10, 20, 30), 0);
    expect_near(read_pixel(frame.get(), 2, 4), rgb(0, 0, 0), 0);
    expect_near(read_pixel(frame.get(), 0, 3), rgb(0, 0, 0), 0);
}

TEST_F(DrawBlit, ImageAlphaScalesThePixelsOwnAlpha) {
    struct Case {
        int image_alpha;
        Uint8 pixel_alpha;
        Uint8 expected_red;  // white over black
    };
    // The two alphas multiply: 128 x 128 / 255 = 64. Image alphas out of range are held to 0 and
    // 255; merely cut to a byte, 300 would become 44 and -20 would become 236.
    const Case cases[] = {
        {128, 255, 128}, {255, 255, 255}, {300, 255, 255}, {0, 255, 0},
        {-20, 255, 0},   {128, 128, 64},  {255, 128, 128},
    };
    for (const Case& c : cases) {
        // The cast makes the alpha print as a number; a Uint8 would be streamed as a character.
        SCOPED_TRACE(testing::Message() << c.image_alpha << " x " << int(c.pixel_alpha));
        const SurfacePtr image = create_transparent(2, 2);
        fill(test::canvas(image.get()), rgba(255, 255, 255, c.pixel_alpha));
        const SurfacePtr frame = test::make_frame(2, 2);
        blit_alpha(image.get(), test::canvas(frame.get()), 0, 0, c.image_alpha);
        EXPECT_NEAR(read_pixel(frame.get(), 1, 1).r, c.expected_red, 2);
    }
}

TEST_F(DrawBlit, ImageAlphaFadesOpaqueImagesToo) {
    const SurfacePtr black = test::make_frame(3, 3);
    const SurfacePtr frame = test::make_frame(3, 3);
    fill(test::canvas(frame.get()), rgb(200, 100, 50));
    // An opaque image is normally copied without blending, which would leave the frame black. Here
    // the black has to be blended in, leaving 200 x 127 / 255, about 100, of the red.
    blit_alpha(black.get(), test::canvas(frame.get()), 0, 0, 128);
    expect_near(read_pixel(frame.get(), 1, 1), rgb(100, 50, 25), 2);
}

// SDL keeps the alpha and blend mode on the surface itself, so whatever blit_alpha() sets for one
// call would carry over into later blits unless put back.
TEST_F(DrawBlit, ImageAlphaLeavesTheImageAsItWas) {
    const SurfacePtr image = create_transparent(2, 2);
    fill(test::canvas(image.get()), rgba(255, 0, 0, 200));
    const SurfacePtr opaque = test::make_frame(2, 2);
    const SurfacePtr frame = test::make_frame(2, 2);
    blit_alpha(image.get(), test::canvas(frame.get()), 0, 0, 40);
    blit_alpha(opaque.get(), test::canvas(frame.get()), 0, 0, 40);

    Uint8 alpha = 0;
    SDL_BlendMode mode{};
    SDL_GetSurfaceAlphaMod(image.get(), &alpha);
    SDL_GetSurfaceBlendMode(image.get(), &mode);
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    SDL_GetSurfaceAlphaMod(opaque.get(), &alpha);
    SDL_GetSurfaceBlendMode(opaque.get(), &mode);
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
    // The pixel's own alpha is still 200, so the fade was not written into the image.
    const SDL_Color pixel = read_pixel(image.get(), 0, 0);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.a, 200);

    // A later plain blit is not faded by the earlier one.
    const SurfacePtr clean = test::make_frame(2, 2);
    // White-free red at alpha 200 over black gives 200; with the 40 of the earlier call still set
    // it would be about 31.
    blit(image.get(), test::canvas(clean.get()), 0, 0);
    EXPECT_NEAR(read_pixel(clean.get(), 0, 0).r, 200, 2);
}

TEST_F(DrawBlit, ConvertKeepsTheBlendModeAndThePixels) {
    const SurfacePtr image = create_transparent(3, 2);
    fill(test::canvas(image.get()), rgba(10, 20, 30, 40));
    const SurfacePtr copy = convert(image.get(), SDL_PIXELFORMAT_ABGR8888);
    EXPECT_EQ(copy->format->format, SDL_PIXELFORMAT_ABGR8888);
    SDL_BlendMode mode{};
    SDL_GetSurfaceBlendMode(copy.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    // The last pixel of the 3 x 2 image. The new format stores red and blue the other way round,
    // so bytes copied without reordering would read as red 30.
    const SDL_Color pixel = read_pixel(copy.get(), 2, 1);
    EXPECT_EQ(pixel.r, 10);
    EXPECT_EQ(pixel.a, 40);
}

}  // namespace
}  // namespace quarlen
