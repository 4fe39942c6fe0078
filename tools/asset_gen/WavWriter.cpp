/*
 * Builds a complete stereo WAV image in memory, a 44-byte header followed by interleaved left and
 * right samples, then writes it to disk in one go. The put helpers only append, so the order of
 * calls in write() is the file layout.
 */
#include "tools/asset_gen/WavWriter.h"

#include "platform/GameError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace quarlen {

namespace {

void put16(std::vector<unsigned char>& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// Low byte first whatever the host's byte order, as RIFF requires: 16 goes out as 16, 0, 0, 0.
void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
}

// The array of five holds four letters and the terminator, which is not copied.
void put_tag(std::vector<unsigned char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

// Clamping first keeps loud samples from overflowing 16 bits: 1.5 gives 32767, −1.0 gives −32767.
std::int16_t to_sample(float value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

void WavWriter::write(const AudioClip& clip, const std::filesystem::path& path) const {
    constexpr std::uint16_t CHANNELS = 2;
    constexpr std::uint16_t BITS = 16;
    constexpr std::uint16_t BLOCK = CHANNELS * BITS / 8;
    const auto data_bytes = static_cast<std::uint32_t>(clip.frames() * BLOCK);
    std::vector<unsigned char> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 − 8 = 36.
    put32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, CHANNELS);
    put32(out, AudioClip::RATE);
    put32(out, AudioClip::RATE * BLOCK);
    put16(out, BLOCK);
    put16(out, BITS);
    put_tag(out, "data");
    put32(out, data_bytes);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        put16(out, static_cast<std::uint16_t>(to_sample(clip.left()[i])));
        put16(out, static_cast<std::uint16_t>(to_sample(clip.right()[i])));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        throw GameError("Cannot write the sound '" + path.string() + "'");
    }
}

}  // namespace quarlen
