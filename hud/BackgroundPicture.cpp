#include "hud/BackgroundPicture.h"

#include "platform/DataFolder.h"
#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/Image.h"
#include "platform/Resampler.h"
#include "platform/RowBands.h"

#include <SDL_image.h>

#include <algorithm>
#include <string>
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

// Whether SDL's conversions amount to plain byte moves: a PNG without alpha for a frame of the
// usual format, whose pixels are then spread and masked here rather than by SDL's generic path.
bool plain_pixels(const SDL_Surface& loaded, Uint32 format) {
    return loaded.format->format == SDL_PIXELFORMAT_RGB24 && format == SDL_PIXELFORMAT_RGB888;
}

// RGB24 rows into opaque ARGB8888 rows, as SDL's conversions by way of RGB888 give them.
void spread_rows(SDL_Surface* loaded, SDL_Surface* result, int first, int end) {
    for (int y = first; y < end; ++y) {
        const Uint8* from = row_of(loaded, y);
        auto* to = reinterpret_cast<Uint32*>(row_of(result, y));
        for (int x = 0; x < loaded->w; ++x, from += 3) {
            to[x] = 0xFF000000U | static_cast<Uint32>(from[0]) << 16U |
                    static_cast<Uint32>(from[1]) << 8U | from[2];
        }
    }
}

// The opaque image as ARGB8888, its alpha dropped on the way through a format without alpha and
// then filled opaque, by way of the frame's format as the plain loader takes it.
SurfacePtr opaque_argb(SDL_Surface* loaded, Uint32 format, const std::string& path) {
    const int width = loaded->w;
    SurfacePtr result = new_surface(width, loaded->h, SDL_PIXELFORMAT_ARGB8888);
    if (plain_pixels(*loaded, format)) {
        RowBands::run(loaded->h,
                      [&](int first, int end) { spread_rows(loaded, result.get(), first, end); });
        return result;
    }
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

// Scales the part of `source` at `corner` of its cover-size scaling into the RGB888 picture:
// straight into its rows, read as ARGB8888, then the alpha byte cleared, as SDL's conversion to
// RGB888 leaves it.
void scale_in_place(const SDL_Surface* source, SDL_Point cover, SDL_Point corner,
                    SDL_Surface* picture) {
    RowBands::run(picture->h, [&](int first, int end) {
        const SurfacePtr rows(SDL_CreateRGBSurfaceWithFormatFrom(row_of(picture, first), picture->w,
                                                                 end - first, 32, picture->pitch,
                                                                 SDL_PIXELFORMAT_ARGB8888));
        if (!rows) {
            throw sdl_failure("cannot create an image", "");
        }
        Resampler().scale_part(source, cover.x, cover.y,
                               SDL_Rect{corner.x, corner.y + first, picture->w, end - first},
                               rows.get());
        for (int y = 0; y < end - first; ++y) {
            auto* pixel = reinterpret_cast<Uint32*>(row_of(rows.get(), y));
            for (int x = 0; x < picture->w; ++x) {
                pixel[x] &= 0x00FFFFFFU;
            }
        }
    });
}

// As scale_in_place(), for any format: scaled into ARGB8888 rows of each band's own, then
// converted by SDL into the picture's.
void scale_and_convert(const SDL_Surface* source, SDL_Point cover, SDL_Point corner,
                       SDL_Surface* picture, const std::string& path) {
    const int width = picture->w;
    RowBands::run(picture->h, [&](int first, int end) {
        SurfacePtr scaled = new_surface(width, end - first, SDL_PIXELFORMAT_ARGB8888);
        Resampler().scale_part(source, cover.x, cover.y,
                               SDL_Rect{corner.x, corner.y + first, width, end - first},
                               scaled.get());
        if (SDL_ConvertPixels(width, end - first, SDL_PIXELFORMAT_ARGB8888, scaled->pixels,
                              scaled->pitch, picture->format->format, row_of(picture, first),
                              picture->pitch) != 0) {
            throw sdl_failure("cannot convert image", path);
        }
    });
}

}  // namespace

SurfacePtr BackgroundPicture::decode() {
    const std::string path = DataFolder::path_of(PATH);
    SurfacePtr image(IMG_Load(path.c_str()));
    if (!image) {
        throw sdl_failure("cannot load image", path);
    }
    return image;
}

std::future<SurfacePtr> BackgroundPicture::decode_early(WorkQueue& queue) {
    // SDL_image readies its PNG decoder on first use, unguarded: here, before any thread uses it.
    ready_png_decoding();
    std::packaged_task<SurfacePtr()> decoding(decode);
    std::future<SurfacePtr> decoded = decoding.get_future();
    queue.post(
        std::packaged_task<void()>([decoding = std::move(decoding)]() mutable { decoding(); }));
    return decoded;
}

SurfacePtr BackgroundPicture::make(SDL_Surface* image, int width, int height, Uint32 format) {
    SurfacePtr picture = new_surface(width, height, format);
    if (width > 0 && height > 0 && image->w > 0 && image->h > 0) {
        const SurfacePtr source = opaque_argb(image, format, PATH);
        const SDL_Point cover = cover_size(*source, width, height);
        const SDL_Point corner{(cover.x - width) / 2, (cover.y - height) / 2};
        if (plain_pixels(*image, format)) {
            scale_in_place(source.get(), cover, corner, picture.get());
        } else {
            scale_and_convert(source.get(), cover, corner, picture.get(), PATH);
        }
    }
    if (SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE) != 0) {
        throw sdl_failure("cannot set the blend mode of image", PATH);
    }
    return picture;
}

}  // namespace quarlen
