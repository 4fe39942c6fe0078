/*
 * Holds BlendModel's pixel arithmetic against results worked by hand and against pixels that blits
 * really gave. Fixed cases send a source and an under pixel through the three blends, and a short
 * row of bytes through the darkening. Then seeded noise goes through blit_alpha() at several copy
 * alphas, and the pixels that differ from the model's are counted. The flags from sdl_agreement()
 * decide which counts must be zero: a false flag asks nothing, so a build whose blits round
 * differently still passes if its flags admit it.
 */
#include "platform/BlendModel.h"

#include "platform/Draw.h"
#include "platform/PixelRows.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace quarlen {
namespace {

// GoogleTest calls SetUp() before the body of each test, so ensure_sdl() has run by the time a
// test creates a surface.
class BlendModelTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

// Hand-worked pixels: the ends of the alpha range, and each rounding at a point where the
// blends part.
TEST_F(BlendModelTest, RoundsAsEachOfSdlsBlittersDoes) {
    struct Case {
        const char* blend;
        Uint32 source;
        Uint32 under;
        // Only the "copy alpha" rows pass this on; in the others it is a filler.
        Uint32 copy_alpha;
        Uint32 expected;
    };
    // The top byte tells the blends apart. blend() mixes it too: 0x80 over 0x00 gives 0x7F. The
    // other two keep the under pixel's byte, 0x12 or 0x34 here. A scaled alpha can also round away
    // to nothing: 1 x 100 / 255 = 0, so that row expects the under pixel unchanged.
    const Case cases[] = {
        {"blend", 0x00123456, 0x89ABCDEF, 255, 0x89ABCDEF},
        {"blend", 0xFF123456, 0x89ABCDEF, 255, 0xFF123456},
        // 255 x 128 / 256 = 127; 255 x 127 / 256 = 126; the alpha byte 127 + 126.
        {"blend", 0x80FF00FF, 0xFF00FF00, 255, 0xFD7F7E7F},
        {"blend", 0x8000FF00, 0x00FF00FF, 255, 0x7F7E7F7E},
        // a = 200 x 100 / 255 = 78; 255 x 78 / 255 + 0 = 78, 0 + 255 x 177 / 255 = 177.
        {"copy alpha", 0xC8FF00FF, 0x1200FF00, 100, 0x124EB14E},
        {"copy alpha", 0x01FFFFFF, 0x12345678, 100, 0x12345678},
        // 255 + (0 - 255) x 128 / 256, floored: 127; 0 + 255 x 128 / 256: 127.
        {"difference", 0x8000FF00, 0x34FF00FF, 255, 0x347F7F7F},
        {"difference", 0x00FFFFFF, 0x34000000, 255, 0x34000000},
    };
    for (const Case& c : cases) {
        const std::string name = c.blend;
        // Any name other than the first two falls through to blend_by_difference(), so a misspelt
        // name in the table would be checked against the wrong blend.
        const Uint32 result =
            name == "blend" ? BlendModel::blend(c.source, c.under)
            : name == "copy alpha"
                ? BlendModel::blend_with_copy_alpha(c.source, c.under, c.copy_alpha)
                : BlendModel::blend_by_difference(c.source, c.under);
        EXPECT_EQ(result, c.expected) << name << " of " << std::hex << c.source;
    }
    // Darkening: d - ceil(alpha d / 256), every byte.
    Uint8 bytes[] = {0, 1, 2, 128, 255};
    // 1 - ceil(0.5) = 0 and 255 - ceil(127.5) = 127. Rounding the part taken away upwards equals
    // the floored difference blend with a black source: 255 + floor(-127.5) = 127.
    BlendModel::darken_bytes(bytes, sizeof bytes, 128);
    const Uint8 darkened[] = {0, 0, 1, 64, 127};
    EXPECT_EQ(std::memcmp(bytes, darkened, sizeof bytes), 0);
}

// Whatever SDL's build and the processor: what the agreement vouches for must be what SDL's own
// copies of fresh noise give, and formats outside the model are vouched for in nothing.
TEST_F(BlendModelTest, WhatTheAgreementVouchesForIsWhatSdlCopiesGive) {
    std::mt19937 rng(11);
    // Both formats keep red, green and blue in the same bits of the pixel; only the top byte
    // differs, alpha in one and unused in the other. One set of 32-bit values therefore serves
    // both.
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const BlendModel::Agreement& sdl = BlendModel::sdl_agreement(format);
        // Compares addresses, not contents: the second call has to hand back the very same object.
        EXPECT_EQ(&sdl, &BlendModel::sdl_agreement(format)) << "worked out once";
        const SurfacePtr image = create_transparent(97, 31);
        const SurfacePtr frame = create_opaque(97, 31, format);
        std::vector<Uint32> under;
        for (int y = 0; y < image->h; ++y) {
            for (int x = 0; x < image->w; ++x) {
                // About a third of the pixels get exactly 0 or 255. Evenly drawn alphas would hit
                // those ends only about twice in 256, leaving the check of opaque copies little to
                // look at.
                const Uint32 alpha = rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256;
                argb_row(image.get(), y)[x] = alpha << 24 | (rng() & 0xFFFFFF);
                argb_row(frame.get(), y)[x] = static_cast<Uint32>(rng());
                under.push_back(argb_row(frame.get(), y)[x]);
            }
        }
        for (const int copy_alpha : {255, 18, 150}) {
            // A fresh copy of the frame for each copy alpha; otherwise the second blit would land
            // on the result of the first, and `under` would no longer be what lies below.
            SurfacePtr blended = convert(frame.get(), format);
            blit_alpha(image.get(), test::canvas(blended.get()), 0, 0, copy_alpha);
            int plain_mismatches = 0;
            int copy_mismatches = 0;
            int opaque_mismatches = 0;
            for (int y = 0; y < image->h; ++y) {
                for (int x = 0; x < image->w; ++x) {
                    const Uint32 source = argb_row(image.get(), y)[x];
                    const Uint32 below = under[static_cast<std::size_t>(y * image->w + x)];
                    const Uint32 got = argb_row(blended.get(), y)[x];
                    if (copy_alpha == 255) {
                        // Mismatches are counted rather than expected pixel by pixel, so a
                        // disagreement gives one failure and not thousands.
                        plain_mismatches += got != BlendModel::blend(source, below) ? 1 : 0;
                        const Uint32 alpha = source >> 24;
                        opaque_mismatches +=
                            (alpha == 0 || alpha == 255) && got != BlendModel::blend(source, below)
                                ? 1
                                : 0;
                    } else {
                        const Uint32 expected = BlendModel::blend_with_copy_alpha(
                            source, below, static_cast<Uint32>(copy_alpha));
                        // Only the colour bits count here; the top byte is masked off on both
                        // sides, while the plain blend above is compared in all 32 bits.
                        copy_mismatches += (got & 0xFFFFFF) != (expected & 0xFFFFFF) ? 1 : 0;
                    }
                }
            }
            // Each count stays 0 in the rounds that don't feed it, so these checks hold trivially
            // there: the copy alpha count at 255, the other two at 18 and 150.
            if (sdl.blends) {
                EXPECT_EQ(plain_mismatches, 0);
            }
            if (sdl.copies_opaque) {
                EXPECT_EQ(opaque_mismatches, 0);
            }
            if (sdl.blends_with_copy_alpha) {
                EXPECT_EQ(copy_mismatches, 0) << "copy alpha " << copy_alpha;
            }
        }
        EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(format) && sdl.darkens);
    }
    // Two formats with red and blue swapped and one of three bytes per pixel: every flag has to be
    // false for them.
    for (const Uint32 format :
         {SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24}) {
        const BlendModel::Agreement& sdl = BlendModel::sdl_agreement(format);
        EXPECT_FALSE(sdl.copies_opaque || sdl.blends || sdl.blends_with_copy_alpha || sdl.darkens)
            << SDL_GetPixelFormatName(format);
    }
}

}  // namespace
}  // namespace quarlen
