#include "tools/asset_gen/MusicTrack.h"

#include "tools/asset_gen/DrumKit.h"
#include "tools/asset_gen/MusicScore.h"
#include "tools/asset_gen/Reverb.h"
#include "tools/asset_gen/StateVariableFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace quarlen {

namespace {

constexpr float TWO_PI = 6.2831853f;
constexpr float BEAT = MusicScore::beat_seconds();
constexpr float LENGTH = MusicScore::length_seconds();
constexpr float TAIL = 5.0f;  // seconds of releases, echoes and room past the loop's end
// Mean level of the track, dBFS: at the game's music volume of 0.2 it sits about −34.5 dBFS in the
// mix, under the engine bed and well under the shots.
constexpr double MUSIC_LEVEL = -20.5;

// Equal temperament around note 69 at 440 Hz; twelve notes lower, 57 gives 220 Hz.
float frequency(int midi_note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi_note - 69) / 12.0f);
}

// Rounds down to a whole frame; negative times become frame 0.
std::size_t frame_at(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * AudioClip::RATE);
}

// sin(2π · cycles) from a table: the track sums millions of partials, and std::sin would make
// the generator slow.
float sine(float cycles) {
    constexpr std::size_t SIZE = 4096;
    static const std::array<float, SIZE + 1> TABLE = [] {
        std::array<float, SIZE + 1> table{};
        for (std::size_t i = 0; i <= SIZE; ++i) {
            table[i] = std::sin(TWO_PI * static_cast<float>(i) / SIZE);
        }
        return table;
    }();
    const float position = (cycles - std::floor(cycles)) * SIZE;
    const auto index = static_cast<std::size_t>(position);
    const float fraction = position - static_cast<float>(index);
    return TABLE[index] + (TABLE[index + 1] - TABLE[index]) * fraction;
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

void advance(float& phase, float increment) {
    phase += increment;
    if (phase >= 1.0f) {
        phase -= 1.0f;
    }
}

// The buses the parts are rendered into.
struct Buses {
    AudioClip dry{LENGTH + TAIL};
    // Ducked under every kick before it joins the mix: the pad and the bass breathe with the beat.
    AudioClip pumped{LENGTH + TAIL};
    // Sent through the ping-pong echo.
    AudioClip echo{LENGTH + TAIL};
    // Sent into the room.
    AudioClip room{LENGTH + TAIL};

    void add(std::size_t frame, float left, float right, float echo_send, float room_send) {
        dry.add(frame, left, right);
        sends(frame, left, right, echo_send, room_send);
    }
    void add_pumped(std::size_t frame, float left, float right, float room_send) {
        pumped.add(frame, left, right);
        sends(frame, left, right, 0.0f, room_send);
    }

  private:
    void sends(std::size_t frame, float left, float right, float echo_send, float room_send) {
        echo.add(frame, left * echo_send, right * echo_send);
        room.add(frame, left * room_send, right * room_send);
    }
};

// Pad chord: three detuned saws per note spread across the stereo field through a slowly
// breathing low-pass, with a long attack and release.
void add_pad(Buses& buses, const HeldChord& chord, std::mt19937& engine) {
    constexpr float ATTACK = 1.2f, RELEASE = 2.4f;
    const float start = chord.beat * BEAT;
    const float hold = chord.length * BEAT;
    const std::size_t count = frame_at(hold + RELEASE);
    std::vector<float> left(count, 0.0f), right(count, 0.0f);
    std::uniform_real_distribution<float> phase_draw(0.0f, 1.0f);
    constexpr std::array<float, 3> DETUNE{-0.0065f, 0.0f, 0.0055f};
    constexpr std::array<float, 3> SPREAD{-0.8f, 0.0f, 0.8f};
    for (const int note : MusicScore::chord_at(chord.bar).pad) {
        for (std::size_t v = 0; v < DETUNE.size(); ++v) {
            const float increment = frequency(note) * (1.0f + DETUNE[v]) / AudioClip::RATE;
            float phase = phase_draw(engine);
            const float pan_left = std::sqrt(0.5f * (1.0f - SPREAD[v]));
            const float pan_right = std::sqrt(0.5f * (1.0f + SPREAD[v]));
            for (std::size_t i = 0; i < count; ++i) {
                const float s = saw(phase, increment);
                advance(phase, increment);
                left[i] += s * pan_left;
                right[i] += s * pan_right;
            }
        }
    }
    StateVariableFilter filter_left, filter_right;
    const std::size_t first = frame_at(start);
    for (std::size_t i = 0; i < count; ++i) {
        const float local = static_cast<float>(i) / AudioClip::RATE;
        if (i % 32 == 0) {
            // The filter breathes over eight bars.
            const float t = start + local;
            const float cutoff = 1500.0f + 900.0f * std::sin(TWO_PI * t / (8.0f * 4.0f * BEAT));
            filter_left.tune(cutoff, 1.1f);
            filter_right.tune(cutoff * 1.07f, 1.1f);
        }
        const float rise = std::min(1.0f, local / ATTACK);
        const float fall = local > hold ? std::max(0.0f, 1.0f - (local - hold) / RELEASE) : 1.0f;
        const float envelope = rise * fall * fall * 0.04f * chord.velocity;
        buses.add_pumped(first + i, filter_left.process(left[i]).low * envelope,
                         filter_right.process(right[i]).low * envelope, 0.35f);
    }
}

// Bass note: a saw and a sub sine through a low-pass that snaps open at the attack.
void add_bass(Buses& buses, const ScoreNote& note) {
    const float f = frequency(note.midi);
    const float length = note.length * BEAT;
    const std::size_t count = frame_at(length + 0.08f);
    const float increment = f / AudioClip::RATE;
    StateVariableFilter filter;
    float phase = 0.0f;
    const std::size_t first = frame_at(note.beat * BEAT);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / AudioClip::RATE;
        if (i % 16 == 0) {
            filter.tune(180.0f + 1500.0f * note.velocity * std::exp(-t / 0.09f), 1.4f);
        }
        const float raw = 0.7f * saw(phase, increment) + 0.8f * sine(phase);
        advance(phase, increment);
        const float tone = std::tanh(1.5f * filter.process(raw).low);
        const float rise = std::min(1.0f, t / 0.004f);
        const float release = t > length ? std::max(0.0f, 1.0f - (t - length) / 0.08f) : 1.0f;
        const float value = 0.13f * note.velocity * tone * rise * release;
        buses.add_pumped(first + i, value, value, 0.0f);
    }
}

// Plucked note of the arpeggio: six partials, the high ones fading first. The decays run as
// per-sample factors: the arpeggio has hundreds of notes.
void add_pluck(Buses& buses, const ScoreNote& note, float pan) {
    constexpr int PARTIALS = 6;
    constexpr float SECONDS = 0.9f;
    const float f = frequency(note.midi);
    const std::size_t count = frame_at(SECONDS);
    const std::size_t first = frame_at(note.beat * BEAT);
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    const float gain_left = std::cos(angle) * 1.41421f, gain_right = std::sin(angle) * 1.41421f;
    std::array<float, PARTIALS> level{}, decay{};
    for (int h = 0; h < PARTIALS; ++h) {
        const auto harmonic = static_cast<float>(h + 1);
        level[static_cast<std::size_t>(h)] = 1.0f / harmonic;
        decay[static_cast<std::size_t>(h)] = std::exp(-(3.0f + 9.0f * harmonic) / AudioClip::RATE);
    }
    float body = 0.065f * note.velocity;
    const float body_decay = std::exp(-1.0f / (0.22f * AudioClip::RATE));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / AudioClip::RATE;
        float tone = 0.0f;
        for (std::size_t h = 0; h < PARTIALS; ++h) {
            tone += sine(f * static_cast<float>(h + 1) * t) * level[h];
            level[h] *= decay[h];
        }
        const float edges = std::min({1.0f, t / 0.002f, (SECONDS - t) / 0.1f});
        const float value = body * tone * edges;
        body *= body_decay;
        buses.add(first + i, value * gain_left, value * gain_right, 0.45f, 0.2f);
    }
}

// The lead: two detuned saws an octave over a soft square, a filter that opens with each note
// and a vibrato that sets in as a long note is held.
void add_lead(Buses& buses, const ScoreNote& note) {
    constexpr float RELEASE = 0.18f;
    const float f = frequency(note.midi);
    const float length = note.length * BEAT * 0.95f;
    const std::size_t count = frame_at(length + RELEASE);
    const std::size_t first = frame_at(note.beat * BEAT);
    StateVariableFilter filter;
    float a = 0.0f, b = 0.37f, sub = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / AudioClip::RATE;
        const float depth = 0.004f * std::clamp((t - 0.25f) / 0.3f, 0.0f, 1.0f);
        const float wobble = 1.0f + depth * sine(5.5f * t);
        const float increment = f * wobble / AudioClip::RATE;
        if (i % 16 == 0) {
            filter.tune(1400.0f + 4200.0f * std::exp(-t / 0.25f), 1.3f);
        }
        const float raw = saw(a, increment) + saw(b, increment * 1.006f) +
                          0.5f * (sine(sub) > 0.0f ? 0.6f : -0.6f);
        advance(a, increment);
        advance(b, increment * 1.006f);
        advance(sub, increment * 0.5f);
        const float rise = std::min(1.0f, t / 0.012f);
        const float release = t > length ? std::max(0.0f, 1.0f - (t - length) / RELEASE) : 1.0f;
        const float value = 0.055f * note.velocity * filter.process(raw).low * rise * release;
        buses.add(first + i, value, value, 0.35f, 0.35f);
    }
}

// A bell: frequency modulation at a ratio of 3.5 whose brightness dies away faster than its tone.
void add_bell(Buses& buses, const ScoreNote& note, float pan) {
    const float f = frequency(note.midi);
    const std::size_t count = frame_at(std::max(2.5f, note.length * BEAT));
    const std::size_t first = frame_at(note.beat * BEAT);
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    const float gain_left = std::cos(angle) * 1.41421f, gain_right = std::sin(angle) * 1.41421f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / AudioClip::RATE;
        const float index = 0.3f + 2.2f * std::exp(-t / 0.25f);
        const float tone = sine(f * t + index * sine(3.5f * f * t) / TWO_PI);
        const float end = std::min(1.0f, (static_cast<float>(count - i) / AudioClip::RATE) / 0.2f);
        const float envelope = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.9f) * end;
        const float value = 0.06f * note.velocity * tone * envelope;
        buses.add(first + i, value * gain_left, value * gain_right, 0.5f, 0.5f);
    }
}

// Drum placement: pan −1 … 1 and how much of it goes into the room.
struct DrumMix {
    float level;
    float pan;
    float room;
};

DrumMix drum_mix(Drum drum) {
    switch (drum) {
        case Drum::KICK:
            return {0.3f, 0.0f, 0.0f};
        case Drum::SNARE:
            return {0.22f, 0.05f, 0.3f};
        case Drum::CLOSED_HAT:
            return {0.075f, 0.3f, 0.05f};
        case Drum::OPEN_HAT:
            return {0.06f, 0.3f, 0.1f};
        case Drum::RIDE:
            return {0.05f, -0.4f, 0.15f};
        case Drum::CRASH:
            return {0.1f, -0.15f, 0.25f};
        case Drum::SHAKER:
            return {0.05f, -0.45f, 0.05f};
    }
    return {0.0f, 0.0f, 0.0f};
}

void add_drums(Buses& buses, const MusicScore& score, std::mt19937& engine) {
    const DrumKit kit(engine());
    // A few milliseconds of looseness, as a drummer plays.
    std::uniform_real_distribution<float> nudge(-0.002f, 0.002f);
    std::uniform_real_distribution<float> touch(0.92f, 1.0f);
    for (const DrumHit& hit : score.drums()) {
        const DrumMix mix = drum_mix(hit.drum);
        const float at = hit.beat * BEAT + (hit.drum == Drum::KICK ? 0.0f : nudge(engine));
        const float level = mix.level * hit.velocity * touch(engine);
        const float angle = (mix.pan + 1.0f) * 0.25f * 3.14159265f;
        const float left = std::cos(angle) * 1.41421f * level;
        const float right = std::sin(angle) * 1.41421f * level;
        const std::vector<float>& sample = kit.sample(hit.drum);
        const std::size_t first = frame_at(at);
        for (std::size_t i = 0; i < sample.size(); ++i) {
            buses.add(first + i, sample[i] * left, sample[i] * right, 0.0f, mix.room);
        }
    }
}

// A noise sweep rising over its length into the next section.
void add_riser(Buses& buses, const Sweep& riser, std::mt19937& engine) {
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    StateVariableFilter left, right;
    const float length = riser.length * BEAT;
    const std::size_t count = frame_at(length);
    const std::size_t first = frame_at(riser.beat * BEAT);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(count);
        if (i % 32 == 0) {
            const float cutoff = 300.0f * std::pow(30.0f, x);
            left.tune(cutoff, 2.0f);
            right.tune(cutoff * 1.1f, 2.0f);
        }
        const float level = 0.05f * riser.velocity * x * x * std::min(1.0f, (1.0f - x) * 40.0f);
        buses.add(first + i, left.process(noise(engine)).band * level,
                  right.process(noise(engine)).band * level, 0.0f, 0.4f);
    }
}

// Adds the pumped bus to the mix, ducked by up to 6 dB under each kick and recovering over a
// quarter of a second.
void add_pumped(AudioClip& mix, const AudioClip& pumped, const MusicScore& score) {
    constexpr float DEPTH = 0.5f;
    constexpr float RECOVERY = 0.25f;  // seconds
    std::vector<float> gain(pumped.frames(), 1.0f);
    const std::size_t length = frame_at(RECOVERY);
    for (const DrumHit& hit : score.drums()) {
        if (hit.drum != Drum::KICK) {
            continue;
        }
        const std::size_t first = frame_at(hit.beat * BEAT);
        for (std::size_t i = 0; i < length && first + i < gain.size(); ++i) {
            const float rest = 1.0f - static_cast<float>(i) / static_cast<float>(length);
            gain[first + i] = std::min(gain[first + i], 1.0f - DEPTH * hit.velocity * rest * rest);
        }
    }
    for (std::size_t i = 0; i < pumped.frames(); ++i) {
        mix.add(i, pumped.left()[i] * gain[i], pumped.right()[i] * gain[i]);
    }
}

// Ping-pong echoes of the echo bus into the mix, dotted eighths apart.
void add_echoes(AudioClip& mix, const AudioClip& send) {
    const std::size_t delay = frame_at(BEAT * 0.75f);
    float gain = 1.0f;
    for (int echo = 1; echo <= 6; ++echo) {
        gain *= 0.45f;
        const bool to_right = echo % 2 == 1;
        const std::size_t offset = delay * static_cast<std::size_t>(echo);
        for (std::size_t i = 0; i < send.frames(); ++i) {
            const float mono = 0.5f * (send.left()[i] + send.right()[i]) * gain;
            mix.add(i + offset, to_right ? 0.0f : mono, to_right ? mono : 0.0f);
        }
    }
}

void add_room(AudioClip& mix, const AudioClip& send) {
    Reverb room(0.86f, 0.3f);
    for (std::size_t i = 0; i < send.frames(); ++i) {
        float left = 0.0f, right = 0.0f;
        room.process(send.left()[i], send.right()[i], left, right);
        mix.add(i, left, right);
    }
}

}  // namespace

MusicTrack::MusicTrack(std::uint32_t seed) : seed_(seed) {}

AudioClip MusicTrack::render() const {
    std::mt19937 engine(seed_);
    const MusicScore score;
    Buses buses;
    for (const HeldChord& chord : score.pad_chords()) {
        add_pad(buses, chord, engine);
    }
    for (const ScoreNote& note : score.bass_line()) {
        add_bass(buses, note);
    }
    bool right = false;
    for (const ScoreNote& note : score.arpeggio()) {
        add_pluck(buses, note, (right = !right) ? 0.4f : -0.4f);
    }
    for (const ScoreNote& note : score.lead()) {
        add_lead(buses, note);
    }
    for (const ScoreNote& note : score.bells()) {
        add_bell(buses, note, (right = !right) ? 0.5f : -0.5f);
    }
    add_drums(buses, score, engine);
    for (const Sweep& riser : score.risers()) {
        add_riser(buses, riser, engine);
    }
    AudioClip mix = std::move(buses.dry);
    add_pumped(mix, buses.pumped, score);
    add_echoes(mix, buses.echo);
    add_room(mix, buses.room);
    mix.wrap_tail(LENGTH);
    mix.remove_dc();
    // A gentle soft clip on the drum peaks; memoryless, so the loop stays seamless.
    mix.normalise(1.0f);
    mix.saturate(1.4f);
    mix.set_rms_level(MUSIC_LEVEL);
    return mix;
}

}  // namespace quarlen
