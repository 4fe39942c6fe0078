#include "hud/BackgroundPicture.h"

#include "platform/GameError.h"
#include "platform/Image.h"
#include "tests/hud/HudTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quarlen::test {
namespace {

// What the picture is defined as: the opaque image, cover-scaled, in the frame's format.
SurfacePtr reference_picture(const char* path, int width, int height, Uint32 format) {
    const SurfacePtr image = load_image_opaque(path, format);
    const SurfacePtr scaled = cover_scale(image.get(), width, height);
    return convert(scaled.get(), format);
}

bool same_bytes(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        const auto* row_a = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* row_b = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        if (std::memcmp(row_a, row_b, static_cast<std::size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

struct PictureCase {
    int width;
    int height;
    Uint32 format;
};

// Made in bands on several cores, the picture is the very one made whole: at the image's own
// size, enlarged, shrunk, cut at the sides or at top and bottom, and in a format with alpha.
TEST(BackgroundPicture, IsThePictureMadeWhole) {
    ensure_sdl();
    const PictureCase cases[] = {
        {1920, 1080, SDL_PIXELFORMAT_RGB888}, {3840, 2160, SDL_PIXELFORMAT_RGB888},
        {1280, 720, SDL_PIXELFORMAT_RGB888},  {1280, 1024, SDL_PIXELFORMAT_RGB888},
        {2560, 1080, SDL_PIXELFORMAT_RGB888}, {1366, 768, SDL_PIXELFORMAT_ARGB8888},
        {7, 3, SDL_PIXELFORMAT_RGB888},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " " << SDL_GetPixelFormatName(c.format));
        const SurfacePtr picture =
            BackgroundPicture::make("images/background.png", c.width, c.height, c.format);
        const SurfacePtr expected =
            reference_picture("images/background.png", c.width, c.height, c.format);
        EXPECT_TRUE(same_bytes(picture.get(), expected.get()));
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetSurfaceBlendMode(picture.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
    }
}

TEST(BackgroundPicture, AMissingFileIsNamed) {
    ensure_sdl();
    try {
        BackgroundPicture::make("images/no_such_background.png", 64, 36, SDL_PIXELFORMAT_RGB888);
        ADD_FAILURE() << "made a picture without its file";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("images/no_such_background.png"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace quarlen::test
