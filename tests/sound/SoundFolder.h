#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace quarlen::test {

// A tone written in place of a game sound file.
struct FixtureSound {
    // Length, seconds.
    double seconds = 3.0;
    // Peak level of the 440 Hz sine, 0 (silence) … 1.
    double amplitude = 0.5;
};

// A temporary game folder whose "sounds/" holds every file a flight loads, made the working
// directory while the folder lives. The effects are WAV tones of known length (SDL_mixer
// identifies an effect by its content, not its name); the music is silent MP3. Unlisted files get
// the default FixtureSound.
class SoundFolder {
  public:
    explicit SoundFolder(const std::map<std::string, FixtureSound>& sounds = {},
                         const std::set<std::string>& missing = {});
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

  private:
    std::filesystem::path previous_directory_;
    std::filesystem::path root_;
};

// The ten files a flight loads, relative to the game folder.
const std::set<std::string>& flight_sound_files();

}  // namespace quarlen::test
