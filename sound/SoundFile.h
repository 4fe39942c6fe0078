#pragma once

#include "platform/Sdl.h"

#include <string>

namespace quarlen {

// Loads the game's sound files in two steps, so that an error says which one failed: opening the
// file (SDL's reason, and the system's where it gives one), then decoding it (SDL_mixer's). Each
// throws GameError naming the file.
ChunkPtr load_sound_file(const std::string& path);
MusicPtr load_music_file(const std::string& path);

}  // namespace quarlen
