/*
 * Sorts the mixer's channels into groups for loops, fly-bys and asteroid explosions, once it has
 * checked that the mixer is open and has enough channels.
 */
#include "sound/ChannelMap.h"

#include "platform/GameError.h"
#include "platform/Sdl.h"

#include <string>

namespace quarlen {

namespace {

int group_of(int channel) {
    for (const int loop : TRAVEL_LOOP_CHANNELS) {
        if (channel == loop) {
            return LOOP_GROUP;
        }
    }
    for (const int whoosh : TRAVEL_WHOOSH_CHANNELS) {
        if (channel == whoosh) {
            return WHOOSH_GROUP;
        }
    }
    // Channels 0 and 6 end up here with -1, SDL_mixer's tag for no group.
    return channel == TRAVEL_ASTEROID_CHANNEL ? ASTEROID_GROUP : -1;
}

}  // namespace

void assign_channel_map() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        throw GameError("cannot assign the sound channels: the audio output is not open");
    }
    // An argument of -1 only reads the channel count and changes nothing.
    const int allocated = Mix_AllocateChannels(-1);
    if (allocated < MIXER_CHANNELS) {
        throw GameError("cannot assign the sound channels: the mixer has " +
                        std::to_string(allocated) + " channels, " + std::to_string(MIXER_CHANNELS) +
                        " are needed");
    }
    // Unnamed channels are tagged too, which clears any group set on them earlier.
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        if (Mix_GroupChannel(channel, group_of(channel)) != 1) {
            throw sdl_failure("cannot assign sound channel " + std::to_string(channel), "");
        }
    }
}

}  // namespace quarlen
