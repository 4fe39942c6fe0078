/*
 * Builds a temporary folder of synthetic sounds and makes it the process's current directory, so
 * relative "sounds/..." paths resolve there while a SoundFolder lives. Effects become 440 Hz tones
 * and the music becomes silent MP3 frames, with a listed name left out when the caller calls it
 * missing. The destructor returns to the previous directory and deletes the folder. Because the
 * current directory is shared by the whole process, nested folders must be destroyed in reverse
 * order.
 */
#include "tests/sound/SoundFolder.h"

#include "tests/support/ProcessId.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace quarlen::test {

namespace {

constexpr int RATE_HZ = 44100;
constexpr double TONE_HZ = 440.0;
constexpr const char* MUSIC_FILE = "sounds/background_music.mp3";

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 44100
// (0xAC44) is written as 44 AC 00 00.
void put_u32(std::ofstream& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.put(static_cast<char>((value >> shift) & 0xFF));
    }
}

void put_u16(std::ofstream& out, std::uint16_t value) {
    out.put(static_cast<char>(value & 0xFF));
    out.put(static_cast<char>(value >> 8));
}

// 16-bit stereo PCM at the mixer's rate, so SDL_mixer loads it without conversion.
void write_wav(const std::filesystem::path& path, const FixtureSound& sound) {
    const auto frames = static_cast<std::uint32_t>(std::lround(sound.seconds * RATE_HZ));
    // Two channels of two bytes make four bytes a frame: 0.5 s gives 22050 frames and 88200 bytes.
    const std::uint32_t data_bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put_u32(out, 36 + data_bytes);
    out.write("WAVEfmt ", 8);
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 2);
    put_u32(out, RATE_HZ);
    put_u32(out, RATE_HZ * 4);
    put_u16(out, 4);
    put_u16(out, 16);
    out.write("data", 4);
    put_u32(out, data_bytes);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * TONE_HZ * frame / RATE_HZ;
        // The amplitude must stay within -1 to 1, or the rounded value no longer fits 16 bits.
        const auto sample =
            static_cast<std::int16_t>(std::lround(sound.amplitude * 32767.0 * std::sin(phase)));
        put_u16(out, static_cast<std::uint16_t>(sample));
        put_u16(out, static_cast<std::uint16_t>(sample));
    }
}

// SDL_mixer picks the music decoder by the file's extension, so the music must really be MP3:
// MPEG-1 Layer III frames at 128 kbit/s and 44100 Hz whose side information is all zero, which
// decode to silence.
void write_silent_mp3(const std::filesystem::path& path, double seconds) {
    // 144 * 128000 / 44100 is 417.96, cut to 417 because the header leaves the padding bit clear.
    constexpr int FRAME_BYTES = 417;
    constexpr int SAMPLES_PER_FRAME = 1152;
    // Length is rounded to whole frames, so 1 s becomes 38 of them; zero seconds still yields one,
    // never an empty file.
    const long frames = std::max(1L, std::lround(seconds * RATE_HZ / SAMPLES_PER_FRAME));
    std::vector<char> frame(FRAME_BYTES, 0);
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    std::ofstream out(path, std::ios::binary);
    for (long index = 0; index < frames; ++index) {
        out.write(frame.data(), FRAME_BYTES);
    }
}

}  // namespace

const std::set<std::string>& flight_sound_files() {
    static const std::set<std::string> files{
        "sounds/explosion_space.mp3",  "sounds/whoosh.mp3",           "sounds/ship_ambiance.mp3",
        "sounds/ship_low_amb.mp3",     "sounds/eng_loop_matched.wav", "sounds/cannon.mp3",
        "sounds/explode_asteroid.mp3", "sounds/recharge.mp3",         "sounds/empty_cannon.mp3",
        "sounds/background_music.mp3"};
    return files;
}

SoundFolder::SoundFolder(const std::map<std::string, FixtureSound>& sounds,
                         const std::set<std::string>& missing)
    : previous_directory_(std::filesystem::current_path()) {
    // The count separates folders within one process, the process id those of parallel test
    // programs.
    static int folders_made = 0;
    root_ =
        std::filesystem::temp_directory_path() /
        ("quarlen_sounds_" + std::to_string(process_id()) + "_" + std::to_string(folders_made++));
    std::filesystem::create_directories(root_ / "sounds");
    for (const std::string& file : flight_sound_files()) {
        if (missing.contains(file)) {
            continue;
        }
        // Keys must match the listed paths exactly, "sounds/" included; others are ignored.
        const auto listed = sounds.find(file);
        const FixtureSound sound = listed != sounds.end() ? listed->second : FixtureSound{};
        if (file == MUSIC_FILE) {
            write_silent_mp3(root_ / file, sound.seconds);
        } else {
            // Effects named .mp3 hold WAV data too, since Mix_LoadWAV goes by content.
            write_wav(root_ / file, sound);
        }
    }
    std::filesystem::current_path(root_);
}

SoundFolder::~SoundFolder() {
    // Leaves the folder first, as some platforms refuse to delete a current directory.
    std::filesystem::current_path(previous_directory_);
    std::error_code ignored;
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    std::filesystem::remove_all(root_, ignored);
}

}  // namespace quarlen::test
