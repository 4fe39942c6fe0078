#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace quarlen {

// RAII owners for SDL handles: a dropped owner frees its handle with the matching SDL call.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const noexcept { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const noexcept { Mix_FreeMusic(music); }
};
struct FontDeleter {
    void operator()(TTF_Font* font) const noexcept { TTF_CloseFont(font); }
};
struct JoystickDeleter {
    void operator()(SDL_Joystick* joystick) const noexcept { SDL_JoystickClose(joystick); }
};
struct GameControllerDeleter {
    void operator()(SDL_GameController* controller) const noexcept {
        SDL_GameControllerClose(controller);
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickDeleter>;
using GameControllerPtr = std::unique_ptr<SDL_GameController, GameControllerDeleter>;

// An opaque colour, or one with the given alpha (255 opaque).
constexpr SDL_Color rgb(Uint8 r, Uint8 g, Uint8 b) {
    return SDL_Color{r, g, b, 255};
}
constexpr SDL_Color rgba(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return SDL_Color{r, g, b, a};
}

}  // namespace quarlen
