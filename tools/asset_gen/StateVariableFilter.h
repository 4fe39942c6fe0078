#pragma once

namespace quarlen {

// A resonant two-pole filter (trapezoidal state-variable form) that stays stable while its
// cutoff sweeps every sample: low-, band- and high-pass outputs at once.
class StateVariableFilter {
  public:
    struct Output {
        float low;
        float band;
        float high;
    };

    // cutoff in Hz, resonance q (0.5 soft … 10 ringing).
    void tune(float cutoff, float q);
    Output process(float input);

  private:
    float g_ = 0.1f;
    float k_ = 1.4f;
    float state1_ = 0.0f;
    float state2_ = 0.0f;
};

}  // namespace quarlen
