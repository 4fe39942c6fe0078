#pragma once

#include <vector>

namespace quarlen {

// What a host set on the mixer that a travel changes: the music's volume and pause, and each
// mixing channel's volume and pause. Taken before a run and put back after it, so that the host
// finds the mixer as it left it.
class MixerState {
  public:
    // The mixer's state now; nothing when no audio output is open.
    static MixerState capture();

    // Stops the music and puts back the volumes and the pauses taken. A channel's pause is put
    // back on a channel that still plays: a channel the flight stopped has nothing to hold.
    void restore() const;

    // SDL_mixer's 0 … MIX_MAX_VOLUME.
    int music_volume = 0;
    bool music_paused = false;
    // Per mixing channel, in channel order.
    std::vector<int> channel_volumes;
    std::vector<bool> channels_paused;
};

}  // namespace quarlen
