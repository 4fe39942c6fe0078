#pragma once

#include <array>
#include <vector>

namespace quarlen {

// A stereo room for the music: eight damped feedback combs and four all-passes a side, with the
// right side's delays a little longer than the left's so the tail spreads wide.
class Reverb {
  public:
    // decay: comb feedback, 0 … 1 (0.84 is a large hall); damping: how much faster highs die.
    Reverb(float decay, float damping);

    // One stereo frame in, the wet frame out (added to `left` and `right`).
    void process(float in_left, float in_right, float& left, float& right);

  private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float low = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    struct Side {
        std::array<Comb, 8> combs;
        std::array<AllPass, 4> passes;
    };

    float run(Side& side, float input) const;

    float decay_;
    float damping_;
    Side left_;
    Side right_;
};

}  // namespace quarlen
