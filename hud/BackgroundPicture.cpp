#include "hud/BackgroundPicture.h"

#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/Resampler.h"
#include "platform/RowBands.h"

#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace quarlen {

namespace {

SurfacePtr new_surface(int width, int height, Uint32 format) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    if (!surface) {
        throw sdl_failure("cannot create an image", "");
    }
    return surface;
}

Uint8* row_of(SDL_Surface* surface, int y) {
    return static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
}

// Converts rows [first, end) of `from` into the same rows of `to`, as SDL converts whole images.
void convert_rows(SDL_Surface* from, SDL_Surface* to, int first, int end) {
    if (SDL_ConvertPixels(from->w, end - first, from->format->format, row_of(from, first),
                          from->pitch, to->format->format, row_of(to, first), to->pitch) != 0) {
        throw sdl_failure("cannot convert image", "");
    }
}

// The opaque image as ARGB8888, its alpha dropped on the way through a format without alpha and
// then filled opaque, by way of the frame's format as the plain loader takes it.
SurfacePtr opaque_argb(SDL_Surface* loaded, Uint32 format, const std::string& path) {
    const int width = loaded->w;
    SurfacePtr result = new_surface(width, loaded->h, SDL_PIXELFORMAT_ARGB8888);
    RowBands::run(loaded->h, [&](int first, int end) {
        // Each band converts through rows of its own.
        SurfacePtr opaque = new_surface(width, end - first, SDL_PIXELFORMAT_RGB888);
        if (SDL_ConvertPixels(width, end - first, loaded->format->format, row_of(loaded, first),
                              loaded->pitch, SDL_PIXELFORMAT_RGB888, opaque->pixels,
                              opaque->pitch) != 0) {
            throw sdl_failure("cannot convert image", path);
        }
        SDL_Surface* last = opaque.get();
        SurfacePtr framed;
        if (format != SDL_PIXELFORMAT_RGB888) {
            framed = new_surface(width, end - first, format);
            convert_rows(opaque.get(), framed.get(), 0, end - first);
            last = framed.get();
        }
        if (SDL_ConvertPixels(width, end - first, last->format->format, last->pixels, last->pitch,
                              SDL_PIXELFORMAT_ARGB8888, row_of(result.get(), first),
                              result->pitch) != 0) {
            throw sdl_failure("cannot convert image", path);
        }
    });
    return result;
}

// The smallest size of the image's proportions that covers width x height, rounded to whole
// pixels but never short of it: cover_scale()'s size.
SDL_Point cover_size(const SDL_Surface& image, int width, int height) {
    const long long iw = image.w;
    const long long ih = image.h;
    if (width * ih >= height * iw) {
        return {width, std::max(height, static_cast<int>((2 * ih * width + iw) / (2 * iw)))};
    }
    return {std::max(width, static_cast<int>((2 * iw * height + ih) / (2 * ih))), height};
}

}  // namespace

SurfacePtr BackgroundPicture::make(const std::string& path, int width, int height, Uint32 format) {
    const SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        throw sdl_failure("cannot load image", path);
    }
    SurfacePtr picture = new_surface(width, height, format);
    if (width > 0 && height > 0 && loaded->w > 0 && loaded->h > 0) {
        const SurfacePtr source = opaque_argb(loaded.get(), format, path);
        const SDL_Point cover = cover_size(*source, width, height);
        const int left = (cover.x - width) / 2;
        const int top = (cover.y - height) / 2;
        RowBands::run(height, [&](int first, int end) {
            // Scaled into ARGB8888 rows of the band's own, then converted into the picture's.
            SurfacePtr scaled = new_surface(width, end - first, SDL_PIXELFORMAT_ARGB8888);
            Resampler().scale_part(source.get(), cover.x, cover.y,
                                   SDL_Rect{left, top + first, width, end - first}, scaled.get());
            if (SDL_ConvertPixels(width, end - first, SDL_PIXELFORMAT_ARGB8888, scaled->pixels,
                                  scaled->pitch, format, row_of(picture.get(), first),
                                  picture->pitch) != 0) {
                throw sdl_failure("cannot convert image", path);
            }
        });
    }
    if (SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE) != 0) {
        throw sdl_failure("cannot set the blend mode of image", path);
    }
    return picture;
}

}  // namespace quarlen
