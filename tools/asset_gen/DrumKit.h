#pragma once

#include "tools/asset_gen/MusicScore.h"

#include <cstdint>
#include <vector>

namespace quarlen {

// The music's drum kit, synthesised once: each drum is a mono sample at 44100 Hz, full scale ±1,
// that the track adds at every hit.
class DrumKit {
  public:
    explicit DrumKit(std::uint32_t seed);

    const std::vector<float>& sample(Drum drum) const;

  private:
    std::vector<std::vector<float>> samples_;
};

}  // namespace quarlen
