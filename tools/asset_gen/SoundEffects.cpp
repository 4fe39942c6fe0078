#include "tools/asset_gen/SoundEffects.h"

#include "tools/asset_gen/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarlen {

namespace {

constexpr float TWO_PI = 6.2831853f;
constexpr float DT = 1.0f / AudioClip::RATE;

float seconds_at(std::size_t frame) {
    return static_cast<float>(AudioClip::time_of(frame));
}

// A smooth bump that peaks at `centre` seconds, `width` seconds wide.
float bell(float t, float centre, float width) {
    // The width is a distance from the centre, not a full span: one width away the value is 1/e,
    // about 0.37, and two widths away about 0.02.
    const float x = (t - centre) / width;
    return std::exp(-x * x);
}

// A short attack ramp, so no sound starts with a click.
float attack(float t, float seconds) {
    // The ramp is capped at one and does not fall again, so callers multiply it by their own
    // decay. The duration must be above zero.
    return std::min(1.0f, t / seconds);
}

// Mean levels of the loops, dBFS. They make a quiet bed, so that a shot (played at a sound volume
// of 0.15) stands well above it: ambience −37 dBFS in the mix at its channel volume 0.5, the low
// hum −31 at the cruising 0.4, the engine −30.5 at full throttle.
constexpr double AMBIENCE_LEVEL = -31.0;
constexpr double LOW_HUM_LEVEL = -23.0;
constexpr double ENGINE_LEVEL = -30.5;

}  // namespace

SoundEffects::SoundEffects(std::uint32_t seed) : engine_(seed) {}

float SoundEffects::noise() {
    return uniform(-1.0f, 1.0f);
}

float SoundEffects::uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(engine_);
}

AudioClip SoundEffects::space_explosion() {
    AudioClip clip(2.5);
    StateVariableFilter blast, rumble_l, rumble_r, rumble_l2, rumble_r2, crackle;
    rumble_l.tune(110.0f, 0.7f);
    rumble_r.tune(120.0f, 0.7f);
    rumble_l2.tune(140.0f, 0.6f);
    rumble_r2.tune(140.0f, 0.6f);
    crackle.tune(1800.0f, 1.5f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        const float frequency = 34.0f + 75.0f * std::exp(-t / 0.12f);
        phase += TWO_PI * frequency * DT;
        const float boom = std::sin(phase) * std::exp(-t / 0.65f) * attack(t, 0.004f);
        blast.tune(150.0f + 3200.0f * std::exp(-t / 0.22f), 0.8f);
        const float burst = blast.process(noise()).low * std::exp(-t / 0.35f) * attack(t, 0.002f);
        const float swell = std::exp(-t / 1.0f) * (0.85f + 0.15f * std::sin(TWO_PI * 3.1f * t));
        const float left = rumble_l2.process(rumble_l.process(noise()).low).low * swell;
        const float right = rumble_r2.process(rumble_r.process(noise()).low).low * swell;
        const bool spark = uniform(0.0f, 1.0f) < 0.03f * std::exp(-t / 0.35f);
        const float crack = crackle.process(spark ? noise() * 6.0f : 0.0f).band;
        clip.add(i, 0.9f * boom + 0.8f * burst + 3.2f * left + 0.25f * crack,
                 0.9f * boom + 0.8f * burst + 3.2f * right - 0.25f * crack);
    }
    clip.block_dc();
    clip.fade_out(0.3);
    // Saturated like a blast that overdrives the hull: loud for its peak.
    clip.normalise(1.0f);
    clip.saturate(2.2f);
    clip.normalise(0.9f);
    return clip;
}

AudioClip SoundEffects::whoosh() {
    AudioClip clip(0.8);
    StateVariableFilter band, body;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        const float sweep = bell(t, 0.38f, 0.17f);
        band.tune(380.0f + 2600.0f * sweep, 1.6f);
        body.tune(250.0f + 700.0f * sweep, 0.7f);
        const float source = noise();
        const float value = (band.process(source).band * 1.2f + body.process(source).low * 0.6f) *
                            bell(t, 0.40f, 0.2f);
        clip.add(i, value, value);
    }
    clip.block_dc();
    clip.fade_in(0.02);
    clip.fade_out(0.05);
    clip.normalise(0.9f);
    return clip;
}

AudioClip SoundEffects::cabin_ambience() {
    constexpr double LOOP = 6.0, FADE = 0.75;
    // The noise is made seamless by a cross-fade; the hum below repeats by itself.
    AudioClip clip(LOOP + FADE);
    StateVariableFilter air_l, air_r, hiss_l, hiss_r;
    air_l.tune(850.0f, 0.6f);
    air_r.tune(800.0f, 0.6f);
    hiss_l.tune(4200.0f, 0.9f);
    hiss_r.tune(4600.0f, 0.9f);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float breath = 0.85f + 0.15f * std::sin(TWO_PI * seconds_at(i) / 3.0f);
        clip.add(
            i, air_l.process(noise()).low * 0.55f * breath + hiss_l.process(noise()).band * 0.05f,
            air_r.process(noise()).low * 0.55f * breath + hiss_r.process(noise()).band * 0.05f);
    }
    clip.close_loop(LOOP, FADE);
    // Every tone completes whole cycles within the loop, so it repeats in phase.
    constexpr std::array<std::array<float, 2>, 4> HUM{
        {{100.0f, 0.050f}, {150.0f, 0.030f}, {200.0f, 0.022f}, {300.0f, 0.010f}}};
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        float hum = 0.0f;
        for (const auto& tone : HUM) {
            hum += tone[1] * std::sin(TWO_PI * tone[0] * t);
        }
        hum *= 0.8f + 0.2f * std::sin(TWO_PI * t / 6.0f);
        clip.add(i, hum, hum);
    }
    clip.remove_dc();
    clip.set_rms_level(AMBIENCE_LEVEL);
    return clip;
}

AudioClip SoundEffects::low_engine_hum() {
    constexpr double LOOP = 4.0, FADE = 0.5;
    AudioClip clip(LOOP + FADE);
    StateVariableFilter rumble_l, rumble_r;
    rumble_l.tune(190.0f, 0.7f);
    rumble_r.tune(210.0f, 0.7f);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        clip.add(i, rumble_l.process(noise()).low * 0.9f, rumble_r.process(noise()).low * 0.9f);
    }
    clip.close_loop(LOOP, FADE);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        // 42 Hz and its harmonics, throbbing twice a second: whole cycles in four seconds.
        float drone = 0.0f;
        for (int h = 1; h <= 4; ++h) {
            drone += std::sin(TWO_PI * 42.0f * static_cast<float>(h) * t) / static_cast<float>(h);
        }
        drone = std::tanh(1.4f * drone) * (0.8f + 0.2f * std::sin(TWO_PI * 2.0f * t)) * 0.5f;
        clip.add(i, drone, drone);
    }
    clip.remove_dc();
    clip.set_rms_level(LOW_HUM_LEVEL);
    return clip;
}

AudioClip SoundEffects::engine_loop() {
    constexpr double LOOP = 2.0, FADE = 0.25;
    AudioClip clip(LOOP + FADE);
    StateVariableFilter hiss_l, hiss_r;
    hiss_l.tune(2300.0f, 1.2f);
    hiss_r.tune(2500.0f, 1.2f);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        clip.add(i, hiss_l.process(noise()).band * 0.12f, hiss_r.process(noise()).band * 0.12f);
    }
    clip.close_loop(LOOP, FADE);
    // 55 Hz saw, 110 Hz pulse and a 1760 Hz whine with a 4 Hz vibrato: all whole cycles in two
    // seconds. The filter runs one loop ahead first, so it is settled when the loop begins.
    StateVariableFilter growl;
    growl.tune(620.0f, 1.3f);
    const std::size_t warm_up = clip.frames();
    for (std::size_t i = 0; i < warm_up + clip.frames(); ++i) {
        const float t = seconds_at(i % clip.frames());
        const float saw = 2.0f * (55.0f * t - std::floor(55.0f * t + 0.5f));
        const float pulse = std::sin(TWO_PI * 110.0f * t) > 0.3f ? 0.5f : -0.5f;
        const float body = growl.process(saw + 0.6f * pulse).low;
        if (i < warm_up) {
            continue;
        }
        const float whine =
            0.08f * std::sin(TWO_PI * 1760.0f * t + 1.5f * std::sin(TWO_PI * 4.0f * t));
        const float flutter = 0.9f + 0.1f * std::sin(TWO_PI * 8.0f * t);
        clip.add(i - warm_up, body * flutter + whine, body * flutter + whine);
    }
    // The pulse spends less time high than low: its offset would otherwise sit in the file.
    clip.remove_dc();
    clip.set_rms_level(ENGINE_LEVEL);
    return clip;
}

AudioClip SoundEffects::laser_zap() {
    AudioClip clip(0.3);
    StateVariableFilter tone_filter, click;
    click.tune(3500.0f, 0.8f);
    float phase = 0.0f, detuned = 0.0f, thump = 0.0f;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        // A bright, falling pair of FM voices, driven hard: a dense "pew" that holds its level
        // for the first 60 ms, so it cuts through the engines at its low sound volume.
        const float frequency = 250.0f + 2100.0f * std::exp(-t / 0.055f);
        phase += TWO_PI * frequency * DT;
        detuned += TWO_PI * frequency * 1.013f * DT;
        const float raw = std::sin(phase + 1.1f * std::sin(2.0f * phase)) +
                          0.6f * std::sin(detuned + 0.7f * std::sin(detuned));
        tone_filter.tune(1800.0f + 7000.0f * std::exp(-t / 0.07f), 0.7f);
        const float tone = tone_filter.process(std::tanh(2.5f * raw)).low;
        const float envelope =
            attack(t, 0.0015f) * (t < 0.06f ? 1.0f : std::exp(-(t - 0.06f) / 0.06f));
        // A short low knock gives the gun some weight.
        thump += TWO_PI * (95.0f + 260.0f * std::exp(-t / 0.012f)) * DT;
        const float knock = 0.45f * std::sin(thump) * std::exp(-t / 0.035f) * attack(t, 0.001f);
        const float snap = click.process(noise()).high * std::exp(-t / 0.005f);
        const float value = tone * envelope + knock + 0.4f * snap;
        clip.add(i, value, value * 0.94f);
    }
    clip.block_dc();
    clip.fade_out(0.04);
    clip.normalise(1.0f);
    clip.saturate(2.6f);
    clip.normalise(0.9f);
    return clip;
}

AudioClip SoundEffects::rock_explosion() {
    AudioClip clip(1.2);
    StateVariableFilter crunch, tail_l, tail_r;
    crunch.tune(900.0f, 0.8f);
    tail_l.tune(500.0f, 0.7f);
    tail_r.tune(450.0f, 0.7f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        phase += TWO_PI * (40.0f + 45.0f * std::exp(-t / 0.05f)) * DT;
        const float thump = std::sin(phase) * std::exp(-t / 0.18f) * attack(t, 0.003f);
        const float body = crunch.process(noise()).band * std::exp(-t / 0.12f);
        const float tail = std::exp(-t / 0.4f);
        clip.add(i, 0.9f * thump + 1.6f * body + 0.9f * tail_l.process(noise()).low * tail,
                 0.9f * thump + 1.6f * body + 0.9f * tail_r.process(noise()).low * tail);
    }
    // Debris: short grains of filtered noise, thinning out over the first second.
    for (int grain = 0; grain < 45; ++grain) {
        const float start = std::min(1.0f, -0.22f * std::log(1.0f - uniform(0.0f, 0.99f)));
        const float length = uniform(0.008f, 0.03f);
        const float pan = uniform(-0.8f, 0.8f);
        const float level = 0.6f * std::exp(-start / 0.35f);
        StateVariableFilter tone;
        tone.tune(uniform(600.0f, 3200.0f), 2.0f);
        const auto first = static_cast<std::size_t>(start * AudioClip::RATE);
        const auto count = static_cast<std::size_t>(length * AudioClip::RATE);
        for (std::size_t k = 0; k < count; ++k) {
            const float local = static_cast<float>(k) / static_cast<float>(count);
            const float shape = std::sin(3.14159265f * local);
            clip.add_panned(first + k, tone.process(noise()).band * shape * level, pan);
        }
    }
    clip.block_dc();
    clip.fade_out(0.15);
    clip.normalise(1.0f);
    clip.saturate(4.0f);
    clip.normalise(0.9f);
    return clip;
}

AudioClip SoundEffects::recharge_chime() {
    AudioClip clip(1.0);
    float phase = 0.0f;
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        // The exponent makes the glide even to the ear: 330 Hz at the start, 660 Hz at 0.4 s, 1320
        // Hz from 0.8 s on.
        const float frequency = 330.0f * std::pow(4.0f, std::min(t / 0.8f, 1.0f));
        phase += TWO_PI * frequency * DT;
        const float shimmer = 0.7f + 0.3f * std::sin(TWO_PI * 14.0f * t);
        // Full level holds until 0.7 s, then falls in a straight line to zero at 1 s.
        const float envelope =
            attack(t, 0.15f) * (1.0f - std::clamp((t - 0.7f) / 0.3f, 0.0f, 1.0f));
        const float sweep = 0.25f * std::sin(phase) * shimmer * envelope;
        clip.add(i, sweep, sweep);
    }
    // Bell chimes on a rising A major arpeggio, alternating sides.
    constexpr std::array<float, 5> NOTES{659.26f, 880.0f, 1108.73f, 1318.51f, 1760.0f};
    for (std::size_t n = 0; n < NOTES.size(); ++n) {
        const float start = 0.11f * static_cast<float>(n);
        const float pan = (n % 2 == 0) ? -0.45f : 0.45f;
        const auto first = static_cast<std::size_t>(start * AudioClip::RATE);
        // Time counts from the note's own start, and each note rings until the clip ends. The last
        // begins at 0.44 s and is still audible there, so the closing fade is needed.
        for (std::size_t k = 0; first + k < clip.frames(); ++k) {
            const float t = seconds_at(k);
            const float f = NOTES[n];
            // The upper partials at 2.76 and 5.4 times the pitch are not whole multiples, which
            // sounds metallic; they die out sooner than the fundamental.
            const float bell_tone =
                std::sin(TWO_PI * f * t) +
                0.35f * std::sin(TWO_PI * f * 2.76f * t) * std::exp(-t / 0.08f) +
                0.15f * std::sin(TWO_PI * f * 5.4f * t) * std::exp(-t / 0.04f);
            const float envelope = attack(t, 0.003f) * std::exp(-t / 0.28f);
            clip.add_panned(first + k, 0.3f * bell_tone * envelope, pan);
        }
    }
    clip.fade_out(0.08);
    clip.normalise(0.9f);
    return clip;
}

AudioClip SoundEffects::empty_click() {
    AudioClip clip(0.15);
    StateVariableFilter snap;
    snap.tune(2400.0f, 1.5f);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        const float t = seconds_at(i);
        // Two clicks of a dry mechanism, the second one softer.
        const float first = std::exp(-t / 0.004f);
        const float second = t > 0.045f ? 0.55f * std::exp(-(t - 0.045f) / 0.005f) : 0.0f;
        const float hit = snap.process(noise() * (first + second)).band;
        const float thunk = std::sin(TWO_PI * 180.0f * t) * std::exp(-t / 0.02f) * 0.3f;
        clip.add(i, hit + thunk, hit * 0.95f + thunk);
    }
    clip.block_dc();
    clip.fade_out(0.02);
    clip.normalise(1.0f);
    clip.saturate(1.6f);
    clip.normalise(0.85f);
    return clip;
}

}  // namespace quarlen
