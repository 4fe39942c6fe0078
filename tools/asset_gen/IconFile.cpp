/*
 * Collects square images as PNG data and writes them out as one icon file. Each add encodes its
 * image at once, so later changes to the canvas have no effect. write then lays out a header, one
 * directory entry per image and the PNG data in that same order, building everything in memory
 * before it opens the file.
 */
#include "tools/asset_gen/IconFile.h"

#include "platform/GameError.h"

#include <fstream>
#include <string>

namespace quarlen {

namespace {

constexpr std::uint32_t HEADER_BYTES = 6;
constexpr std::uint32_t DIRECTORY_ENTRY_BYTES = 16;
constexpr int LARGEST = 256;

// Icon fields are little-endian, so the low byte goes first whatever the machine's own order:
// 0x0102 becomes 02 01.
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

}  // namespace

// Images keep the order in which they are added, and a repeated size is not rejected. The side
// limit matters to write, whose one-byte size field can express no more than 256.
void IconFile::add(const ImageCanvas& image) {
    if (image.width() != image.height() || image.width() < 1 || image.width() > LARGEST) {
        throw GameError("An icon image must be square and at most 256 pixels a side, not " +
                        std::to_string(image.width()) + " x " + std::to_string(image.height()));
    }
    entries_.push_back({image.width(), image.png_bytes(false)});
}

void IconFile::write(const std::filesystem::path& path) const {
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint16_t>(entries_.size()));
    // Image data begins right after the directory: with three images the first lies at 6 + 3 × 16
    // = 54. Each entry then moves the offset on by its own PNG size.
    auto offset =
        static_cast<std::uint32_t>(HEADER_BYTES + DIRECTORY_ENTRY_BYTES * entries_.size());
    for (const Entry& entry : entries_) {
        // A side of 256 is written as 0: the field is one byte.
        const auto side = static_cast<std::uint8_t>(entry.size % LARGEST);
        out.push_back(side);
        out.push_back(side);
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        put16(out, 1);     // colour planes
        put16(out, 32);    // bits per pixel
        put32(out, static_cast<std::uint32_t>(entry.png.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entry.png.size());
    }
    // The order must match the directory loop, since the offsets were computed from it.
    for (const Entry& entry : entries_) {
        out.insert(out.end(), entry.png.begin(), entry.png.end());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that could not be opened also fails here, because writing to an unopened stream sets
    // its error state.
    if (!file) {
        throw GameError("Cannot write the icon '" + path.string() + "'");
    }
}

}  // namespace quarlen
