#pragma once

#include "tools/asset_gen/ImageCanvas.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace quarlen {

// A Windows icon (.ico) whose images are PNGs, one per size: Windows since Vista reads PNG
// entries at every size, and picks the one closest to what it shows.
class IconFile {
  public:
    // Adds one square image, 1 … 256 pixels a side.
    void add(const ImageCanvas& image);
    // Throws GameError naming the file when it cannot be written.
    void write(const std::filesystem::path& path) const;

  private:
    struct Entry {
        int size;
        std::vector<std::uint8_t> png;
    };

    std::vector<Entry> entries_;
};

}  // namespace quarlen
