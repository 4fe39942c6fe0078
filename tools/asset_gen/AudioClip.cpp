/*
 * Edits a stereo buffer in place, keeping both channels equally long. Material is added first, and
 * then either loop function shortens the clip to its loop length. Both change levels near the
 * start, so a peak set by normalise before them may no longer hold.
 */
#include "tools/asset_gen/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {

// Negative lengths become 0, others round to the nearest frame: 0.25 s is 11025.
std::size_t to_frames(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * AudioClip::RATE));
}

}  // namespace

AudioClip::AudioClip(double seconds) : left_(to_frames(seconds), 0.0f), right_(left_) {}

void AudioClip::add(std::size_t frame, float left, float right) {
    if (frame < frames()) {
        left_[frame] += left;
        right_[frame] += right;
    }
}

void AudioClip::add_panned(std::size_t frame, float value, float pan) {
    // Maps pan to a quarter turn. At the centre both factors are 0.7071 × 1.41421 = 1, so the
    // value passes unchanged; at full right the left gets 0 and the right 1.41 times the value.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    add(frame, value * std::cos(angle) * 1.41421f, value * std::sin(angle) * 1.41421f);
}

void AudioClip::normalise(float peak) {
    float loudest = 0.0f;
    for (std::size_t i = 0; i < frames(); ++i) {
        loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
    }
    // Silence has no peak to scale and would divide by zero.
    if (loudest <= 0.0f) {
        return;
    }
    const float gain = peak / loudest;
    for (std::size_t i = 0; i < frames(); ++i) {
        left_[i] *= gain;
        right_[i] *= gain;
    }
}

void AudioClip::fade_out(double seconds) {
    const std::size_t length = std::min(to_frames(seconds), frames());
    for (std::size_t i = 0; i < length; ++i) {
        // Counts back from the end, so the last frame is exactly zero.
        const float gain = static_cast<float>(i) / static_cast<float>(length);
        left_[frames() - 1 - i] *= gain;
        right_[frames() - 1 - i] *= gain;
    }
}

void AudioClip::fade_in(double seconds) {
    const std::size_t length = std::min(to_frames(seconds), frames());
    for (std::size_t i = 0; i < length; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(length);
        left_[i] *= gain;
        right_[i] *= gain;
    }
}

void AudioClip::close_loop(double loop_seconds, double crossfade_seconds) {
    const std::size_t loop = std::min(to_frames(loop_seconds), frames());
    // Limited to the material past the loop, so a short tail shortens the fade. A 10 s loop with a
    // 1 s fade needs 11 s rendered.
    const std::size_t fade = std::min(to_frames(crossfade_seconds), frames() - loop);
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal-power curves keep the level steady through the fade of uncorrelated noise.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        const float in = std::sin(t * 1.5707963f);
        const float out = std::cos(t * 1.5707963f);
        // Frame 0 is almost purely the frame that followed the loop's last one, so the repeat
        // continues without a jump.
        left_[i] = left_[i] * in + left_[loop + i] * out;
        right_[i] = right_[i] * in + right_[loop + i] * out;
    }
    left_.resize(loop);
    right_.resize(loop);
}

void AudioClip::wrap_tail(double loop_seconds) {
    const std::size_t loop = std::min(to_frames(loop_seconds), frames());
    for (std::size_t i = loop; i < frames(); ++i) {
        // The modulo lets a tail longer than the loop wrap repeatedly: with a loop of 100 frames,
        // frame 250 lands on 50.
        left_[(i - loop) % loop] += left_[i];
        right_[(i - loop) % loop] += right_[i];
    }
    left_.resize(loop);
    right_.resize(loop);
}

}  // namespace quarlen
