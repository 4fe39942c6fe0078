/*
 * Turns a cutoff and q into two coefficients, then runs samples one at a time through a two-state
 * recursion. Retuning leaves the state alone, so tune() may be called between samples.
 */
#include "tools/asset_gen/StateVariableFilter.h"

#include "tools/asset_gen/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

void StateVariableFilter::tune(float cutoff, float q) {
    // The tangent grows without bound towards half the rate; at 44100 Hz the cutoff stops at
    // 19845.
    const float nyquist_safe = std::clamp(cutoff, 10.0f, AudioClip::RATE * 0.45f);
    g_ = std::tan(3.14159265f * nyquist_safe / AudioClip::RATE);
    k_ = 1.0f / std::max(q, 0.1f);
}

StateVariableFilter::Output StateVariableFilter::process(float input) {
    const float a1 = 1.0f / (1.0f + g_ * (g_ + k_));
    const float a2 = g_ * a1;
    const float a3 = g_ * a2;
    const float v3 = input - state2_;
    const float v1 = a1 * state1_ + a2 * v3;
    const float v2 = state2_ + a2 * state1_ + a3 * v3;
    state1_ = 2.0f * v1 - state1_;
    state2_ = 2.0f * v2 - state2_;
    return {v2, v1, input - k_ * v1 - v2};
}

}  // namespace quarlen
