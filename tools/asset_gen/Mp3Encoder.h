#pragma once

#include "tools/asset_gen/AudioClip.h"

#include <filesystem>

namespace quarlen {

// Encodes clips as constant-bit-rate stereo MP3 with LAME. The file starts with a LAME info
// frame that records the encoder delay and padding, so gapless decoders play loops seamlessly.
class Mp3Encoder {
public:
    // bit rate in kilobits per second
    explicit Mp3Encoder(int kbps);

    // Throws GameError naming the file when encoding or writing fails.
    void write(const AudioClip& clip, const std::filesystem::path& path) const;

private:
    int kbps_;
};

}  // namespace quarlen
