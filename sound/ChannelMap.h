#pragma once

#include <array>

namespace quarlen {

// The mixing channels every flight shares. Channels 0 and 6 carry no name: one-shots land on them,
// or on any named channel that is idle, since no channel is reserved.
inline constexpr int TRAVEL_AMBIENCE_CHANNEL = 1;
inline constexpr int TRAVEL_LOW_ENGINE_CHANNEL = 2;
inline constexpr int TRAVEL_ENGINE_CHANNEL = 3;
// Fly-by channels, in the order they are tried.
inline constexpr std::array<int, 2> TRAVEL_WHOOSH_CHANNELS{4, 5};
inline constexpr int TRAVEL_ASTEROID_CHANNEL = 7;
inline constexpr int MIXER_CHANNELS = 8;

// The three endless loops, in the order they are started.
inline constexpr std::array<int, 3> TRAVEL_LOOP_CHANNELS{
    TRAVEL_AMBIENCE_CHANNEL, TRAVEL_LOW_ENGINE_CHANNEL, TRAVEL_ENGINE_CHANNEL};

// SDL_mixer group tags of the named channels; the unnamed ones stay ungrouped (-1).
inline constexpr int LOOP_GROUP = 1;
inline constexpr int WHOOSH_GROUP = 2;
inline constexpr int ASTEROID_GROUP = 3;

// Tags the named channels into their groups. Throws GameError when the mixer is not open or has
// fewer than MIXER_CHANNELS channels.
void assign_channel_map();

}  // namespace quarlen
