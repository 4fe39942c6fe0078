/*
 * Turns levels of 0 … 1 into SDL_mixer's integers and keeps, for each channel, the last gains the
 * mixer accepted, so that they can be read back later.
 */
#include "sound/MixerLevels.h"

#include "platform/Sdl.h"
#include "sound/ChannelMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarlen {

namespace {

// Written only by set_channel_gains, on the frame-loop thread.
std::array<ChannelGains, MIXER_CHANNELS>& gains_table() {
    static std::array<ChannelGains, MIXER_CHANNELS> table{};
    return table;
}

// Needs a gain already clamped to 0 … 1, so that the result fits a byte: 0.5 gives 127.5, rounded
// to 128.
Uint8 gain_byte(double gain) {
    return static_cast<Uint8>(std::lround(gain * 255.0));
}

}  // namespace

int mixer_volume(double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

bool set_channel_gains(int channel, double left, double right) {
    ChannelGains& recorded = gains_table().at(static_cast<std::size_t>(channel));
    const ChannelGains gains{std::clamp(left, 0.0, 1.0), std::clamp(right, 0.0, 1.0)};
    if (Mix_SetPanning(channel, gain_byte(gains.left), gain_byte(gains.right)) == 0) {
        return false;
    }
    // Reached only once the mixer has accepted, so a refused call leaves the earlier record in
    // place.
    recorded = gains;
    return true;
}

ChannelGains last_channel_gains(int channel) {
    return gains_table().at(static_cast<std::size_t>(channel));
}

}  // namespace quarlen
