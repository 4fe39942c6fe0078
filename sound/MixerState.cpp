/*
 * Copies the mixer's volumes and pauses into a plain value and later writes them back. Both
 * directions do nothing unless an audio device is open, because there is then no mixer to ask or
 * set.
 */
#include "sound/MixerState.h"

#include "platform/Sdl.h"

namespace quarlen {

namespace {
// SDL_mixer's volume and allocation calls take -1 as a question: they return the current value and
// change nothing.
constexpr int QUERY = -1;

bool audio_open() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

void restore_music_pause(bool paused) {
    // SDL_mixer keeps the pause of stopped music, and hands it to the next music played.
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

void restore_channel_pause(int channel, bool paused) {
    if (Mix_Playing(channel) == 0 || (Mix_Paused(channel) != 0) == paused) {
        return;
    }
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}
}  // namespace

MixerState MixerState::capture() {
    MixerState state;
    if (!audio_open()) {
        return state;
    }
    state.music_volume = Mix_VolumeMusic(QUERY);
    state.music_paused = Mix_PausedMusic() != 0;
    const int channels = Mix_AllocateChannels(QUERY);
    for (int channel = 0; channel < channels; ++channel) {
        state.channel_volumes.push_back(Mix_Volume(channel, QUERY));
        state.channels_paused.push_back(Mix_Paused(channel) != 0);
    }
    return state;
}

void MixerState::restore() const {
    if (!audio_open()) {
        return;
    }
    // Halting comes first, so music still playing is never heard at the restored volume or resumed
    // by the restored pause.
    Mix_HaltMusic();
    Mix_VolumeMusic(music_volume);
    restore_music_pause(music_paused);
    // Only channels that still exist: the number of channels is the host's to change.
    const auto channels = static_cast<std::size_t>(Mix_AllocateChannels(QUERY));
    // capture fills both vectors in step, so one size bounds both. With 8 channels captured and 4
    // left, only channels 0 to 3 are restored.
    for (std::size_t channel = 0; channel < channel_volumes.size() && channel < channels;
         ++channel) {
        const int index = static_cast<int>(channel);
        Mix_Volume(index, channel_volumes[channel]);
        restore_channel_pause(index, channels_paused[channel]);
    }
}

}  // namespace quarlen
