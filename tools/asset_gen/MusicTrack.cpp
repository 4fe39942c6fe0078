/*
 * Synthesises a looping piece of music from a seed. Pads and bass go straight into the mix, while
 * the arpeggio and sparkles are collected in a dry clip of their own so that only they receive
 * echoes. Every layer takes its notes from the same four-chord progression and its timing from the
 * beat constants. Releases and echoes run past the loop's end, so the mix is made longer than the
 * loop, then wrapped and brought to its final level. One random engine serves the pads first and
 * the sparkles after them, so the order of these calls shapes the result.
 */
#include "tools/asset_gen/MusicTrack.h"

#include "tools/asset_gen/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace quarlen {

namespace {

constexpr float TWO_PI = 6.2831853f;
// 84 beats per minute: a beat lasts about 0.714 s, a bar 2.857 s and the whole loop 45.7 s.
constexpr float BEAT = 60.0f / 84.0f;  // seconds
constexpr float BAR = 4.0f * BEAT;
constexpr int BARS = 16;
constexpr float LENGTH = BARS * BAR;
constexpr float TAIL = 4.0f;  // seconds of releases and echoes past the loop's end

// Equal temperament around note 69 at 440 Hz; twelve notes lower, 57 gives 220 Hz.
float frequency(int midi_note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi_note - 69) / 12.0f);
}

// One chord of the progression, held for two bars.
struct Chord {
    int bass;                // MIDI note of the bass root
    std::array<int, 5> pad;  // MIDI notes of the pad voicing
};

// Am9 – Fmaj9 – Cmaj9 – G6, twice.
constexpr std::array<Chord, 4> PROGRESSION{{
    {45, {57, 60, 64, 67, 71}},
    {41, {53, 57, 60, 64, 67}},
    {48, {55, 60, 64, 67, 74}},
    {43, {55, 59, 62, 64, 69}},
}};

const Chord& chord_at_bar(int bar) {
    // Bars 0 and 1 share the first chord, 2 and 3 the second; bar 8 gives 8 / 2 % 4 = 0 and starts
    // the progression again.
    return PROGRESSION[static_cast<std::size_t>((bar / 2) % 4)];
}

// A band-limited sawtooth step (polyBLEP), phase in 0 … 1, increment per sample.
float saw(float phase, float increment) {
    float value = 2.0f * phase - 1.0f;
    // Bends the samples on either side of the wrap so that both meet at 0 instead of jumping from
    // 1 to −1, which would alias. The increment must be above 0 and below 0.5, or the two zones
    // would overlap.
    if (phase < increment) {
        const float x = phase / increment;
        value -= x + x - x * x - 1.0f;
    } else if (phase > 1.0f - increment) {
        const float x = (phase - 1.0f) / increment;
        value -= x * x + x + x + 1.0f;
    }
    return value;
}

// Rounds down to a whole frame; negative times become frame 0.
std::size_t frame_at(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * AudioClip::RATE);
}

// Pad chord: three detuned saws per note spread across the stereo field, a slowly breathing
// low-pass, a long attack and release.
void add_pad(AudioClip& clip, const Chord& chord, float start, float hold, std::mt19937& engine) {
    constexpr float ATTACK = 1.6f, RELEASE = 2.4f;
    // The release is added after the hold, so a pad overlaps the attack of the next chord.
    const std::size_t count = frame_at(hold + RELEASE);
    std::vector<float> left(count, 0.0f), right(count, 0.0f);
    std::uniform_real_distribution<float> phase_draw(0.0f, 1.0f);
    constexpr std::array<float, 3> DETUNE{-0.007f, 0.0f, 0.006f};
    constexpr std::array<float, 3> SPREAD{-0.7f, 0.0f, 0.7f};
    for (int note : chord.pad) {
        for (std::size_t v = 0; v < DETUNE.size(); ++v) {
            const float increment = frequency(note) * (1.0f + DETUNE[v]) / AudioClip::RATE;
            // Random start phases keep the fifteen saws from beginning in step, which would give a
            // sharp peak. Each draw advances the shared engine, so changing the number of voices
            // also changes the later sparkles.
            float phase = phase_draw(engine);
            // Equal-power panning: the squares of both gains add up to 1. A spread of −0.7 gives
            // about 0.92 left and 0.39 right.
            const float pan_left = std::sqrt(0.5f * (1.0f - SPREAD[v]));
            const float pan_right = std::sqrt(0.5f * (1.0f + SPREAD[v]));
            for (std::size_t i = 0; i < count; ++i) {
                const float s = saw(phase, increment);
                phase += increment;
                if (phase >= 1.0f) {
                    phase -= 1.0f;
                }
                left[i] += s * pan_left;
                right[i] += s * pan_right;
            }
        }
    }
    StateVariableFilter filter_left, filter_right;
    for (std::size_t i = 0; i < count; ++i) {
        const float local = static_cast<float>(i) / AudioClip::RATE;
        const float t = start + local;
        // Retuned every 32 frames to save work, starting at frame 0 so that the filters are tuned
        // before their first sample.
        if (i % 32 == 0) {
            // Swings between 500 and 1400 Hz by track time, not note time. Two full cycles fit the
            // loop, so the sweep stands at the same point at the loop's end as at its start.
            const float cutoff = 950.0f + 450.0f * std::sin(TWO_PI * t / (LENGTH / 2.0f));
            filter_left.tune(cutoff, 0.9f);
            filter_right.tune(cutoff * 1.05f, 0.9f);
        }
        const float rise = std::min(1.0f, local / ATTACK);
        const float fall = local > hold ? std::max(0.0f, 1.0f - (local - hold) / RELEASE) : 1.0f;
        // Squaring softens the straight ramps: halfway through the attack, at 0.8 s, the level is
        // 0.25. The factor 0.05 makes up for summing fifteen saws.
        const float envelope = rise * rise * fall * fall * 0.05f;
        clip.add(frame_at(start) + i, filter_left.process(left[i]).low * envelope,
                 filter_right.process(right[i]).low * envelope);
    }
}

// Bass note: a warm, slightly saturated sine with a soft attack.
void add_bass(AudioClip& clip, int note, float start, float length) {
    const float f = frequency(note);
    const std::size_t count = frame_at(length + 0.1f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / AudioClip::RATE;
        // tanh rounds off the peaks, adding overtones and keeping the tone within ±1.
        const float tone =
            std::tanh(1.6f * (std::sin(TWO_PI * f * t) + 0.25f * std::sin(TWO_PI * 2.0f * f * t)));
        const float rise = std::min(1.0f, t / 0.02f);
        const float body = 0.7f + 0.3f * std::exp(-t / 0.3f);
        // Fades to zero over the 0.1 s that count adds past the note's length, so the note ends
        // without a click.
        const float release = t > length ? std::max(0.0f, 1.0f - (t - length) / 0.1f) : 1.0f;
        const float value = 0.12f * tone * rise * body * release;
        clip.add(frame_at(start) + i, value, value);
    }
}

// Plucked note: a sine with two harmonics that fade faster, panned.
void add_pluck(AudioClip& clip, int note, float start, float level, float pan) {
    const float f = frequency(note);
    // Five times the 0.32 s decay constant, by which point the note has fallen below 1% and can be
    // cut.
    const std::size_t count = frame_at(1.6f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / AudioClip::RATE;
        const float tone = std::sin(TWO_PI * f * t) +
                           0.30f * std::sin(TWO_PI * 2.0f * f * t) * std::exp(-t / 0.12f) +
                           0.12f * std::sin(TWO_PI * 3.0f * f * t) * std::exp(-t / 0.06f);
        // The 4 ms ramp avoids a click at the onset.
        const float envelope = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.32f);
        clip.add_panned(frame_at(start) + i, level * tone * envelope, pan);
    }
}

// Ping-pong echoes of a dry layer, added into the mix: dotted-eighth delay.
void add_echoes(AudioClip& mix, const AudioClip& dry) {
    const std::size_t delay = frame_at(BEAT * 0.75f);
    float gain = 1.0f;
    for (int echo = 1; echo <= 6; ++echo) {
        // Gains run 0.42, 0.176, 0.074 and so on, down to about 0.005 at the sixth echo, so
        // stopping there is hardly heard.
        gain *= 0.42f;
        const bool to_right = echo % 2 == 1;
        const std::size_t offset = delay * static_cast<std::size_t>(echo);
        for (std::size_t i = 0; i < dry.frames(); ++i) {
            // Reads the dry layer, never the mix, so the pads and bass already in the mix are not
            // echoed. Folding to mono lets each repeat sit wholly on one side, the first on the
            // right.
            const float mono = 0.5f * (dry.left()[i] + dry.right()[i]) * gain;
            mix.add(i + offset, to_right ? 0.0f : mono, to_right ? mono : 0.0f);
        }
    }
    for (std::size_t i = 0; i < dry.frames(); ++i) {
        mix.add(i, dry.left()[i], dry.right()[i]);
    }
}

}  // namespace

MusicTrack::MusicTrack(std::uint32_t seed) : seed_(seed) {}

AudioClip MusicTrack::render() const {
    // A fresh engine for each call, so rendering twice from one object repeats the same random
    // draws.
    std::mt19937 engine(seed_);
    AudioClip mix(LENGTH + TAIL);
    AudioClip plucks(LENGTH + TAIL);
    for (int bar = 0; bar < BARS; bar += 2) {
        add_pad(mix, chord_at_bar(bar), static_cast<float>(bar) * BAR, 2.0f * BAR, engine);
    }
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = chord_at_bar(bar);
        const float start = static_cast<float>(bar) * BAR;
        add_bass(mix, chord.bass, start, 2.6f * BEAT);
        // The second bass note enters on the fourth beat, after the first has faded: a fifth above
        // the root in even bars, an octave above in odd ones.
        add_bass(mix, chord.bass + (bar % 2 == 0 ? 7 : 12), start + 3.0f * BEAT, 0.8f * BEAT);
    }
    // The arpeggio: eighth notes over the chord, rising in the first pass and leaping in the
    // second, which also adds a high sparkle now and then.
    constexpr std::array<int, 8> RISING{0, 1, 2, 3, 4, 3, 2, 1};
    constexpr std::array<int, 8> LEAPING{0, 2, 4, 1, 3, 2, 4, 3};
    // Steps 2 to 7 leave out the bar's first beat, where the accented arpeggio note falls.
    std::uniform_int_distribution<int> sparkle_step(2, 7);
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = chord_at_bar(bar);
        const bool second_pass = bar >= BARS / 2;
        for (int step = 0; step < 8; ++step) {
            const int index = (second_pass ? LEAPING : RISING)[static_cast<std::size_t>(step)];
            // The patterns index the five pad notes, so their entries must stay within 0 … 4. The
            // arpeggio sounds an octave above the pad.
            const int note = chord.pad[static_cast<std::size_t>(index)] + 12;
            const float start = static_cast<float>(bar) * BAR + static_cast<float>(step) * BEAT / 2;
            const float accent = step % 4 == 0 ? 1.0f : 0.75f;
            add_pluck(plucks, note, start, 0.12f * accent, step % 2 == 0 ? -0.35f : 0.35f);
        }
        // Bars 3 and 7 get a sparkle in the first pass, every bar in the second: ten in all.
        if (second_pass || bar % 4 == 3) {
            const int note = chord.pad[static_cast<std::size_t>(bar % 5)] + 24;
            const float start =
                static_cast<float>(bar) * BAR + static_cast<float>(sparkle_step(engine)) * BEAT / 2;
            add_pluck(plucks, note, start, 0.07f, bar % 2 == 0 ? 0.6f : -0.6f);
        }
    }
    add_echoes(mix, plucks);
    // Wrapping has to wait until every layer is in the mix, or later tails would be missed. The
    // level is set last because wrapped sound adds to the loop's opening and can raise its peak.
    mix.wrap_tail(LENGTH);
    mix.normalise(0.85f);
    return mix;
}

}  // namespace quarlen
