#pragma once

#include "platform/Sdl.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quarlen {

// A colour with straight (not premultiplied) alpha; every channel 0 … 1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A float RGBA picture the generators paint into, saved once as an 8-bit PNG.
class ImageCanvas {
  public:
    ImageCanvas(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[index(x, y)]; }
    const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }

    // Paints a colour over the pixel with a coverage 0 … 1 (source-over).
    void blend(int x, int y, Rgba colour, float coverage);
    // Adds emitted light: brightens the colour and, on transparent pixels, raises the opacity.
    void add_light(int x, int y, float r, float g, float b);
    // Half the size, each pixel the alpha-weighted mean of a 2 × 2 block (supersampling).
    ImageCanvas downsampled() const;
    // A smaller copy, each pixel the alpha-weighted mean of the area it covers (any ratio).
    ImageCanvas shrunk(int width, int height) const;
    // A copy blurred by three box passes of the given radius (pixels), alpha-weighted.
    ImageCanvas blurred(int radius) const;
    // Writes an 8-bit PNG with alpha, or without when opaque; throws GameError on failure.
    void save_png(const std::filesystem::path& path, bool opaque) const;
    // The same PNG in memory, as a file embeds it (an icon); throws GameError on failure.
    std::vector<std::uint8_t> png_bytes(bool opaque) const;

  private:
    // The 8-bit, dithered surface a PNG is written from.
    SurfacePtr to_surface(bool opaque) const;

    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace quarlen
