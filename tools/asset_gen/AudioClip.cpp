/*
 * Builds a stereo clip in two float buffers of equal length: samples are summed in frame by frame,
 * then whole-clip passes set the level, remove offset, shape the ends or close a loop, all in
 * place. Nothing clamps to ±1 along the way, so a level pass belongs after the passes that add
 * material. The loop passes shorten the clip, so the tail they fold in must have been rendered
 * first.
 */
#include "tools/asset_gen/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace quarlen {

namespace {

std::size_t to_frames(double seconds) {
    // Negative lengths count as zero; 0.5 s gives 22050 frames.
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * AudioClip::RATE));
}

}  // namespace

// right_ is copied from left_, which works because left_ is declared first.
AudioClip::AudioClip(double seconds) : left_(to_frames(seconds), 0.0f), right_(left_) {}

void AudioClip::add(std::size_t frame, float left, float right) {
    if (frame < frames()) {
        left_[frame] += left;
        right_[frame] += right;
    }
}

void AudioClip::add_panned(std::size_t frame, float value, float pan) {
    // Pan −1 … 1 becomes an angle of 0 … π/2. In the centre both factors are 0.7071 × 1.41421 = 1,
    // so the value passes unchanged; hard left gives 1.41421 and 0.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    add(frame, value * std::cos(angle) * 1.41421f, value * std::sin(angle) * 1.41421f);
}

void AudioClip::normalise(float peak) {
    float loudest = 0.0f;
    for (std::size_t i = 0; i < frames(); ++i) {
        loudest = std::max({loudest, std::fabs(left_[i]), std::fabs(right_[i])});
    }
    if (loudest <= 0.0f) {
        return;
    }
    const float gain = peak / loudest;
    for (std::size_t i = 0; i < frames(); ++i) {
        left_[i] *= gain;
        right_[i] *= gain;
    }
}

void AudioClip::set_rms_level(double dbfs) {
    double sum = 0.0;
    for (std::size_t i = 0; i < frames(); ++i) {
        sum +=
            static_cast<double>(left_[i]) * left_[i] + static_cast<double>(right_[i]) * right_[i];
    }
    if (sum <= 0.0) {
        return;
    }
    // The mean covers both sides, hence 2 × frames. An RMS of 0.5 set to −20 dBFS (0.1) gets a
    // gain of 0.2.
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(frames())));
    const auto gain = static_cast<float>(std::pow(10.0, dbfs / 20.0) / rms);
    for (std::size_t i = 0; i < frames(); ++i) {
        left_[i] *= gain;
        right_[i] *= gain;
    }
}

void AudioClip::saturate(float drive) {
    // Dividing by tanh(drive) keeps ±1 at ±1, so drive must not be 0. With drive 2, a sample of
    // 0.5 rises to about 0.79.
    const float scale = 1.0f / std::tanh(drive);
    for (std::size_t i = 0; i < frames(); ++i) {
        left_[i] = std::tanh(drive * left_[i]) * scale;
        right_[i] = std::tanh(drive * right_[i]) * scale;
    }
}

void AudioClip::remove_dc() {
    if (frames() == 0) {
        return;
    }
    for (std::vector<float>* side : {&left_, &right_}) {
        double sum = 0.0;
        for (const float value : *side) {
            sum += value;
        }
        const auto mean = static_cast<float>(sum / static_cast<double>(side->size()));
        for (float& value : *side) {
            value -= mean;
        }
    }
}

void AudioClip::block_dc() {
    // One pole at about 5 Hz: far below anything audible, quick enough to settle within a boom.
    constexpr float POLE = 1.0f - 6.2831853f * 5.0f / RATE;
    for (std::vector<float>* side : {&left_, &right_}) {
        float previous_in = 0.0f;
        float previous_out = 0.0f;
        for (float& value : *side) {
            const float out = value - previous_in + POLE * previous_out;
            // The filter needs the unfiltered input of the previous frame, so it is saved before
            // value is overwritten.
            previous_in = value;
            previous_out = out;
            value = out;
        }
    }
}

void AudioClip::fade_out(double seconds) {
    const std::size_t length = std::min(to_frames(seconds), frames());
    for (std::size_t i = 0; i < length; ++i) {
        // Counted from the end, so the last frame gets gain 0; a length of 0 skips the loop and
        // its division.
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
    // loop is at most frames(), so the unsigned subtraction cannot wrap.
    const std::size_t fade = std::min(to_frames(crossfade_seconds), frames() - loop);
    for (std::size_t i = 0; i < fade; ++i) {
        // Equal-power curves keep the level steady through the fade of uncorrelated noise.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        const float in = std::sin(t * 1.5707963f);
        const float out = std::cos(t * 1.5707963f);
        // The first frame is almost purely the one at loop, which follows the loop's last frame in
        // the rendered material: that hides the seam.
        left_[i] = left_[i] * in + left_[loop + i] * out;
        right_[i] = right_[i] * in + right_[loop + i] * out;
    }
    left_.resize(loop);
    right_.resize(loop);
}

void AudioClip::wrap_tail(double loop_seconds) {
    const std::size_t loop = std::min(to_frames(loop_seconds), frames());
    for (std::size_t i = loop; i < frames(); ++i) {
        // The remainder folds a tail longer than the loop several times: with a loop of 100
        // frames, frame 250 lands on 50.
        left_[(i - loop) % loop] += left_[i];
        right_[(i - loop) % loop] += right_[i];
    }
    left_.resize(loop);
    right_.resize(loop);
}

}  // namespace quarlen
