#include "quarlen/flight_audio.h"

#include "platform/GameError.h"
#include "platform/Sdl.h"
#include "sound/ChannelMap.h"

namespace quarlen {

namespace {

constexpr int OUTPUT_RATE_HZ = 44100;
constexpr int OUTPUT_CHANNELS = 2;
// About 5.8 ms at 44100 Hz: short enough that shots sound with the frame that fires them.
constexpr int OUTPUT_BUFFER_SAMPLES = 256;

// Opens the mixer on a running audio subsystem; on failure leaves nothing of it open.
void open_mixer() {
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        GameError error = sdl_failure("cannot decode MP3 sounds", "");
        Mix_Quit();
        throw error;
    }
    if (Mix_OpenAudio(OUTPUT_RATE_HZ, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_BUFFER_SAMPLES) != 0) {
        GameError error = sdl_failure("cannot open the audio output", "");
        Mix_Quit();
        throw error;
    }
    try {
        if (Mix_AllocateChannels(MIXER_CHANNELS) != MIXER_CHANNELS) {
            throw sdl_failure("cannot allocate the mixing channels", "");
        }
        assign_channel_map();
    } catch (...) {
        Mix_CloseAudio();
        Mix_Quit();
        throw;
    }
}

}  // namespace

void open_flight_audio() {
    // Counted by SDL: the matching SDL_QuitSubSystem in close_flight_audio leaves a host's own
    // audio subsystem running.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw sdl_failure("cannot open the audio output", "");
    }
    try {
        open_mixer();
    } catch (...) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw;
    }
}

void close_flight_audio() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace quarlen
