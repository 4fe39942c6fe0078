/*
 * Checks image loading against a small PNG that the fixture writes itself, so the expected pixels
 * are known exactly. One test loads it with alpha kept, another loads it opaque in two pixel
 * formats and copies it onto a frame, and the last expects errors that name the file. The files
 * live in a temporary folder created before and removed after each test.
 */
#include "platform/Image.h"

#include "platform/Draw.h"
#include "platform/GameError.h"
#include "tests/support/TestSdl.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quarlen {
namespace {

namespace fs = std::filesystem;

class ImageLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        // The counter value gives each test its own folder name, so leftovers of an interrupted
        // run don't get in the way.
        folder_ = fs::temp_directory_path() /
                  ("quarlen_image_test_" + std::to_string(SDL_GetPerformanceCounter()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A 3 x 2 PNG: a half-transparent red pixel at (0, 0), opaque blue elsewhere.
    std::string write_png() const {
        const SurfacePtr image = create_transparent(3, 2);
        fill(test::canvas(image.get()), rgb(0, 0, 255));
        // Drawn after the blue fill, which would otherwise cover it. The pixel must store alpha
        // 128 as given, not a blend with the blue.
        fill_rect(test::canvas(image.get()), {0, 0, 1, 1}, rgba(255, 0, 0, 128));
        const std::string path = (folder_ / "sample.png").string();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a string.
        EXPECT_EQ(IMG_SavePNG(image.get(), path.c_str()), 0) << IMG_GetError();
        return path;
    }

    fs::path folder_;
};

// Returns an empty string when loading succeeds, in which a search for the path finds nothing, so
// a missing error fails the test too.
std::string failure_message(const std::string& path) {
    try {
        load_image(path);
    } catch (const GameError& error) {
        return error.what();
    }
    return "";
}

TEST_F(ImageLoading, KeepsAlphaAsArgbThatBlends) {
    const SurfacePtr image = load_image(write_png());
    EXPECT_EQ(image->w, 3);
    EXPECT_EQ(image->h, 2);
    EXPECT_EQ(image->format->format, SDL_PIXELFORMAT_ARGB8888);
    SDL_BlendMode mode{};
    SDL_GetSurfaceBlendMode(image.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    const SDL_Color red = read_pixel(image.get(), 0, 0);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.a, 128);
    EXPECT_EQ(read_pixel(image.get(), 2, 1).b, 255);
}

TEST_F(ImageLoading, OpaqueLoadDropsAlphaInTheAskedFormat) {
    const std::string path = write_png();
    // RGB888 has no alpha channel, while ARGB8888 has one that must be set to 255 and not keep the
    // file's 128.
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const SurfacePtr image = load_image_opaque(path, format);
        EXPECT_EQ(image->format->format, format);
        SDL_BlendMode mode{};
        SDL_GetSurfaceBlendMode(image.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
        const SDL_Color red = read_pixel(image.get(), 0, 0);
        EXPECT_EQ(red.r, 255);
        EXPECT_EQ(red.a, 255);
        // Copied onto a frame it replaces what was there.
        const SurfacePtr frame = test::make_frame(3, 2);
        fill(test::canvas(frame.get()), rgb(0, 255, 0));
        blit(image.get(), test::canvas(frame.get()), 0, 0);
        // Blending at alpha 128 would leave about 127 of the green 255, so zero proves a plain
        // copy.
        EXPECT_EQ(read_pixel(frame.get(), 0, 0).g, 0);
    }
}

TEST_F(ImageLoading, FailuresNameTheFile) {
    const std::string missing = (folder_ / "images" / "nowhere.png").string();
    EXPECT_NE(failure_message(missing).find(missing), std::string::npos);

    const std::string corrupt = (folder_ / "corrupt.png").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(corrupt) << "this is not an image";
    EXPECT_NE(failure_message(corrupt).find(corrupt), std::string::npos);

    EXPECT_THROW(load_image_opaque(missing, SDL_PIXELFORMAT_RGB888), GameError);
}

}  // namespace
}  // namespace quarlen
