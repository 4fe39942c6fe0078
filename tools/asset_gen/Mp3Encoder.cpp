#include "tools/asset_gen/Mp3Encoder.h"

#include "platform/GameError.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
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
// Frames of wrapped-around audio around a loop: two MP3 frames, enough for the codec's overlap.
constexpr std::size_t LOOP_CONTEXT = 2304;
// Layout of the LAME extension of the info frame: it starts 120 bytes after the "Info" mark,
// holds delay and padding (12 bits each) at byte 21 and its own CRC-16 at byte 34.
constexpr std::size_t LAME_AFTER_MARK = 120;
constexpr std::size_t DELAY_AT = 21;
constexpr std::size_t TAG_CRC_AT = 34;
constexpr int FIELD_MAX = 4095;

// CRC-16 (polynomial 0x8005, reflected), as the info frame's checksum uses.
std::uint16_t crc16(const unsigned char* data, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                                  : static_cast<std::uint16_t>(crc >> 1);
        }
    }
    return crc;
}

// Adds frames to the delay and padding recorded in the info frame and renews its checksum, so a
// gapless decoder drops the loop's wrapped-around context. False when the frame has no LAME tag
// or the fields would overflow.
bool extend_delay_and_padding(std::vector<unsigned char>& frame, std::size_t size, int lead,
                              int trail) {
    const unsigned char* begin = frame.data();
    const unsigned char* end = begin + size;
    const char mark[] = "Info";
    const unsigned char* found = std::search(begin, end, mark, mark + 4);
    if (found == end) {
        return false;
    }
    const std::size_t lame = static_cast<std::size_t>(found - begin) + LAME_AFTER_MARK;
    if (lame + TAG_CRC_AT + 2 > size) {
        return false;
    }
    unsigned char* field = frame.data() + lame + DELAY_AT;
    const int delay = (field[0] << 4) | (field[1] >> 4);
    const int padding = ((field[1] & 0x0F) << 8) | field[2];
    const int new_delay = delay + lead;
    const int new_padding = padding + trail;
    if (new_delay > FIELD_MAX || new_padding > FIELD_MAX) {
        return false;
    }
    field[0] = static_cast<unsigned char>(new_delay >> 4);
    field[1] = static_cast<unsigned char>(((new_delay & 0x0F) << 4) | (new_padding >> 8));
    field[2] = static_cast<unsigned char>(new_padding & 0xFF);
    const std::uint16_t crc = crc16(frame.data(), lame + TAG_CRC_AT);
    frame[lame + TAG_CRC_AT] = static_cast<unsigned char>(crc >> 8);
    frame[lame + TAG_CRC_AT + 1] = static_cast<unsigned char>(crc & 0xFF);
    return true;
}

GameError encode_failure(const std::filesystem::path& path, const char* what) {
    return GameError(std::string(what) + " '" + path.string() + "'");
}

}  // namespace

Mp3Encoder::Mp3Encoder(int kbps) : kbps_(kbps) {}

void Mp3Encoder::write(const AudioClip& clip, const std::filesystem::path& path) const {
    encode(clip.left(), clip.right(), 0, 0, path);
}

void Mp3Encoder::write_loop(const AudioClip& clip, const std::filesystem::path& path) const {
    const std::size_t frames = clip.frames();
    const std::size_t context = std::min<std::size_t>(LOOP_CONTEXT, frames);
    auto wrapped = [&](const std::vector<float>& channel) {
        std::vector<float> out(channel.end() - static_cast<std::ptrdiff_t>(context), channel.end());
        out.insert(out.end(), channel.begin(), channel.end());
        out.insert(out.end(), channel.begin(),
                   channel.begin() + static_cast<std::ptrdiff_t>(context));
        return out;
    };
    encode(wrapped(clip.left()), wrapped(clip.right()), static_cast<int>(context),
           static_cast<int>(context), path);
}

void Mp3Encoder::encode(const std::vector<float>& left, const std::vector<float>& right, int lead,
                        int trail, const std::filesystem::path& path) const {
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
    for (std::size_t first = 0; first < left.size(); first += CHUNK) {
        const int count = static_cast<int>(std::min<std::size_t>(CHUNK, left.size() - first));
        const int written =
            lame_encode_buffer_ieee_float(lame.get(), left.data() + first, right.data() + first,
                                          count, buffer.data(), static_cast<int>(buffer.size()));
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
    if (tag == 0 || tag > bytes.size()) {
        throw encode_failure(path, "Cannot build the MP3 info frame for");
    }
    if ((lead > 0 || trail > 0) && !extend_delay_and_padding(buffer, tag, lead, trail)) {
        throw encode_failure(path, "Cannot mark the loop's context in the MP3 info frame for");
    }
    std::memcpy(bytes.data(), buffer.data(), tag);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw encode_failure(path, "Cannot write the sound");
    }
}

}  // namespace quarlen
