// The floor under the game's launch: a program that starts what the game starts (video, audio
// through SDL_mixer in the game's format, the game-controller layer, SDL_ttf), opens the same
// borderless window the size of the display and shows one black frame, then quits. Timed beside
// the game by tools/measure-binary.sh (-f), it tells how much of the game's time to its first
// frame is the platform's and how much the game's own.
// A plain main on every platform, as SDL2main would otherwise take it over on Windows.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace {

// The game's mixer format.
constexpr int OUTPUT_RATE_HZ = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int OUTPUT_BUFFER_SAMPLES = 256;
constexpr int MIXER_CHANNELS = 8;

bool failed(const char* what) {
    std::fprintf(stderr, "quarlen-start-floor: %s: %s\n", what, SDL_GetError());
    return false;
}

bool start_platform() {
    SDL_SetMainReady();
    // The game's way of showing frames under X11: shared memory, no renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        return failed("cannot start SDL");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return failed("cannot open the display");
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return failed("cannot open the audio output");
    }
    if (TTF_Init() != 0) {
        return failed("cannot start SDL_ttf");
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        return failed("cannot decode MP3 sounds");
    }
    if (Mix_OpenAudio(OUTPUT_RATE_HZ, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_BUFFER_SAMPLES) != 0) {
        return failed("cannot open the audio output");
    }
    if (Mix_AllocateChannels(MIXER_CHANNELS) != MIXER_CHANNELS) {
        return failed("cannot allocate the mixing channels");
    }
    return true;
}

// Opens the window the size of the display and shows it black once.
bool show_black_frame() {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(0, &display) != 0) {
        return failed("cannot read the display size");
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_Window* window =
        SDL_CreateWindow("Quarlen FPS", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, display.w,
                         display.h, SDL_WINDOW_BORDERLESS);
    if (window == nullptr) {
        return failed("cannot open the window");
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    bool shown = false;
    if (screen == nullptr) {
        failed("cannot get the window surface");
    } else if (SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0)) != 0) {
        failed("cannot fill the frame");
    } else if (SDL_UpdateWindowSurface(window) != 0) {
        failed("cannot show the frame");
    } else {
        shown = true;
    }
    SDL_DestroyWindow(window);
    return shown;
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    const bool shown = start_platform() && show_black_frame();
    Mix_CloseAudio();
    Mix_Quit();
    TTF_Quit();
    SDL_Quit();
    return shown ? 0 : 1;
}
