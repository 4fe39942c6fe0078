#pragma once

#include "tools/asset_gen/ImageCanvas.h"

namespace quarlen {

// The energy ring pickup, 256 × 256: a luminous cyan-green torus with a soft outer glow, a dashed
// inner ring, uneven outer arcs and bright nodes, so that its spin is plain to see. Transparent in
// the middle and outside.
class EnergyRingArt {
  public:
    static constexpr int SIZE = 256;

    ImageCanvas render() const;
};

}  // namespace quarlen
