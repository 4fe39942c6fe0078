#pragma once

#include "tools/asset_gen/AudioClip.h"

#include <filesystem>
#include <vector>

namespace quarlen {

// Encodes clips as constant-bit-rate stereo MP3 with LAME. The file starts with a LAME info
// frame that records the encoder delay and padding, so gapless decoders return exactly the clip.
class Mp3Encoder {
  public:
    // bit rate in kilobits per second
    explicit Mp3Encoder(int kbps);

    // Throws GameError naming the file when encoding or writing fails.
    void write(const AudioClip& clip, const std::filesystem::path& path) const;
    // As write, for a clip that repeats: the encoder also sees the loop's end before its start
    // and its start after its end, so the codec's blocks join without a click. The extra audio
    // is declared as delay and padding in the info frame, and decoders drop it.
    void write_loop(const AudioClip& clip, const std::filesystem::path& path) const;

  private:
    void encode(const std::vector<float>& left, const std::vector<float>& right, int lead,
                int trail, const std::filesystem::path& path) const;

    int kbps_;
};

}  // namespace quarlen
