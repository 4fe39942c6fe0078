#pragma once

#include <array>
#include <vector>

namespace quarlen {

// The parts of the background music, bar by bar.
enum class MusicSection { INTRO, BUILD, THEME, BREAKDOWN, VARIATION, OUTRO };

// The drums and cymbals of the kit.
enum class Drum { KICK, SNARE, CLOSED_HAT, OPEN_HAT, RIDE, CRASH, SHAKER };

// One note of a part.
struct ScoreNote {
    // Start, in beats from the top of the track.
    float beat;
    // Length, in beats.
    float length;
    // MIDI note number (69 is A4, 440 Hz).
    int midi;
    // Loudness, 0 … 1.
    float velocity;
};

struct DrumHit {
    // Start, in beats from the top of the track.
    float beat;
    Drum drum;
    // Loudness, 0 … 1.
    float velocity;
};

// A chord the pad holds.
struct HeldChord {
    // Start and length, in beats.
    float beat;
    float length;
    // The bar it starts in, whose chord it is (MusicScore::chord_at).
    int bar;
    // Loudness, 0 … 1.
    float velocity;
};

// A noise sweep rising into a section.
struct Sweep {
    // Start and length, in beats.
    float beat;
    float length;
    // Loudness, 0 … 1.
    float velocity;
};

// A chord: its bass root and the pad's voicing, as MIDI notes.
struct MusicChord {
    int bass;
    std::array<int, 5> pad;
};

// What the background music plays: an A-minor piece at 112 beats a minute in 64 bars (about
// 137 s) — intro, build, main theme, breakdown, variation and an outro that leads back to the
// intro, so the track loops. Each part is a list of notes; MusicTrack gives them their sound.
class MusicScore {
  public:
    static constexpr float TEMPO = 112.0f;  // beats per minute
    static constexpr int BARS = 64;
    static constexpr int BEATS_PER_BAR = 4;

    static constexpr float beat_seconds() { return 60.0f / TEMPO; }
    static constexpr float bar_seconds() { return BEATS_PER_BAR * beat_seconds(); }
    static constexpr float length_seconds() { return BARS * bar_seconds(); }

    static MusicSection section_at(int bar);
    static const MusicChord& chord_at(int bar);

    // The pad: one chord per chord change, held for the bars the chord lasts.
    std::vector<HeldChord> pad_chords() const;
    std::vector<ScoreNote> bass_line() const;
    // Plucked arpeggio over the chords.
    std::vector<ScoreNote> arpeggio() const;
    // The synth lead's tune in the theme and the variation.
    std::vector<ScoreNote> lead() const;
    // Bell notes of the breakdown and the outro.
    std::vector<ScoreNote> bells() const;
    std::vector<DrumHit> drums() const;
    // Noise sweeps that rise into the theme and into the variation.
    std::vector<Sweep> risers() const;
};

}  // namespace quarlen
