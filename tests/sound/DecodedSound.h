#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quarlen::test {

// A sound file decoded whole by SDL_mixer, as the game's mixer plays it (the flight audio must be
// open): stereo frames at the mixer's rate, normalised to ±1.
class DecodedSound {
  public:
    static constexpr int RATE = 44100;

    // Decodes the file; throws std::runtime_error naming it when SDL_mixer cannot.
    explicit DecodedSound(const std::string& path);
    // Wraps interleaved stereo samples (a recording of the mix).
    explicit DecodedSound(std::vector<float> interleaved);

    // Frames [first, first + count) as a sound of their own.
    DecodedSound slice(std::size_t first, std::size_t count) const;

    std::size_t frames() const { return samples_.size() / 2; }
    double seconds() const { return static_cast<double>(frames()) / RATE; }
    // Mean of the worse side, in percent of full scale.
    double dc_percent() const;
    // Mean power over frames [first, first + count), both sides.
    double power(std::size_t first, std::size_t count) const;
    double mean_power() const { return power(0, frames()); }
    // Levels of 50 ms windows started every 5 ms, dBFS (a full-scale sine reads −3).
    std::vector<double> window_levels() const;
    // The step from the last frame back to the first, over the 99.9th percentile of the steps
    // between neighbouring frames inside: about 1 or less for a seamless loop.
    double seam_ratio() const;
    // Share of the power between the two frequencies, 0 … 1 (Hann-windowed spectrum).
    double band_share(double low_hz, double high_hz) const;

  private:
    std::vector<float> samples_;
};

// Power as dB (full-scale sine −3 dBFS).
double to_db(double power);

}  // namespace quarlen::test
