/*
 * Synthesises seven drum sounds from sine waves, square waves and filtered noise, and stores them
 * for lookup by Drum. Each builder starts from a silent buffer, fills it sample by sample with a
 * source shaped by decay and attack envelopes, and passes it through finished, which evens out
 * peak levels and fades the end. The relative weights inside a builder therefore set the timbre,
 * not the final loudness. The constructor does all the synthesis; afterwards sample only hands out
 * references into the kit.
 */
#include "tools/asset_gen/DrumKit.h"

#include "tools/asset_gen/AudioClip.h"
#include "tools/asset_gen/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace quarlen {

namespace {

constexpr float TWO_PI = 6.2831853f;
constexpr float DT = 1.0f / AudioClip::RATE;

std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::RATE), 0.0f);
}

float time_at(std::size_t i) {
    return static_cast<float>(i) * DT;
}

// Six detuned square waves, as analogue drum machines build their metal: the base of hats,
// ride and crash.
float metal(float t, float pitch) {
    // The frequencies are not multiples of one another, so the sum has no clear note. Six values
    // of ±1 divided by 6 stay within −1 … 1.
    constexpr std::array<float, 6> PARTIALS{205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    float sum = 0.0f;
    for (const float partial : PARTIALS) {
        sum += std::sin(TWO_PI * partial * pitch * t) > 0.0f ? 1.0f : -1.0f;
    }
    return sum / 6.0f;
}

// Scales a sample so its peak is 1 and ramps its last 5 ms to zero.
std::vector<float> finished(std::vector<float> sample) {
    float peak = 0.0f;
    for (const float value : sample) {
        peak = std::max(peak, std::fabs(value));
    }
    // At 44100 Hz the ramp is 220 samples: 110 samples before the last one the factor is 0.5, and
    // the last sample is exactly 0. A shorter sample is ramped over its whole length.
    const std::size_t ramp = std::min<std::size_t>(sample.size(), AudioClip::RATE / 200);
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const std::size_t left = sample.size() - 1 - i;
        const float end = left < ramp ? static_cast<float>(left) / static_cast<float>(ramp) : 1.0f;
        // The peak test keeps an all-zero sample silent instead of dividing by zero.
        sample[i] = peak > 0.0f ? sample[i] / peak * end : 0.0f;
    }
    return sample;
}

// A stream of uniform random samples in −1 … 1. Each call advances the engine, so builders take it
// by reference and continue one sequence; a copy would replay the same values.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : engine_(seed) {}
    float operator()() { return draw_(engine_); }

  private:
    std::mt19937 engine_;
    std::uniform_real_distribution<float> draw_{-1.0f, 1.0f};
};

std::vector<float> kick() {
    std::vector<float> out = silence(0.5f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = time_at(i);
        // The pitch falls from 158 Hz towards 48 Hz with a 30 ms time constant. Because the
        // frequency changes, the phase is accumulated step by step; multiplying the current
        // frequency by t would bend the pitch wrongly.
        phase += TWO_PI * (48.0f + 110.0f * std::exp(-t / 0.03f)) * DT;
        // tanh flattens the sine's crests, adding harmonics to the low tone.
        const float body = std::tanh(1.8f * std::sin(phase)) * std::exp(-t / 0.22f);
        const float click = std::sin(TWO_PI * 1600.0f * t) * std::exp(-t / 0.002f) * 0.3f;
        // The 0.8 ms attack makes the first sample zero, so the drum starts without a jump.
        out[i] = (body + click) * std::min(1.0f, t / 0.0008f);
    }
    return finished(out);
}

std::vector<float> snare(Noise& noise) {
    std::vector<float> out = silence(0.35f);
    StateVariableFilter band, air;
    band.tune(2200.0f, 0.8f);
    air.tune(7500.0f, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = time_at(i);
        const float tone = (std::sin(TWO_PI * 185.0f * t) + 0.5f * std::sin(TWO_PI * 330.0f * t)) *
                           std::exp(-t / 0.05f);
        // One draw feeds both filters, so the band and the air colour the same noise.
        const float n = noise();
        const float rattle =
            (band.process(n).band + 0.6f * air.process(n).high) * std::exp(-t / 0.09f);
        out[i] = (0.6f * tone + 1.3f * rattle) * std::min(1.0f, t / 0.0005f);
    }
    return finished(out);
}

// Closed and open hats differ only in length and decay. The closed one has fallen to about 1.7%
// when its 0.09 s end (exp(−0.09 / 0.022)), and finished fades that remainder out.
std::vector<float> hat(Noise& noise, float seconds, float decay) {
    std::vector<float> out = silence(seconds);
    StateVariableFilter high, sheen;
    high.tune(7000.0f, 0.7f);
    sheen.tune(10500.0f, 1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = time_at(i);
        const float source = 0.6f * metal(t, 1.0f) + 0.5f * noise();
        const float shaped = high.process(source).high + 0.5f * sheen.process(source).band;
        out[i] = shaped * std::exp(-t / decay) * std::min(1.0f, t / 0.0005f);
    }
    return finished(out);
}

std::vector<float> cymbal(Noise& noise, float seconds, float decay, float pitch, float bell) {
    std::vector<float> out = silence(seconds);
    StateVariableFilter high, ping;
    high.tune(4500.0f, 0.6f);
    ping.tune(3200.0f * pitch, 3.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = time_at(i);
        const float source = metal(t, 2.3f * pitch) + 0.8f * noise();
        const float wash = high.process(source).high;
        // The bell has its own 0.4 s decay on top of the overall one, so the ping dies before the
        // wash. For the ride the two combine to about 0.21 s against 0.45 s for the wash.
        out[i] = (wash + bell * ping.process(source).band * std::exp(-t / 0.4f)) *
                 std::exp(-t / decay) * std::min(1.0f, t / 0.001f);
    }
    return finished(out);
}

std::vector<float> shaker(Noise& noise) {
    std::vector<float> out = silence(0.08f);
    StateVariableFilter band;
    band.tune(9000.0f, 1.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = time_at(i);
        // The 8 ms rise, far slower than the other drums' attacks, gives a soft swish rather than
        // a hit.
        const float envelope = std::min(1.0f, t / 0.008f) * std::exp(-t / 0.025f);
        out[i] = band.process(noise()).band * envelope;
    }
    return finished(out);
}

}  // namespace

DrumKit::DrumKit(std::uint32_t seed) {
    // All noisy drums share this generator, so the order of the calls below and each sample's
    // length decide what noise the later drums get. Lengthening the snare changes every drum built
    // after it, even with the same seed.
    Noise noise(seed);
    // Drum values serve directly as indices here and in sample, without a range check: a new drum
    // needs a larger size and its own line below.
    samples_.resize(7);
    samples_[static_cast<std::size_t>(Drum::KICK)] = kick();
    samples_[static_cast<std::size_t>(Drum::SNARE)] = snare(noise);
    samples_[static_cast<std::size_t>(Drum::CLOSED_HAT)] = hat(noise, 0.09f, 0.022f);
    samples_[static_cast<std::size_t>(Drum::OPEN_HAT)] = hat(noise, 0.4f, 0.12f);
    samples_[static_cast<std::size_t>(Drum::RIDE)] = cymbal(noise, 1.2f, 0.45f, 1.3f, 0.8f);
    samples_[static_cast<std::size_t>(Drum::CRASH)] = cymbal(noise, 2.6f, 0.9f, 1.0f, 0.2f);
    samples_[static_cast<std::size_t>(Drum::SHAKER)] = shaker(noise);
}

const std::vector<float>& DrumKit::sample(Drum drum) const {
    return samples_[static_cast<std::size_t>(drum)];
}

}  // namespace quarlen
