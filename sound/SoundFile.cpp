#include "sound/SoundFile.h"

#include "platform/GameError.h"

#include <cerrno>
#include <cstring>

namespace quarlen {

namespace {

// The file opened for reading. SDL_mixer's own loaders open it themselves and then overwrite
// SDL's "Couldn't open" with "... with NULL src", which hides why.
SDL_RWops* open_file(const std::string& path, const std::string& kind) {
    errno = 0;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file != nullptr) {
        return file;
    }
    // SDL opens with the C library on most systems and keeps errno's reason out of its message;
    // on Windows its message carries the system's reason already and errno stays 0.
    const int reason = errno;
    std::string message = sdl_failure("cannot open " + kind, path).what();
    if (reason != 0) {
        message += std::string(" (") + std::strerror(reason) + ")";
    }
    throw GameError(message);
}

}  // namespace

ChunkPtr load_sound_file(const std::string& path) {
    // SDL_mixer closes the file whether the decode succeeds or not.
    ChunkPtr sound(Mix_LoadWAV_RW(open_file(path, "sound"), 1));
    if (!sound) {
        throw sdl_failure("cannot decode sound", path);
    }
    return sound;
}

MusicPtr load_music_file(const std::string& path) {
    // The music keeps the file to stream from, and closes it when freed or on failure.
    MusicPtr music(Mix_LoadMUS_RW(open_file(path, "music"), 1));
    if (!music) {
        throw sdl_failure("cannot decode music", path);
    }
    return music;
}

}  // namespace quarlen
