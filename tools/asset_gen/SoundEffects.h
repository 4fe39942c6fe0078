#pragma once

#include "tools/asset_gen/AudioClip.h"

#include <cstdint>
#include <random>

namespace quarlen {

// The game's sound effects and loops, synthesised from oscillators, noise and filters. Each call
// returns a finished, normalised clip; the loops repeat without a seam.
class SoundEffects {
  public:
    explicit SoundEffects(std::uint32_t seed);

    // Crash explosion, 2.5 s: a deep boom, a blast and a long rumble with crackles.
    AudioClip space_explosion();
    // Fly-by, 0.8 s: a noise band sweeping up and down.
    AudioClip whoosh();
    // Cabin ambience loop, 6 s: soft air and a faint electrical hum.
    AudioClip cabin_ambience();
    // Low engine hum loop, 4 s: a throbbing 42 Hz drone.
    AudioClip low_engine_hum();
    // Engine loop, 2 s: a filtered growl with a turbine whine.
    AudioClip engine_loop();
    // Laser shot, 0.3 s: a dense, falling zap over a short knock.
    AudioClip laser_zap();
    // Asteroid hit, 1.2 s: a thump and a crunch of flying debris.
    AudioClip rock_explosion();
    // Ring pickup, 1 s: a rising sweep under a run of bell chimes.
    AudioClip recharge_chime();
    // Shot without charge, 0.15 s: a dry double click.
    AudioClip empty_click();

  private:
    // White noise, −1 … 1.
    float noise();
    float uniform(float low, float high);

    std::mt19937 engine_;
};

}  // namespace quarlen
