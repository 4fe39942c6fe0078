/*
 * Writes out a 64-bar piece in six sections as plain lists of timed events: held chords, notes,
 * drum hits and sweeps, with starts and lengths in beats from the top of the piece. The constant
 * tables at the top hold the harmony and the melodies. section_at and chord_at turn a bar number
 * into its section and chord, and the pad, bass and arpeggio are worked out from those two bar by
 * bar. The lead and bells instead place fixed phrases at fixed bars, so moving a section border or
 * changing a chord means adjusting those calls and phrases by hand. The methods share no changing
 * state and can be called in any order.
 */
#include "tools/asset_gen/MusicScore.h"

#include <algorithm>
#include <cstddef>

namespace quarlen {

namespace {

// The first number is the bass note, the other five the pad voicing, all as MIDI note numbers. The
// voicings run from low to high, which gives the arpeggio's index patterns their rising and
// falling shape.
constexpr MusicChord AM{45, {57, 60, 64, 67, 71}};  // Am9
constexpr MusicChord F{41, {53, 57, 60, 64, 67}};   // Fmaj9
constexpr MusicChord C{48, {55, 60, 64, 67, 74}};   // Cadd9
constexpr MusicChord G{43, {55, 59, 62, 64, 69}};   // G6/9
constexpr MusicChord E{40, {56, 59, 62, 64, 68}};   // E7

// One chord a bar: the intro and outro change every two bars, the build and the themes every
// bar; the breakdown turns to E, which pulls back into A minor.
constexpr std::array<const MusicChord*, MusicScore::BARS> CHORDS{
    &AM, &AM, &F,  &F,  &C,  &C, &G, &G,                                    // intro
    &AM, &F,  &C,  &G,  &AM, &F, &C, &G,                                    // build
    &AM, &F,  &C,  &G,  &AM, &F, &C, &G, &AM, &F, &C, &G, &AM, &F, &C, &G,  // theme
    &F,  &G,  &AM, &AM, &F,  &G, &E, &E,                                    // breakdown
    &AM, &F,  &C,  &G,  &AM, &F, &C, &G, &AM, &F, &C, &G, &AM, &F, &C, &G,  // variation
    &AM, &AM, &F,  &F,  &C,  &C, &G, &G,                                    // outro
};

// Kept as a float so that bar arithmetic yields beat positions without casts. The sixteen-step
// grids and the sixteen-beat phrases below assume four beats to the bar.
constexpr float BAR = MusicScore::BEATS_PER_BAR;

// Four-bar phrases of the lead over Am F C G: beat within the phrase, length, note.
struct PhraseNote {
    float beat;
    float length;
    int midi;
};
using Phrase = std::vector<PhraseNote>;

// Notes follow one another without gaps or overlaps and fill the phrase exactly: the last one here
// starts at beat 15 and lasts 1, ending at 16. These vectors are built during static
// initialisation, so lead() and bells() must not be called from another source file's static
// initialisers.
const Phrase CALL{{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72},  {3, 0.5f, 71}, {3.5f, 0.5f, 72},
                  {4, 1.5f, 69}, {5.5f, 0.5f, 67}, {6, 1, 69},  {7, 1, 72},    {8, 2, 76},
                  {10, 1, 74},   {11, 1, 72},      {12, 3, 74}, {15, 1, 71}};
const Phrase ANSWER{{0, 1.5f, 76},    {1.5f, 0.5f, 74}, {2, 1, 72},  {3, 1, 76},  {4, 1.5f, 81},
                    {5.5f, 0.5f, 79}, {6, 1, 77},       {7, 1, 76},  {8, 1, 76},  {9, 1, 74},
                    {10, 1, 72},      {11, 1, 74},      {12, 1, 74}, {13, 1, 71}, {14, 2, 67}};
// The answer, climbing at its end into the next section's A.
const Phrase RESOLVE{{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72},  {3, 1, 76},
                     {4, 1.5f, 81}, {5.5f, 0.5f, 79}, {6, 1, 77},  {7, 1, 76},
                     {8, 1, 76},    {9, 1, 74},       {10, 1, 72}, {11, 1, 74},
                     {12, 1, 71},   {13, 1, 72},      {14, 1, 74}, {15, 1, 76}};
// The variation's call: quicker, higher, with a syncopated hook.
const Phrase HOOK{{0, 0.5f, 81},     {0.5f, 0.5f, 79}, {1, 0.5f, 76},    {1.5f, 1.5f, 76},
                  {3, 0.5f, 74},     {3.5f, 0.5f, 76}, {4, 0.5f, 77},    {4.5f, 0.5f, 76},
                  {5, 0.5f, 72},     {5.5f, 1.5f, 72}, {7, 1, 69},       {8, 0.5f, 79},
                  {8.5f, 0.5f, 76},  {9, 0.5f, 72},    {9.5f, 1.5f, 76}, {11, 0.5f, 74},
                  {11.5f, 0.5f, 72}, {12, 2, 74},      {14, 1, 79},      {15, 1, 71}};
// Over the breakdown's F G Am Am F G E E.
const Phrase BREAKDOWN_BELLS{{0, 2, 72},  {2, 2, 69},  {4, 2, 71},  {6, 2, 74},  {8, 4, 76},
                             {12, 2, 72}, {14, 2, 71}, {16, 2, 72}, {18, 2, 77}, {20, 2, 76},
                             {22, 2, 74}, {24, 4, 71}, {28, 4, 68}};
// The call's opening, slow and high, as the outro thins out.
const Phrase OUTRO_BELLS{{0, 3, 76}, {3, 1, 74}, {4, 4, 72}, {8, 3, 76}, {11, 1, 79}, {12, 4, 74}};

// Appends a phrase to the list, moved to its first bar and shifted by transpose semitones. Beat 4
// of a phrase placed at bar 20 lands on beat 20 × 4 + 4 = 84.
void add_phrase(std::vector<ScoreNote>& notes, const Phrase& phrase, int first_bar, int transpose,
                float velocity) {
    for (const PhraseNote& note : phrase) {
        // Phrase starts and long notes are leaned on a little.
        const float accent = (static_cast<int>(note.beat) % 4 == 0 ? 1.0f : 0.85f) *
                             (note.length >= 2.0f ? 1.05f : 1.0f);
        // The accent truncates the beat, so anything within the first beat of a bar counts as
        // strong, including an offbeat such as 4.5. A two-beat note on beat 8 at velocity 0.85
        // comes out at 0.85 × 1.0 × 1.05 = 0.8925. The loudest case at present is 0.95 × 1.05 =
        // 0.9975, so the cap matters only if a louder velocity is passed in.
        notes.push_back({static_cast<float>(first_bar) * BAR + note.beat, note.length,
                         note.midi + transpose, std::min(1.0f, velocity * accent)});
    }
}

// How loud the pad sits in each section: it carries the intro and breakdown, and steps back
// under the theme.
float pad_level(MusicSection section) {
    switch (section) {
        case MusicSection::INTRO:
        case MusicSection::BREAKDOWN:
        case MusicSection::OUTRO:
            return 1.0f;
        case MusicSection::BUILD:
            return 0.85f;
        case MusicSection::THEME:
        case MusicSection::VARIATION:
            return 0.65f;
    }
    // Reached only by a value that is none of the enumerators above.
    return 1.0f;
}

// Converts a bar and a sixteenth-note step within it to beats from the start of the piece: bar 2,
// step 6 gives 8 + 1.5 = 9.5.
float beat_of(int bar, float step16) {
    return static_cast<float>(bar) * BAR + step16 / 4.0f;
}

// Adds one bar on a sixteenth-note grid, where steps 0, 4, 8 and 12 are the beats. The kick falls
// on each beat, the snare on two and four. The variation layers a ride on the beats and, in odd
// bars, an extra kick just before the next bar.
void add_full_groove(std::vector<DrumHit>& hits, int bar, bool variation) {
    for (int step = 0; step < 16; ++step) {
        const float at = beat_of(bar, static_cast<float>(step));
        if (step % 4 == 0) {
            hits.push_back({at, Drum::KICK, 1.0f});
        }
        if (variation && step == 14 && bar % 2 == 1) {
            hits.push_back({at, Drum::KICK, 0.7f});
        }
        if (step == 4 || step == 12) {
            hits.push_back({at, Drum::SNARE, 0.9f});
        }
        // The open hat takes the offbeat eighths (steps 2, 6, 10 and 14) and the closed hat the
        // other steps, so the two never sound together.
        if (step % 4 == 2) {
            hits.push_back({at, Drum::OPEN_HAT, variation ? 0.55f : 0.4f});
        } else {
            hits.push_back({at, Drum::CLOSED_HAT, step % 2 == 0 ? 0.6f : 0.38f});
        }
        if (variation && step % 4 == 0) {
            hits.push_back({at, Drum::RIDE, 0.45f});
        }
        hits.push_back({at, Drum::SHAKER, step % 2 == 1 ? 0.35f : 0.22f});
    }
}

// A snare roll over the bar's last `beats` beats, growing louder.
void add_roll(std::vector<DrumHit>& hits, int bar, int beats) {
    // Four beats start the roll at step 0, one beat at step 12. beats must lie between 1 and 4:
    // more would give a negative first step, and 0 adds nothing.
    const int first = 16 - 4 * beats;
    for (int step = first; step < 16; ++step) {
        // Runs up to exactly 1 on the last step, so a roll of any length ends at 0.9. A one-beat
        // roll plays 0.45, 0.6, 0.75, 0.9.
        const float rise = static_cast<float>(step - first + 1) / static_cast<float>(16 - first);
        hits.push_back({beat_of(bar, static_cast<float>(step)), Drum::SNARE, 0.3f + 0.6f * rise});
    }
}

}  // namespace

// The borders must agree with the chord table and with the bar numbers written into lead, bells,
// drums and risers. There is no range check: a negative bar counts as intro, and a bar past the
// end as outro.
MusicSection MusicScore::section_at(int bar) {
    if (bar < 8) {
        return MusicSection::INTRO;
    }
    if (bar < 16) {
        return MusicSection::BUILD;
    }
    if (bar < 32) {
        return MusicSection::THEME;
    }
    if (bar < 40) {
        return MusicSection::BREAKDOWN;
    }
    if (bar < 56) {
        return MusicSection::VARIATION;
    }
    return MusicSection::OUTRO;
}

const MusicChord& MusicScore::chord_at(int bar) {
    // Bars outside the piece get the first or last chord. The table needs an entry for each bar,
    // since a short initialiser would leave null pointers to be dereferenced here. Equal chords
    // come back as the same object, which pad_chords relies on.
    return *CHORDS[static_cast<std::size_t>(std::clamp(bar, 0, BARS - 1))];
}

// Merges neighbouring bars with the same chord into one held chord, so the pad is not struck again
// at each bar line. Bars 0 and 1 become a single A minor chord that starts at beat 0 and lasts 8
// beats.
std::vector<HeldChord> MusicScore::pad_chords() const {
    std::vector<HeldChord> chords;
    int bar = 0;
    while (bar < BARS) {
        int end = bar + 1;
        // Chords are compared by address, so a second constant with the same notes would count as
        // a change. The section test keeps a held chord from carrying one section's level into the
        // next; in the present table the chord changes at each border anyway.
        while (end < BARS && &chord_at(end) == &chord_at(bar) &&
               section_at(end) == section_at(bar)) {
            ++end;
        }
        chords.push_back({static_cast<float>(bar) * BAR, static_cast<float>(end - bar) * BAR, bar,
                          pad_level(section_at(bar))});
        bar = end;
    }
    return chords;
}

// Adds notes bar by bar and in time order. Unlike the pad, the bass strikes its root again in each
// bar, even where the chord lasts for two.
std::vector<ScoreNote> MusicScore::bass_line() const {
    std::vector<ScoreNote> notes;
    for (int bar = 0; bar < BARS; ++bar) {
        const int root = chord_at(bar).bass;
        const float top = static_cast<float>(bar) * BAR;
        switch (section_at(bar)) {
            case MusicSection::INTRO:
                // The first four bars have no bass; from bar 4 on, one note fills the bar.
                if (bar >= 4) {
                    notes.push_back({top, BAR, root, 0.5f});
                }
                break;
            case MusicSection::BUILD:
                // Eighths on the root, swelling toward the theme.
                for (int step = 0; step < 8; ++step) {
                    // Rises once per bar, not per note: bar 8 plays at 0.5 and bar 15 at 0.9. The
                    // 8 and 7 are the section's first bar and its length less one.
                    const float swell = 0.5f + 0.4f * static_cast<float>(bar - 8) / 7.0f;
                    notes.push_back({top + 0.5f * static_cast<float>(step), 0.4f, root, swell});
                }
                break;
            case MusicSection::THEME:
            case MusicSection::OUTRO:
                // The outro shares the theme's drive for bars 56 to 59, then drops to one held
                // note per bar. The break leaves the switch, so the eighths below are skipped.
                if (section_at(bar) == MusicSection::OUTRO && bar >= 60) {
                    notes.push_back({top, BAR, root, 0.45f});
                    break;
                }
                // Driving eighths with the octave on the offbeats of beats two and four.
                for (int step = 0; step < 8; ++step) {
                    // Steps are half a beat, so 3 and 7 lie at beats 1.5 and 3.5 counted from
                    // zero.
                    const bool octave = step == 3 || step == 7;
                    notes.push_back({top + 0.5f * static_cast<float>(step), 0.42f,
                                     root + (octave ? 12 : 0), step % 2 == 0 ? 0.95f : 0.75f});
                }
                break;
            case MusicSection::BREAKDOWN:
                notes.push_back({top, BAR, root, 0.55f});
                break;
            case MusicSection::VARIATION:
                // A syncopated figure: root, fifth, octave.
                for (const auto& [beat, interval] :
                     {std::pair{0.0f, 0}, std::pair{0.75f, 0}, std::pair{1.5f, 7},
                      std::pair{2.0f, 0}, std::pair{2.75f, 12}, std::pair{3.5f, 7}}) {
                    // Intervals are semitones above the root: over G (43) the figure plays 43, 43,
                    // 50, 43, 55, 50. The last note starts at 3.5 and ends on the bar line, so it
                    // does not overlap the next bar's root.
                    notes.push_back(
                        {top + beat, 0.5f, root + interval, beat == 0.0f ? 1.0f : 0.8f});
                }
                break;
        }
    }
    return notes;
}

std::vector<ScoreNote> MusicScore::arpeggio() const {
    // Both patterns index the five pad notes, so their entries must stay within 0 to 4. Their
    // lengths must match the 8 or 16 steps chosen below.
    constexpr std::array<int, 8> UP_DOWN{0, 1, 2, 3, 4, 3, 2, 1};
    constexpr std::array<int, 16> LEAPS{0, 2, 4, 2, 1, 3, 4, 3, 0, 2, 4, 2, 1, 4, 3, 2};
    std::vector<ScoreNote> notes;
    for (int bar = 0; bar < BARS; ++bar) {
        const MusicSection section = section_at(bar);
        const auto& pad = chord_at(bar).pad;
        const bool sixteenths =
            section == MusicSection::THEME || section == MusicSection::VARIATION;
        const int steps = sixteenths ? 16 : 8;
        // The intro's arpeggio fades in over its first four bars.
        float level = sixteenths ? 0.55f : 0.8f;
        if (section == MusicSection::INTRO) {
            // Factors of 0.25, 0.5, 0.75 and 1 for bars 0 to 3 give levels of 0.2, 0.4, 0.6 and
            // 0.8; the cap holds the level there afterwards.
            level *= std::min(1.0f, 0.25f + 0.25f * static_cast<float>(bar));
        }
        for (int step = 0; step < steps; ++step) {
            const int index = sixteenths ? LEAPS[static_cast<std::size_t>(step)]
                                         : UP_DOWN[static_cast<std::size_t>(step)];
            // The variation jumps up another octave halfway through each bar: over A minor, step 8
            // plays 57 + 24 = 81, where step 0 played 69.
            const int octave = section == MusicSection::VARIATION && step >= 8 ? 24 : 12;
            // steps / 4 is the number of steps in a beat, 4 or 2, so the accent falls on the beat
            // in both patterns.
            const float accent = step % (steps / 4) == 0 ? 1.0f : 0.7f;
            notes.push_back({static_cast<float>(bar) * BAR +
                                 BAR * static_cast<float>(step) / static_cast<float>(steps),
                             0.25f, pad[static_cast<std::size_t>(index)] + octave, level * accent});
        }
    }
    return notes;
}

// Four phrases of four bars fill the theme (bars 16 to 31) and four more the variation (40 to 55).
// Velocities rise toward the end of each section, and the lead rests elsewhere.
std::vector<ScoreNote> MusicScore::lead() const {
    std::vector<ScoreNote> notes;
    add_phrase(notes, CALL, 16, 0, 0.85f);
    add_phrase(notes, ANSWER, 20, 0, 0.85f);
    add_phrase(notes, CALL, 24, 0, 0.9f);
    add_phrase(notes, RESOLVE, 28, 0, 0.9f);
    add_phrase(notes, HOOK, 40, 0, 0.9f);
    add_phrase(notes, ANSWER, 44, 0, 0.9f);
    add_phrase(notes, HOOK, 48, 0, 0.95f);
    add_phrase(notes, RESOLVE, 52, 0, 0.95f);
    return notes;
}

std::vector<ScoreNote> MusicScore::bells() const {
    std::vector<ScoreNote> notes;
    add_phrase(notes, BREAKDOWN_BELLS, 32, 12, 0.8f);
    // Starts two bars into the outro and ends with bar 61, leaving the last two bars without
    // bells. Both phrases sound an octave above their written notes.
    add_phrase(notes, OUTRO_BELLS, 58, 12, 0.55f);
    return notes;
}

// Hits are grouped by bar, but not sorted by time within it: crashes and rolls are appended after
// the steps they sound with.
std::vector<DrumHit> MusicScore::drums() const {
    std::vector<DrumHit> hits;
    for (int bar = 0; bar < BARS; ++bar) {
        const MusicSection section = section_at(bar);
        const float top = static_cast<float>(bar) * BAR;
        switch (section) {
            case MusicSection::INTRO:
                // Hats and shaker creep in under the second half.
                for (int step = 0; bar >= 4 && step < 16; ++step) {
                    const float at = beat_of(bar, static_cast<float>(step));
                    if (step % 2 == 0) {
                        hits.push_back({at, Drum::CLOSED_HAT, step % 4 == 2 ? 0.35f : 0.22f});
                    }
                    hits.push_back({at, Drum::SHAKER, 0.15f + 0.04f * static_cast<float>(bar - 4)});
                }
                break;
            case MusicSection::BUILD:
                for (int step = 0; step < 16; ++step) {
                    const float at = beat_of(bar, static_cast<float>(step));
                    // The kick plays on beats one and three in bars 8 to 11, then on each beat
                    // from bar 12, when the snare also joins.
                    const bool four_on_floor = bar >= 12;
                    if (step % 8 == 0 || (four_on_floor && step % 4 == 0)) {
                        hits.push_back({at, Drum::KICK, 0.9f});
                    }
                    // Bar 15 leaves out the backbeat because the full-bar roll added below already
                    // puts a snare on each step.
                    if (four_on_floor && (step == 4 || step == 12) && bar != 15) {
                        hits.push_back({at, Drum::SNARE, 0.75f});
                    }
                    if (step % 2 == 0) {
                        hits.push_back({at, Drum::CLOSED_HAT, step % 4 == 2 ? 0.5f : 0.35f});
                    }
                    hits.push_back({at, Drum::SHAKER, 0.25f});
                }
                if (bar == 15) {
                    add_roll(hits, bar, 4);
                }
                break;
            case MusicSection::THEME:
            case MusicSection::VARIATION:
                add_full_groove(hits, bar, section == MusicSection::VARIATION);
                if (bar % 8 == 0) {
                    hits.push_back({top, Drum::CRASH, 0.9f});
                }
                if (bar % 8 == 7) {
                    add_roll(hits, bar, 1);
                }
                break;
            case MusicSection::BREAKDOWN:
                // The breakdown has no drums until its last two bars. Bar 38 rolls over its second
                // half and bar 39 throughout, each starting soft again and ending at 0.9.
                if (bar >= 38) {
                    add_roll(hits, bar, bar == 38 ? 2 : 4);
                }
                break;
            case MusicSection::OUTRO:
                if (bar == 56) {
                    hits.push_back({top, Drum::CRASH, 0.8f});
                }
                // Half-time kick and hats that thin out toward the loop's return to the intro.
                for (int step = 0; bar < 62 && step < 16; step += 2) {
                    const float at = beat_of(bar, static_cast<float>(step));
                    // Falls from 1 in bar 56 to 0.25 in bar 61. The loop's stop at bar 62 also
                    // keeps the level positive, as bar 63 would give −0.05.
                    const float fade = 1.0f - 0.15f * static_cast<float>(bar - 56);
                    if (step % 8 == 0 && bar < 60) {
                        hits.push_back({at, Drum::KICK, 0.85f});
                    }
                    hits.push_back({at, Drum::CLOSED_HAT, (step % 4 == 2 ? 0.45f : 0.3f) * fade});
                }
                break;
        }
    }
    return hits;
}

std::vector<Sweep> MusicScore::risers() const {
    // Each sweep covers the two bars before a section and ends on its first beat: beats 56 to 64
    // lead into the theme at bar 16, and 152 to 160 into the variation at bar 40.
    return {{14 * BAR, 2 * BAR, 0.8f}, {38 * BAR, 2 * BAR, 0.8f}};
}

}  // namespace quarlen
