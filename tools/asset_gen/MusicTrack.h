#pragma once

#include "tools/asset_gen/AudioClip.h"

#include <cstdint>

namespace quarlen {

// The background music: the MusicScore rendered with its instruments — a breathing saw pad, a
// filtered synth bass, a plucked arpeggio and a synth lead with ping-pong echoes, FM bells, a
// synthesised drum kit with hats, ride and crash, and a stereo room over all. The echoes and the
// room's tail past the last bar are folded onto the first, so the track repeats without a seam.
class MusicTrack {
  public:
    explicit MusicTrack(std::uint32_t seed);

    AudioClip render() const;

  private:
    std::uint32_t seed_;
};

}  // namespace quarlen
