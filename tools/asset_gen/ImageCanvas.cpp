/*
 * Draws on, filters and exports a floating-point RGBA image. Stored pixels keep colour and alpha
 * separate; operations that add or average them convert to premultiplied form and back. blend and
 * add_light change the canvas in place, while downsampled, shrunk and blurred return new canvases.
 * For export, to_surface turns the pixels into dithered 8-bit values, which save_png writes to a
 * file and png_bytes encodes into memory.
 */
#include "tools/asset_gen/ImageCanvas.h"

#include "platform/GameError.h"
#include "platform/Sdl.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quarlen {

namespace {

// Premultiplied copy, so blurs and averages do not bleed the colour of transparent pixels.
struct Premultiplied {
    float r, g, b, a;
};

Premultiplied premultiply(const Rgba& c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Rgba unpremultiply(const Premultiplied& p) {
    // With almost no alpha the division would blow up rounding noise, so such a pixel becomes a
    // default one and its colour is lost.
    if (p.a <= 1e-6f) {
        return {};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// A small ordered dither (−0.5 … 0.5 of one 8-bit step) that keeps smooth gradients free of bands.
float dither(int x, int y) {
    // The pattern repeats every four pixels both ways, and its offsets run from −0.469 to 0.469.
    static constexpr int BAYER[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (static_cast<float>(BAYER[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

Uint8 to_byte(float value, float offset) {
    // The 0.5 makes the cast round to nearest, and the offset shifts that threshold per pixel. A
    // value of 0.5 scales to 127.5, so half the cells of the pattern give 127 and half 128. Exact
    // 0 and 1 still come out as 0 and 255, since the offset stays under half a step.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f + offset;
    return static_cast<Uint8>(std::clamp(scaled, 0.0f, 255.0f));
}

// How much of the source pixel at index covers the span [start, start + length).
float area_overlap(float start, float length, int index) {
    // For a span from 1.5 to 3, pixel 1 counts 0.5 and pixel 2 counts 1; a pixel outside the span
    // gives a negative difference, raised to 0.
    const float from = std::max(start, static_cast<float>(index));
    const float to = std::min(start + length, static_cast<float>(index + 1));
    return std::max(0.0f, to - from);
}

// One horizontal or vertical box pass of a premultiplied buffer.
void box_pass(std::vector<Premultiplied>& data, int width, int height, int radius,
              bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // Results wait here until the line is done, because the sliding sum still has to subtract
    // original values that lie behind the current pixel.
    std::vector<Premultiplied> line(static_cast<std::size_t>(length));
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> Premultiplied& {
            // Positions past either end repeat the edge pixel, so the border does not fade towards
            // transparent.
            const int clamped = std::clamp(i, 0, length - 1);
            const int x = horizontal ? clamped : l;
            const int y = horizontal ? l : clamped;
            return data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)];
        };
        // The sum starts as the window around pixel 0. Each step then adds the pixel entering and
        // subtracts the one leaving, so the cost does not grow with the radius. With radius 2 the
        // window moves from −2 … 2 to −1 … 3 by adding 3 and dropping −2.
        Premultiplied sum{0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            const Premultiplied& p = at(i);
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
        }
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = {sum.r * norm, sum.g * norm, sum.b * norm,
                                                 sum.a * norm};
            const Premultiplied& in = at(i + radius + 1);
            const Premultiplied& out = at(i - radius);
            sum = {sum.r + in.r - out.r, sum.g + in.g - out.g, sum.b + in.b - out.b,
                   sum.a + in.a - out.a};
        }
        for (int i = 0; i < length; ++i) {
            at(i) = line[static_cast<std::size_t>(i)];
        }
    }
}

}  // namespace

ImageCanvas::ImageCanvas(int width, int height, Rgba fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// Composites the colour over the pixel, with coverage scaling its alpha; positions off the canvas
// are ignored, so shapes may overhang the edges. An opaque colour at coverage 0.5 leaves a clear
// pixel with that exact colour and alpha 0.5, and mixes evenly with an opaque one.
void ImageCanvas::blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const float source_alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    // Returning here also keeps out_alpha above zero for the divisions below.
    if (source_alpha <= 0.0f) {
        return;
    }
    Rgba& dest = at(x, y);
    const float keep = dest.a * (1.0f - source_alpha);
    const float out_alpha = source_alpha + keep;
    dest.r = (colour.r * source_alpha + dest.r * keep) / out_alpha;
    dest.g = (colour.g * source_alpha + dest.g * keep) / out_alpha;
    dest.b = (colour.b * source_alpha + dest.b * keep) / out_alpha;
    dest.a = out_alpha;
}

// Adds light instead of covering: the amounts go onto the premultiplied colour, and alpha rises if
// needed to carry the brightest channel. Adding 0.5 to each channel of a clear pixel gives white
// at alpha 0.5. On an opaque pixel the colour may pass 1; it is clipped only on export.
void ImageCanvas::add_light(int x, int y, float r, float g, float b) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    Premultiplied p = premultiply(at(x, y));
    p.r += r;
    p.g += g;
    p.b += b;
    const float brightest = std::max({p.r, p.g, p.b});
    p.a = std::clamp(std::max(p.a, brightest), 0.0f, 1.0f);
    at(x, y) = unpremultiply(p);
}

// Averages each 2 × 2 block, which smooths art drawn at double size. One opaque red pixel among
// three clear ones gives full red at alpha 0.25, not dark red. An odd last row or column is
// dropped.
ImageCanvas ImageCanvas::downsampled() const {
    ImageCanvas half(width_ / 2, height_ / 2);
    for (int y = 0; y < half.height_; ++y) {
        for (int x = 0; x < half.width_; ++x) {
            Premultiplied sum{0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Premultiplied p = premultiply(at(2 * x + dx, 2 * y + dy));
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                }
            }
            half.at(x, y) = unpremultiply({sum.r / 4, sum.g / 4, sum.b / 4, sum.a / 4});
        }
    }
    return half;
}

// Averages the source area under each new pixel, weighting partly covered pixels by their overlap,
// so the ratio need not be whole. Both target sides must be above zero, as they are divisors.
ImageCanvas ImageCanvas::shrunk(int width, int height) const {
    ImageCanvas smaller(width, height);
    const float step_x = static_cast<float>(width_) / static_cast<float>(width);
    const float step_y = static_cast<float>(height_) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float left = x * step_x;
            const float top = y * step_y;
            Premultiplied sum{0, 0, 0, 0};
            // From 256 to 48 pixels the step is 5.333, so new pixel 1 spans 5.333 to 10.667:
            // source pixels 5 and 10 count 0.667 each and 6 to 9 count fully. The bound on the
            // source size stops rounding at the far edge from reading outside the image.
            for (int sy = static_cast<int>(top); sy < height_ && sy < top + step_y; ++sy) {
                const float cover_y = area_overlap(top, step_y, sy);
                for (int sx = static_cast<int>(left); sx < width_ && sx < left + step_x; ++sx) {
                    const float weight = cover_y * area_overlap(left, step_x, sx);
                    const Premultiplied p = premultiply(at(sx, sy));
                    sum = {sum.r + p.r * weight, sum.g + p.g * weight, sum.b + p.b * weight,
                           sum.a + p.a * weight};
                }
            }
            const float area = step_x * step_y;
            smaller.at(x, y) =
                unpremultiply({sum.r / area, sum.g / area, sum.b / area, sum.a / area});
        }
    }
    return smaller;
}

// Three rounds of box blur come close to a Gaussian. Colour can spread up to three times the
// radius in each direction, so a shape needs that much margin to fade out fully.
ImageCanvas ImageCanvas::blurred(int radius) const {
    std::vector<Premultiplied> data(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), data.begin(), premultiply);
    for (int pass = 0; pass < 3; ++pass) {
        box_pass(data, width_, height_, radius, true);
        box_pass(data, width_, height_, radius, false);
    }
    ImageCanvas result(width_, height_);
    std::transform(data.begin(), data.end(), result.pixels_.begin(), unpremultiply);
    return result;
}

// Returns a null surface when SDL cannot create one, and leaves the error to the caller. With
// opaque set, alpha is dropped without compositing: a clear pixel shows whatever colour it stores.
SurfacePtr ImageCanvas::to_surface(bool opaque) const {
    // Both formats have a fixed byte order in memory, R, G, B and then A, on any machine, which
    // the writes to out rely on.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, width_, height_, 32, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return surface;
    }
    const int channels = opaque ? 3 : 4;
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height_; ++y) {
        // Rows are located by the pitch because SDL may pad them beyond width × channels.
        std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Rgba& c = at(x, y);
            const float offset = dither(x, y);
            std::uint8_t* out = row + x * channels;
            out[0] = to_byte(c.r, offset);
            out[1] = to_byte(c.g, offset);
            out[2] = to_byte(c.b, offset);
            if (!opaque) {
                // Fully clear and fully solid pixels stay exact; only edges get dithered.
                out[3] = c.a <= 0.0f ? 0 : (c.a >= 1.0f ? 255 : to_byte(c.a, offset));
            }
        }
    }
    return surface;
}

void ImageCanvas::save_png(const std::filesystem::path& path, bool opaque) const {
    const std::string name = path.string();
    const SurfacePtr surface = to_surface(opaque);
    if (!surface) {
        throw sdl_failure("Cannot create the surface for", name);
    }
    if (IMG_SavePNG(surface.get(), name.c_str()) != 0) {
        throw sdl_failure("Cannot write the image", name);
    }
}

std::vector<std::uint8_t> ImageCanvas::png_bytes(bool opaque) const {
    const SurfacePtr surface = to_surface(opaque);
    if (!surface) {
        throw sdl_failure("Cannot create the surface for", "a PNG in memory");
    }
    // Room for the raw pixels twice over: more than PNG's worst case, so a full buffer means a
    // failed write, which IMG_SavePNG_RW reports.
    std::vector<std::uint8_t> buffer(
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 8 + 4096);
    // SDL writes straight into the buffer without owning it, so the buffer must not be resized
    // until the stream is closed.
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (memory == nullptr) {
        throw sdl_failure("Cannot open memory for", "a PNG in memory");
    }
    // The 0 keeps the stream open after the save, so that its position can be read as the PNG's
    // length. It is closed before any throw, so a failure does not leak it.
    const bool written = IMG_SavePNG_RW(surface.get(), memory, 0) == 0;
    const Sint64 length = SDL_RWtell(memory);
    SDL_RWclose(memory);
    if (!written || length <= 0) {
        throw sdl_failure("Cannot encode", "a PNG in memory");
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

}  // namespace quarlen
