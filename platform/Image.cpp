/*
 * Turns image files into SDL surfaces with a known pixel format and blend mode. Both loaders
 * decode through load_raw, convert into a second surface and set the blend mode on that one. A
 * failed SDL call at any step ends in a GameError.
 */
#include "platform/Image.h"

#include "platform/DataFolder.h"
#include "platform/GameError.h"

#include <SDL_image.h>

namespace quarlen {

namespace {

SurfacePtr load_raw(const std::string& asset) {
    const std::string path = DataFolder::path_of(asset);
    SurfacePtr image(IMG_Load(path.c_str()));
    if (!image) {
        throw sdl_failure("cannot load image", path);
    }
    return image;
}

SurfacePtr convert_loaded(SDL_Surface* image, Uint32 pixel_format, const std::string& path) {
    SurfacePtr converted(SDL_ConvertSurfaceFormat(image, pixel_format, 0));
    if (!converted) {
        throw sdl_failure("cannot convert image", path);
    }
    return converted;
}

void set_blend_mode(SDL_Surface* image, SDL_BlendMode mode, const std::string& path) {
    if (SDL_SetSurfaceBlendMode(image, mode) != 0) {
        throw sdl_failure("cannot set the blend mode of image", path);
    }
}

}  // namespace

SurfacePtr load_image(const std::string& path) {
    const SurfacePtr raw = load_raw(path);
    // From here on errors name the path as the caller gave it; load_raw names the one DataFolder
    // returned.
    SurfacePtr image = convert_loaded(raw.get(), SDL_PIXELFORMAT_ARGB8888, path);
    set_blend_mode(image.get(), SDL_BLENDMODE_BLEND, path);
    return image;
}

SurfacePtr load_image_opaque(const std::string& path, Uint32 pixel_format) {
    const SurfacePtr raw = load_raw(path);
    // Passing through a format without alpha drops the alpha; converting on into a format that
    // has alpha then fills it opaque.
    SurfacePtr image = convert_loaded(raw.get(), SDL_PIXELFORMAT_RGB888, path);
    if (pixel_format != SDL_PIXELFORMAT_RGB888) {
        image = convert_loaded(image.get(), pixel_format, path);
    }
    // With NONE a blit overwrites the target's pixels instead of blending with them.
    set_blend_mode(image.get(), SDL_BLENDMODE_NONE, path);
    return image;
}

void ready_png_decoding() {
    // The returned mask may hold other formats too, so only the PNG bit is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        throw sdl_failure("cannot start the PNG decoder", "");
    }
}

}  // namespace quarlen
