// Measures the game's sounds as the mixer plays them, for tools/measure-mix.sh.
//
//   mix_report files GAME_FOLDER
//     decodes every sound through SDL_mixer (the decoder the game uses) and prints its length, DC
//     offset, sample peak (dBFS), loudest 50 ms window, that window's level in the mix at the
//     sound's own volume, the step at the loop seam and the spectrum above 4 kHz.
//   mix_report stretches SOUND_FILE SECONDS
//     prints the level and the spectral balance of every stretch of that many seconds.
//   mix_report record RAW EVENTS
//     reads a recording of the disk audio driver (S16LE stereo, 44100 Hz) and the events the script
//     noted ("start|shot BYTE_OFFSET" lines, the recording's size at that moment) and prints the
//     background level of the flight and each shot's loudest window above it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr std::size_t WINDOW = RATE / 20;  // 50 ms, in frames
constexpr std::size_t HOP = RATE / 200;    // 5 ms between window starts
constexpr double FULL_SCALE = 32768.0;

// Interleaved stereo samples, normalised to ±1.
using Samples = std::vector<double>;

double to_db(double power) {
    return 10.0 * std::log10(std::max(power, 1e-12));
}

std::size_t frames_of(const Samples& s) {
    return s.size() / 2;
}

// Mean power of both sides over frames [first, first + count).
double power(const Samples& s, std::size_t first, std::size_t count) {
    double sum = 0.0;
    const std::size_t last = std::min(frames_of(s), first + count);
    for (std::size_t i = first; i < last; ++i) {
        sum += s[2 * i] * s[2 * i] + s[2 * i + 1] * s[2 * i + 1];
    }
    return last > first ? sum / (2.0 * static_cast<double>(last - first)) : 0.0;
}

// Levels of 50 ms windows starting every 5 ms, in dBFS (a full-scale sine reads −3).
std::vector<double> window_levels(const Samples& s) {
    std::vector<double> levels;
    for (std::size_t first = 0; first + WINDOW <= frames_of(s); first += HOP) {
        levels.push_back(to_db(power(s, first, WINDOW)));
    }
    return levels;
}

double max_of(const std::vector<double>& v, std::size_t from, std::size_t to) {
    double best = -120.0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) {
        best = std::max(best, v[i]);
    }
    return best;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return -120.0;
    }
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// DC offset of the worse side, in percent of full scale.
double dc_percent(const Samples& s) {
    double left = 0.0, right = 0.0;
    for (std::size_t i = 0; i < frames_of(s); ++i) {
        left += s[2 * i];
        right += s[2 * i + 1];
    }
    const double n = static_cast<double>(std::max<std::size_t>(1, frames_of(s)));
    return 100.0 * std::max(std::fabs(left / n), std::fabs(right / n));
}

// The step from the last frame to the first, against the 99.9th percentile of the steps inside.
double seam_ratio(const Samples& s) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < frames_of(s); ++i) {
        for (int c = 0; c < 2; ++c) {
            steps.push_back(std::fabs(s[2 * i + c] - s[2 * (i - 1) + c]));
        }
    }
    const std::size_t last = frames_of(s) - 1;
    const double seam = std::max(std::fabs(s[0] - s[2 * last]), std::fabs(s[1] - s[2 * last + 1]));
    return seam / std::max(percentile(steps, 0.999), 1e-9);
}

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power spectrum of the mid signal, summed over Hann-windowed blocks; bin k is k × RATE / 4096 Hz.
std::vector<double> spectrum(const Samples& s) {
    constexpr std::size_t N = 4096;
    std::vector<double> bins(N / 2, 0.0);
    std::vector<std::complex<double>> block(N);
    for (std::size_t first = 0; first + N <= frames_of(s); first += N / 2) {
        for (std::size_t i = 0; i < N; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / N);
            block[i] = hann * 0.5 * (s[2 * (first + i)] + s[2 * (first + i) + 1]);
        }
        fft(block);
        for (std::size_t k = 0; k < N / 2; ++k) {
            bins[k] += std::norm(block[k]);
        }
    }
    return bins;
}

double band(const std::vector<double>& bins, double low_hz, double high_hz) {
    double sum = 0.0;
    for (std::size_t k = 0; k < bins.size(); ++k) {
        const double hz = static_cast<double>(k) * RATE / 4096.0;
        if (hz >= low_hz && hz < high_hz) {
            sum += bins[k];
        }
    }
    return sum;
}

Samples decode(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        std::fprintf(stderr, "mix_report: cannot decode %s: %s\n", path.c_str(), Mix_GetError());
        std::exit(1);
    }
    const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    Samples s(chunk->alen / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = data[i] / FULL_SCALE;
    }
    Mix_FreeChunk(chunk);
    return s;
}

struct GameSound {
    const char* file;
    // Volume the mix gives it: sound volume × channel volume (music volume for the music).
    double volume;
    const char* playing_at;
    bool loop;
};

// The volumes the game plays each sound at.
constexpr GameSound SOUNDS[] = {
    {"explosion_space.mp3", 1.0, "crash", false},
    {"whoosh.mp3", 0.5, "fly-by, dead ahead (each side)", false},
    {"ship_ambiance.mp3", 0.5, "channel 1", true},
    {"ship_low_amb.mp3", 0.4, "cruising", true},
    {"eng_loop_matched.wav", 1.0, "full throttle", true},
    {"cannon.mp3", 0.15, "sound volume", false},
    {"explode_asteroid.mp3", 0.2875, "hit at depth 875", false},
    {"recharge.mp3", 0.6, "sound volume", false},
    {"empty_cannon.mp3", 0.45, "sound volume", false},
    {"background_music.mp3", 0.2, "music volume", true},
};

// What one file contributes, measured on its decode.
struct Measured {
    // Mean power, whole file.
    double mean = 0.0;
    // Mean power between 200 Hz and 4 kHz, where the ear is keenest and the low hum is not.
    double mid = 0.0;
    // Loudest 50 ms window, dBFS.
    double peak_db = -120.0;
};

// The mix the game makes of the measured files: the bed of loops and music while cruising and
// at full throttle, and how far the one-shots stand above it.
void report_mix_plan(const std::vector<Measured>& m) {
    const auto& [crash, whoosh, ambience, hum, engine, cannon, hit, recharge, empty, music] =
        std::array<Measured, 10>{m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9]};
    (void)whoosh;
    (void)recharge;
    (void)empty;
    const double music_mix = music.mean * 0.04;
    const double cruise = ambience.mean * 0.25 + hum.mean * 0.16 + engine.mean * 0.0025 + music_mix;
    const double full = ambience.mean * 0.25 + engine.mean + music_mix;
    const double shot = cannon.peak_db + 20.0 * std::log10(0.15);
    std::printf("\nin the mix (mean levels, dBFS):\n");
    std::printf("  bed cruising %.1f, at full throttle %.1f (music included)\n", to_db(cruise),
                to_db(full));
    std::printf("  music %.1f; loops cruising %.1f, at full throttle %.1f\n", to_db(music_mix),
                to_db(cruise - music_mix), to_db(full - music_mix));
    std::printf("  200 Hz-4 kHz: music %.1f, loops cruising %.1f, at full throttle %.1f\n",
                to_db(music.mid * 0.04), to_db(ambience.mid * 0.25 + hum.mid * 0.16),
                to_db(ambience.mid * 0.25 + engine.mid));
    std::printf(
        "  shot's loudest window %.1f: %+.1f dB over the bed cruising, %+.1f at full "
        "throttle\n",
        shot, shot - to_db(cruise), shot - to_db(full));
    for (const double factor : {1.0, 0.5, 0.0}) {
        const double volume = 0.05 + factor * factor * 0.95;
        const double level = hit.peak_db + 20.0 * std::log10(volume);
        std::printf("  asteroid explosion, depth factor %.1f: %.1f, %+.1f dB over the shot\n",
                    factor, level, level - shot);
    }
    std::printf("  crash explosion %.1f, %+.1f dB over the shot\n", crash.peak_db,
                crash.peak_db - shot);
}

int report_files(const std::string& folder) {
    std::vector<Measured> measured;
    std::printf("%-22s %8s %7s %7s %9s %9s %8s %8s %8s  %s\n", "file", "seconds", "DC %", "sample",
                "peak50ms", "in mix", "rms", "seam", ">4kHz",
                "bands 4-8/8-12/12-14/14-16/16-19 kHz (dB)");
    for (const GameSound& sound : SOUNDS) {
        const Samples s = decode(folder + "/sounds/" + sound.file);
        const auto levels = window_levels(s);
        const double peak = max_of(levels, 0, levels.size());
        const double mix = peak + 20.0 * std::log10(sound.volume);
        const auto bins = spectrum(s);
        const double total = band(bins, 0.0, RATE);
        char seam[16] = "-";
        if (sound.loop) {
            std::snprintf(seam, sizeof seam, "%.2f", seam_ratio(s));
        }
        double sample_peak = 0.0;
        for (const double value : s) {
            sample_peak = std::max(sample_peak, std::fabs(value));
        }
        std::printf("%-22s %8.2f %7.3f %7.1f %9.1f %9.1f %8.1f %8s %8.1f ", sound.file,
                    static_cast<double>(frames_of(s)) / RATE, dc_percent(s),
                    20.0 * std::log10(std::max(sample_peak, 1e-6)), peak, mix,
                    to_db(power(s, 0, frames_of(s))), seam,
                    to_db(band(bins, 4000, RATE)) - to_db(total));
        for (const auto& [low, high] :
             {std::pair{4000.0, 8000.0}, std::pair{8000.0, 12000.0}, std::pair{12000.0, 14000.0},
              std::pair{14000.0, 16000.0}, std::pair{16000.0, 19000.0}}) {
            std::printf(" %6.1f", to_db(band(bins, low, high)) - to_db(total));
        }
        std::printf("   (x%.3g: %s)\n", sound.volume, sound.playing_at);
        measured.push_back({power(s, 0, frames_of(s)),
                            band(bins, 200, 4000) / band(bins, 0, RATE) * power(s, 0, frames_of(s)),
                            peak});
    }
    report_mix_plan(measured);
    return 0;
}

// Level and spectral balance of every stretch of `seconds` (a bar of the music, say).
int report_stretches(const std::string& path, double seconds) {
    const Samples s = decode(path);
    const auto length = static_cast<std::size_t>(seconds * RATE);
    std::printf("%6s %8s %8s %8s %8s %8s\n", "from s", "rms", "peak50", "<200Hz", "0.2-4k",
                ">4kHz");
    for (std::size_t first = 0; first + length <= frames_of(s); first += length) {
        const Samples part(s.begin() + static_cast<std::ptrdiff_t>(2 * first),
                           s.begin() + static_cast<std::ptrdiff_t>(2 * (first + length)));
        const auto bins = spectrum(part);
        const double total = band(bins, 0.0, RATE);
        const auto levels = window_levels(part);
        std::printf("%6.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", static_cast<double>(first) / RATE,
                    to_db(power(part, 0, length)), max_of(levels, 0, levels.size()),
                    to_db(band(bins, 0, 200)) - to_db(total),
                    to_db(band(bins, 200, 4000)) - to_db(total),
                    to_db(band(bins, 4000, RATE)) - to_db(total));
    }
    return 0;
}

Samples read_raw(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    Samples s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        s[i] = static_cast<std::int16_t>(low | (high << 8)) / FULL_SCALE;
    }
    return s;
}

struct Event {
    std::string kind;
    // Position in the recording, in 5 ms steps.
    std::size_t step;
};

std::vector<Event> read_events(const std::string& path) {
    std::ifstream file(path);
    std::vector<Event> events;
    std::string kind;
    std::size_t bytes = 0;
    while (file >> kind >> bytes) {
        events.push_back({kind, bytes / 4 / HOP});
    }
    return events;
}

constexpr std::size_t steps(double seconds) {
    return static_cast<std::size_t>(seconds * 200.0);
}

// The crash explosion: the first window of −12 dBFS or more that no shot (or its hit) explains.
// The flight is over from there on. levels.size() when the flight did not crash.
std::size_t find_crash(const std::vector<double>& levels, const std::vector<Event>& events,
                       std::size_t start) {
    for (std::size_t i = start; i < levels.size(); ++i) {
        if (levels[i] < -12.0) {
            continue;
        }
        const bool after_a_shot = std::any_of(events.begin(), events.end(), [&](const Event& e) {
            // The recording's size is read a little behind its writes: a shot's sound may come
            // a few windows before its noted place.
            return e.kind != "start" && i + steps(0.15) >= e.step && i < e.step + steps(0.4);
        });
        if (!after_a_shot) {
            // Back to the onset: where the level first rose 10 dB over the second before.
            std::size_t onset = i;
            const double before = i > steps(1.2) ? levels[i - steps(1.0)] : -120.0;
            while (onset > start && levels[onset - 1] > before + 10.0) {
                --onset;
            }
            return onset;
        }
    }
    return levels.size();
}

int report_record(const std::string& raw, const std::string& events_path) {
    const Samples s = read_raw(raw);
    const auto levels = window_levels(s);
    const auto events = read_events(events_path);
    std::size_t start = 0;
    std::vector<bool> quiet(levels.size(), true);
    for (const Event& e : events) {
        if (e.kind == "start") {
            start = e.step;
        } else {
            // A shot, or an explosion after it, sounds for up to 1.5 s.
            for (std::size_t i = e.step > steps(0.1) ? e.step - steps(0.1) : 0;
                 i < std::min(levels.size(), e.step + steps(1.5)); ++i) {
                quiet[i] = false;
            }
        }
    }
    // The flight ends (exit confirmation, silence) soon after the last shot, or at a crash.
    std::size_t end = levels.size();
    if (!events.empty() && events.back().kind != "start") {
        end = std::min(end, events.back().step + steps(2.0));
    }
    const std::size_t crash = find_crash(levels, events, start);
    end = std::min(end, crash);
    std::vector<double> background;
    for (std::size_t i = start + steps(1.0); i < end; ++i) {
        if (quiet[i]) {
            background.push_back(levels[i]);
        }
    }
    std::printf("recording: %.1f s, flight from %.1f s\n", static_cast<double>(frames_of(s)) / RATE,
                static_cast<double>(start) / 200.0);
    std::printf(
        "background (50 ms windows without shots): min %.1f, 5%% %.1f, median %.1f, "
        "95%% %.1f, max %.1f dBFS\n",
        percentile(background, 0.0), percentile(background, 0.05), percentile(background, 0.5),
        percentile(background, 0.95), percentile(background, 1.0));
    int shot = 0;
    double weakest = 1e9;
    std::vector<double> hits, misses;
    for (const Event& e : events) {
        if (e.kind != "shot") {
            continue;
        }
        // The flight's background around the click: the windows without shots within 5 s (the
        // music changes from bar to bar). The second before the click may hold a fly-by.
        std::vector<double> around;
        for (std::size_t i = e.step - std::min(e.step, steps(5.0));
             i < std::min(end, e.step + steps(5.0)); ++i) {
            if (quiet[i] && i >= start + steps(1.0)) {
                around.push_back(levels[i]);
            }
        }
        const double floor = percentile(around, 0.5);
        // The second before the click, less the windows its sound may already reach.
        const std::size_t last = std::min(levels.size(), e.step - std::min(e.step, steps(0.15)));
        const std::vector<double> before(
            levels.begin() + static_cast<std::ptrdiff_t>(last - std::min(last, steps(1.0))),
            levels.begin() + static_cast<std::ptrdiff_t>(last));
        const double just_before = percentile(before, 0.5);
        const double peak =
            max_of(levels, e.step - std::min(e.step, steps(0.1)), e.step + steps(0.3));
        const bool hit = std::any_of(events.begin(), events.end(), [&](const Event& other) {
            return other.kind == "hit" && other.step == e.step;
        });
        if (e.step >= crash) {
            // The flight crashed: on the game-over screen clicks fire no more.
            std::printf("click %2d at %6.2f s: after the crash, no shot\n", ++shot,
                        static_cast<double>(e.step) / 200.0);
            continue;
        }
        std::printf("shot %2d at %6.2f s: background %.1f, peak %.1f dBFS, %+.1f dB", ++shot,
                    static_cast<double>(e.step) / 200.0, floor, peak, peak - floor);
        if (hit) {
            // The explosion starts with the shot and outlasts it: after 0.3 s only it sounds.
            const double after = max_of(levels, e.step + steps(0.3), e.step + steps(0.6));
            std::printf(
                "; hit: the explosion peaks with the shot, then %.1f dBFS 0.3-0.6 s on "
                "(%+.1f dB over the background)",
                after, after - floor);
            hits.push_back(peak);
        } else {
            weakest = std::min(weakest, peak - floor);
            misses.push_back(peak);
        }
        if (just_before > floor + 3.0) {
            std::printf("; over the %.1f dBFS of a fly-by or pickup sounding just before: %+.1f dB",
                        just_before, peak - just_before);
        }
        std::printf("\n");
    }
    if (!misses.empty()) {
        std::printf("weakest shot that missed: %+.1f dB above its background\n", weakest);
    }
    if (!hits.empty() && !misses.empty()) {
        std::printf("hits peak %.1f dBFS (median), shots that missed %.1f: %+.1f dB\n",
                    percentile(hits, 0.5), percentile(misses, 0.5),
                    percentile(hits, 0.5) - percentile(misses, 0.5));
    }
    if (crash < levels.size()) {
        const double bed = percentile(background, 0.5);
        const double blast = max_of(levels, crash, crash + steps(1.0));
        std::printf(
            "crash at %.2f s: the explosion peaks at %.1f dBFS, %+.1f dB over the "
            "background\n",
            static_cast<double>(crash) / 200.0, blast, blast - bed);
    }
    const std::size_t loudest =
        static_cast<std::size_t>(std::max_element(levels.begin(), levels.end()) - levels.begin());
    std::printf("loudest window: %.1f dBFS at %.2f s\n", levels[loudest],
                static_cast<double>(loudest) / 200.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "files" && argc == 3) || (mode == "stretches" && argc == 4)) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(RATE, AUDIO_S16SYS, 2, 256) != 0) {
            std::fprintf(stderr, "mix_report: no audio output: %s\n", SDL_GetError());
            return 1;
        }
        Mix_Init(MIX_INIT_MP3);
        const int status =
            mode == "files" ? report_files(argv[2]) : report_stretches(argv[2], std::atof(argv[3]));
        Mix_CloseAudio();
        SDL_Quit();
        return status;
    }
    if (mode == "record" && argc == 4) {
        return report_record(argv[2], argv[3]);
    }
    std::fprintf(stderr,
                 "usage: mix_report files GAME_FOLDER | stretches SOUND_FILE SECONDS | "
                 "record RAW EVENTS\n");
    return 2;
}
