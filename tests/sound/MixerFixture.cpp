/*
 * Keeps one audio output open for the whole test program and puts the mixer back into a known
 * state before and after each fixture test. SDL must be initialised before the output is opened.
 */
#include "tests/sound/MixerFixture.h"

#include "platform/Sdl.h"
#include "quarlen/flight_audio.h"
#include "sound/ChannelMap.h"
#include "sound/MixerLevels.h"
#include "tests/support/TestSdl.h"

namespace quarlen::test {

void ensure_flight_audio() {
    ensure_sdl();
    static bool opened = false;
    if (!opened) {
        open_flight_audio();
        // Set only after opening succeeded: if it throws, the next test tries again.
        opened = true;
    }
}

void reset_mixer() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        Mix_UnregisterAllEffects(channel);
        Mix_Volume(channel, MIX_MAX_VOLUME);
        set_channel_gains(channel, 1.0, 1.0);
    }
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The condition is checked before the deadline, so it is tested at least once even with a
        // zero timeout.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        SDL_Delay(2);
    }
    return true;
}

void MixerFixture::SetUp() {
    ASSERT_NO_THROW(ensure_flight_audio());
    reset_mixer();
}

void MixerFixture::TearDown() {
    reset_mixer();
}

}  // namespace quarlen::test
