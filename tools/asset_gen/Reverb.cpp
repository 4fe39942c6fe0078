/*
 * Turns a stereo signal into room sound, one frame per call: each side sums eight damped feedback
 * combs, then passes the sum through four short delay stages in series. The delay lines persist
 * between calls, so frames must arrive in order.
 */
#include "tools/asset_gen/Reverb.h"

namespace quarlen {

namespace {

// Delay lengths in frames at 44100 Hz: mutually prime-ish, so the echoes never line up.
constexpr std::array<std::size_t, 8> COMB_FRAMES{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> PASS_FRAMES{556, 441, 341, 225};
constexpr std::size_t SPREAD = 23;
constexpr float PASS_FEEDBACK = 0.5f;

}  // namespace

Reverb::Reverb(float decay, float damping) : decay_(decay), damping_(damping) {
    for (std::size_t i = 0; i < COMB_FRAMES.size(); ++i) {
        left_.combs[i].line.assign(COMB_FRAMES[i], 0.0f);
        // The right lines run 23 frames (about 0.5 ms) longer, 1139 against 1116, so the two
        // sides' echoes differ.
        right_.combs[i].line.assign(COMB_FRAMES[i] + SPREAD, 0.0f);
    }
    for (std::size_t i = 0; i < PASS_FRAMES.size(); ++i) {
        left_.passes[i].line.assign(PASS_FRAMES[i], 0.0f);
        right_.passes[i].line.assign(PASS_FRAMES[i] + SPREAD, 0.0f);
    }
}

float Reverb::run(Side& side, float input) const {
    float sum = 0.0f;
    for (Comb& comb : side.combs) {
        const float out = comb.line[comb.at];
        comb.low = out * (1.0f - damping_) + comb.low * damping_;
        // The low-pass passes steady input at full gain, so the tail dies away only while decay_
        // is below 1.
        comb.line[comb.at] = input + comb.low * decay_;
        comb.at = comb.at + 1 == comb.line.size() ? 0 : comb.at + 1;
        sum += out;
    }
    for (AllPass& pass : side.passes) {
        const float delayed = pass.line[pass.at];
        pass.line[pass.at] = sum + delayed * PASS_FEEDBACK;
        pass.at = pass.at + 1 == pass.line.size() ? 0 : pass.at + 1;
        sum = delayed - sum;
    }
    return sum;
}

void Reverb::process(float in_left, float in_right, float& left, float& right) {
    const float mono = 0.5f * (in_left + in_right);
    // Input is 0.75 of the own channel plus 0.25 of the other; the result is added, so callers
    // must initialise left and right.
    left += run(left_, 0.5f * (in_left + mono)) * 0.125f;
    right += run(right_, 0.5f * (in_right + mono)) * 0.125f;
}

}  // namespace quarlen
