#pragma once

namespace quarlen {

// A volume in 0 … 1 as SDL_mixer's 0 … MIX_MAX_VOLUME, rounded to the nearest step; values
// outside 0 … 1 are clamped.
int mixer_volume(double volume);

// Left and right gains of a channel, each 0 … 1 (1 is the sound at its full level).
struct ChannelGains {
    double left = 1.0;
    double right = 1.0;
};

// Sets a channel's left and right gains (each clamped to 0 … 1) and records them. Returns false
// when SDL_mixer refuses. The gains last while the channel's current or next sound plays: the
// mixer drops them when that sound ends.
bool set_channel_gains(int channel, double left, double right);

// The gains last set on a channel through set_channel_gains (both 1 if never), for checks that
// SDL_mixer cannot answer. Both functions throw std::out_of_range outside 0 … MIXER_CHANNELS - 1.
ChannelGains last_channel_gains(int channel);

}  // namespace quarlen
