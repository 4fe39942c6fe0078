/*
 * Checks text rendering by looking at the pixels: colour, alpha, size and whether a text comes out
 * the same by different routes. Measured sizes are compared with rendered surfaces, cached faces
 * with reopened ones, and shortened names with whole ones. The open faces are state shared between
 * tests, so the tests that count faces or need a fresh load call release_fonts() first. The last
 * test also changes the working directory, which the relative font path depends on, and has to put
 * it back.
 */
#include "platform/Fonts.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/PixelRows.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarlen {
namespace {

// Needs fonts/orbitron_medium.ttf in the working directory (the game folder).
class Fonts : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing font gives
        // this one hint instead of a string of errors.
        ASSERT_TRUE(std::filesystem::exists(GAME_FONT_PATH))
            << "run from the game folder after building target game_font";
    }
};

TEST_F(Fonts, RendersAntiAliasedTextInItsColour) {
    const SDL_Color yellow = rgb(255, 220, 0);
    const SurfacePtr text = render_text(32, "SCORE: 1.250", yellow);
    EXPECT_EQ(text->format->format, SDL_PIXELFORMAT_ARGB8888);
    SDL_BlendMode mode{};
    SDL_GetSurfaceBlendMode(text.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    const SDL_Point size = text_size(32, "SCORE: 1.250");
    EXPECT_EQ(text->w, size.x);
    EXPECT_EQ(text->h, size.y);
    EXPECT_GT(size.x, size.y);

    // Pixels are sorted by alpha: 255 lies inside a letter, 1 to 254 on a smoothed edge, 0 is
    // background. The colour is checked only at full alpha.
    int solid = 0, partial = 0, clear = 0;
    for (int y = 0; y < text->h; ++y) {
        for (int x = 0; x < text->w; ++x) {
            const SDL_Color c = read_pixel(text.get(), x, y);
            if (c.a == 255) {
                ++solid;
                EXPECT_EQ(c.r, 255);
                EXPECT_EQ(c.g, 220);
                EXPECT_EQ(c.b, 0);
            } else if (c.a > 0) {
                ++partial;
            } else {
                ++clear;
            }
        }
    }
    EXPECT_GT(solid, 50);
    EXPECT_GT(partial, 20) << "edges should be anti-aliased";
    // More clear than solid pixels means the background stayed transparent; a filled box behind
    // the letters would leave none clear.
    EXPECT_GT(clear, solid);
}

TEST_F(Fonts, LargerSizesGiveLargerText) {
    const SDL_Point small = text_size(20, "Gioco sviluppato da Tenvaro");
    const SDL_Point large = text_size(40, "Gioco sviluppato da Tenvaro");
    // Glyph sizes round to whole pixels, so doubling is only approximate. The tolerance is an
    // integer division: a small width of 300 allows 60 either way, so 540 to 660 passes.
    EXPECT_NEAR(large.x, 2 * small.x, small.x / 5);
    EXPECT_NEAR(large.y, 2 * small.y, small.y / 5);
    // Accented Italian text renders as UTF-8.
    const SurfacePtr accented = render_text(24, "Perché già più", rgb(240, 240, 240));
    EXPECT_EQ(accented->w, text_size(24, "Perché già più").x);
}

TEST_F(Fonts, EmptyTextIsZeroWideWithTheFontsHeight) {
    const SurfacePtr empty = render_text(30, "", rgb(255, 255, 255));
    EXPECT_EQ(empty->w, 0);
    EXPECT_EQ(empty->h, TTF_FontHeight(game_font(30)));
    EXPECT_EQ(text_size(30, "").x, 0);
    const SurfacePtr frame = test::make_frame(8, 8);
    // A surface of zero width must still be accepted by blit, so that callers can draw an empty
    // label without a special case.
    EXPECT_NO_THROW(blit(empty.get(), test::canvas(frame.get()), 2, 2));
}

TEST_F(Fonts, OpenedSizesAreCachedAndSizesBelowOneCountAsOne) {
    // Comparing pointers shows that the same open face is handed out again, not merely one of
    // equal size.
    TTF_Font* first = game_font(17);
    EXPECT_EQ(game_font(17), first);
    EXPECT_NE(game_font(18), first);
    EXPECT_EQ(game_font(0), game_font(1));
    EXPECT_EQ(game_font(-5), game_font(1));
}

// Exact comparison, alpha included. Sizes are compared first because the loops take their bounds
// from a alone and would otherwise read outside a smaller b.
bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const SDL_Color p = read_pixel(a, x, y);
            const SDL_Color q = read_pixel(b, x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(Fonts, TextInEverChangingSizesKeepsFewFacesOpenAndPinnedFacesAlive) {
    // Starts from no open faces, so that those left by earlier tests don't count towards the
    // limits below. It has to come before the face is pinned.
    release_fonts();
    TTF_Font* pinned = game_font(33);
    const int pinned_height = TTF_FontHeight(pinned);
    // Size 90 is not among the loop's 100 sizes (100, 103, up to 397), so nothing in the loop
    // renews its use.
    const SurfacePtr before = render_text(90, "Ceres-1234", rgb(255, 255, 0));
    // Like a label growing as its asteroid approaches: a new size for every frame.
    for (int size = 100; size < 400; size += 3) {
        const SurfacePtr label = render_text(size, "Ceres-1234", rgb(255, 255, 0));
        EXPECT_EQ(label->h, text_size(size, "Ceres-1234").y);
    }
    // One more than the 8 allowed in the next test, which holds no face from game_font().
    EXPECT_LE(open_font_count(), 9u);
    EXPECT_GE(open_font_count(), 2u);
    // The pinned face is still the same open face, and one closed and reopened renders the same.
    EXPECT_EQ(game_font(33), pinned);
    // An equal pointer would not reveal a face resized in place for another label; its height
    // would.
    EXPECT_EQ(TTF_FontHeight(pinned), pinned_height);
    const SurfacePtr after = render_text(90, "Ceres-1234", rgb(255, 255, 0));
    EXPECT_TRUE(same_pixels(before.get(), after.get()));
}

// Faces are opened from the file read into memory and, once enough are open, resized for new
// sizes: each must render as a face opened from the file at that size.
TEST_F(Fonts, TextRendersAsWithAFaceOpenedFromTheFileAtItsSize) {
    release_fonts();
    // This makes 26 sizes, 20 to 195, well over the 8 faces that may stay open, so the later ones
    // can't each keep a face of their own.
    for (int size = 20; size < 200; size += 7) {
        SCOPED_TRACE(size);
        const SurfacePtr ours = render_text(size, "Vesta-7 Qj", rgb(200, 220, 255));
        const FontPtr face(TTF_OpenFont(GAME_FONT_PATH, size));
        ASSERT_TRUE(face);
        const SurfacePtr direct(
            TTF_RenderUTF8_Blended(face.get(), "Vesta-7 Qj", rgb(200, 220, 255)));
        ASSERT_TRUE(direct);
        EXPECT_TRUE(same_pixels(ours.get(), direct.get()));
    }
    EXPECT_LE(open_font_count(), 8u);
}

// The start of a name rendered for a label that runs off the frame must show exactly the pixels
// the whole name would, in the columns that show: checked for every asteroid name, including
// names whose later letters (descenders) make the whole text taller.
TEST_F(Fonts, VisibleStartRendersTheVisibleColumnsExactlyAsTheWholeText) {
    // Counts the names really cut short. Without it the test would also pass if visible_start
    // always returned the whole name.
    int shortened = 0;
    for (const int size : {9, 47, 130, 412, 812}) {
        for (const std::string& name : asteroid_names()) {
            const SurfacePtr whole = render_text(size, name, SDL_Color{200, 220, 255, 255});
            // Covers nothing visible, part of the name and all of it. Twice the size may exceed a
            // short name's width, hence the std::min below: with a width of 94 and a name 80 wide,
            // 80 columns are compared.
            for (const int width : {0, size / 2, size * 2, whole->w / 2, whole->w}) {
                SCOPED_TRACE(testing::Message() << name << " at " << size << " px, " << width);
                const std::string start = visible_start(size, name, width);
                ASSERT_EQ(name.compare(0, start.size(), start), 0);
                const SurfacePtr part = render_text(size, start, SDL_Color{200, 220, 255, 255});
                // These two checks must stop the test on failure, since the loops below index raw
                // rows of both surfaces using the whole text's height and the visible width.
                ASSERT_EQ(part->h, whole->h);
                ASSERT_GE(part->w, std::min(width, whole->w));
                shortened += start.size() < name.size() ? 1 : 0;
                for (int y = 0; y < whole->h; ++y) {
                    for (int x = 0; x < std::min(width, whole->w); ++x) {
                        ASSERT_EQ(argb_row(part.get(), y)[x], argb_row(whole.get(), y)[x])
                            << x << "," << y;
                    }
                }
            }
        }
    }
    EXPECT_GT(shortened, 100) << "large labels partly off the frame are rendered shortened";
    EXPECT_EQ(visible_start(40, "", 10), "");
}

TEST_F(Fonts, MissingFontFileNamesThePath) {
    const auto game_folder = std::filesystem::current_path();
    const auto elsewhere = std::filesystem::temp_directory_path();
    // With a face or the font data still in memory, game_font(21) could succeed without looking
    // for the file.
    release_fonts();
    std::filesystem::current_path(elsewhere);
    std::string message;
    // The error is caught here so that the working directory is restored before anything is
    // checked. If nothing is thrown, message stays empty and the search for the path fails the
    // test.
    try {
        game_font(21);
    } catch (const GameError& error) {
        message = error.what();
    }
    std::filesystem::current_path(game_folder);
    EXPECT_NE(message.find(GAME_FONT_PATH), std::string::npos) << message;
    // A failed load must not stick: the same size opens once the file can be found again.
    EXPECT_NE(game_font(21), nullptr);
}

}  // namespace
}  // namespace quarlen
