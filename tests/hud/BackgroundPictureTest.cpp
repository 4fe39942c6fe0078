#include "hud/BackgroundPicture.h"

#include "platform/GameError.h"
#include "platform/Image.h"
#include "tests/hud/HudTestSupport.h"
#include "tests/support/ProcessId.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <string>

namespace quarlen::test {
namespace {

// The file as SDL_image gives it, before any conversion.
SurfacePtr as_loaded(const char* path) {
    SurfacePtr image(IMG_Load(path));
    EXPECT_NE(image, nullptr) << path;
    return image;
}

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
    const char* path;
    int width;
    int height;
    Uint32 format;
};

// Made in bands on several cores, the picture is the very one made whole: at the image's own
// size, enlarged, shrunk, cut at the sides or at top and bottom, in a format with alpha, and from
// an image with alpha (whose alpha is dropped).
TEST(BackgroundPicture, IsThePictureMadeWhole) {
    ensure_sdl();
    constexpr const char* BACKGROUND = "images/background.png";
    const PictureCase cases[] = {
        {BACKGROUND, 1920, 1080, SDL_PIXELFORMAT_RGB888},
        {BACKGROUND, 3840, 2160, SDL_PIXELFORMAT_RGB888},
        {BACKGROUND, 1280, 720, SDL_PIXELFORMAT_RGB888},
        {BACKGROUND, 1280, 1024, SDL_PIXELFORMAT_RGB888},
        {BACKGROUND, 2560, 1080, SDL_PIXELFORMAT_RGB888},
        {BACKGROUND, 1366, 768, SDL_PIXELFORMAT_ARGB8888},
        {BACKGROUND, 7, 3, SDL_PIXELFORMAT_RGB888},
        {"images/logo_big.png", 1280, 720, SDL_PIXELFORMAT_RGB888},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " " << SDL_GetPixelFormatName(c.format));
        const SurfacePtr image = as_loaded(c.path);
        const SurfacePtr picture =
            BackgroundPicture::make(image.get(), c.width, c.height, c.format);
        const SurfacePtr expected = reference_picture(c.path, c.width, c.height, c.format);
        EXPECT_TRUE(same_bytes(picture.get(), expected.get()));
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetSurfaceBlendMode(picture.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
    }
}

// The early decoding's failure reaches whoever takes it, naming the file.
TEST(BackgroundPicture, AMissingFileIsNamed) {
    ensure_sdl();
    const std::filesystem::path game_dir = std::filesystem::current_path();
    const std::filesystem::path empty_dir =
        std::filesystem::temp_directory_path() /
        ("quarlen_no_background_" + std::to_string(process_id()));
    std::filesystem::create_directories(empty_dir);
    std::filesystem::current_path(empty_dir);
    WorkQueue queue;
    std::future<SurfacePtr> decoding = BackgroundPicture::decode_early(queue);
    try {
        decoding.get();
        ADD_FAILURE() << "decoded a missing file";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find(BackgroundPicture::PATH), std::string::npos)
            << error.what();
    }
    std::filesystem::current_path(game_dir);
    std::filesystem::remove_all(empty_dir);
}

}  // namespace
}  // namespace quarlen::test
