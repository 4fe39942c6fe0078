#pragma once

#include "tools/asset_gen/AudioClip.h"

#include <filesystem>

namespace quarlen {

// Writes clips as 16-bit stereo PCM WAV files at 44100 Hz.
class WavWriter {
  public:
    // Throws GameError naming the file when it cannot be written.
    void write(const AudioClip& clip, const std::filesystem::path& path) const;
};

}  // namespace quarlen
