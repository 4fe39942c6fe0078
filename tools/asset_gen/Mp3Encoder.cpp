#include "tools/asset_gen/Mp3Encoder.h"

#include "platform/GameError.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace quarlen {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const noexcept { lame_close(flags); }
};
using LamePtr = std::unique_ptr<lame_global_flags, LameDeleter>;

constexpr int CHUNK = 8192;  // frames per encoder call

GameError encode_failure(const std::filesystem::path& path, const char* what) {
    return GameError(std::string(what) + " '" + path.string() + "'");
}

}  // namespace

Mp3Encoder::Mp3Encoder(int kbps) : kbps_(kbps) {}

void Mp3Encoder::write(const AudioClip& clip, const std::filesystem::path& path) const {
    LamePtr lame(lame_init());
    if (!lame) {
        throw encode_failure(path, "Cannot start the MP3 encoder for");
    }
    lame_set_in_samplerate(lame.get(), AudioClip::RATE);
    lame_set_out_samplerate(lame.get(), AudioClip::RATE);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), kbps_);
    lame_set_quality(lame.get(), 3);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        throw encode_failure(path, "Cannot configure the MP3 encoder for");
    }
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(CHUNK) * 5 / 4 + 7200);
    for (std::size_t first = 0; first < clip.frames(); first += CHUNK) {
        const int count = static_cast<int>(std::min<std::size_t>(CHUNK, clip.frames() - first));
        const int written = lame_encode_buffer_ieee_float(
            lame.get(), clip.left().data() + first, clip.right().data() + first, count,
            buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            throw encode_failure(path, "Cannot encode the sound");
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + written);
    }
    const int tail = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) {
        throw encode_failure(path, "Cannot finish encoding the sound");
    }
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + tail);
    // The encoder left room for the info frame at the start; fill it in now that the totals are
    // known.
    const std::size_t tag = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    if (tag > 0 && tag <= bytes.size()) {
        std::memcpy(bytes.data(), buffer.data(), tag);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw encode_failure(path, "Cannot write the sound");
    }
}

}  // namespace quarlen
