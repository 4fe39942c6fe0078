#pragma once

#include "tools/asset_gen/AudioClip.h"

#include <cstdint>

namespace quarlen {

// The background music: a calm A-minor space piece, 16 bars at 84 beats a minute (about 46 s):
// a slow-breathing synth pad, a round bass line, a plucked arpeggio with ping-pong echoes and a
// few high sparkles. The echoes and releases of the last bar are folded onto the first, so the
// track repeats without a seam.
class MusicTrack {
  public:
    explicit MusicTrack(std::uint32_t seed);

    AudioClip render() const;

  private:
    std::uint32_t seed_;
};

}  // namespace quarlen
