#pragma once

#include <cstddef>
#include <vector>

namespace quarlen {

// A stereo sound at 44100 frames per second, in floats (full scale ±1), being synthesised.
class AudioClip {
  public:
    static constexpr int RATE = 44100;

    // A silent clip of the given length, in seconds.
    explicit AudioClip(double seconds);

    std::size_t frames() const { return left_.size(); }
    double seconds() const { return static_cast<double>(frames()) / RATE; }
    // Time of a frame, in seconds.
    static double time_of(std::size_t frame) { return static_cast<double>(frame) / RATE; }

    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    // Adds a stereo sample at a frame; frames past the end are ignored.
    void add(std::size_t frame, float left, float right);
    // Adds a mono sample placed in the stereo field by pan −1 (left) … 1 (right), equal power.
    void add_panned(std::size_t frame, float value, float pan);
    // Scales the clip so that its loudest sample reaches the given peak.
    void normalise(float peak);
    // Scales the clip so that its mean level (both sides, whole length) is the given dBFS, where
    // a full-scale sine reads −3. Loops are set this way: their level in the mix is what counts.
    void set_rms_level(double dbfs);
    // Soft-clips every sample, x → tanh(drive·x) / tanh(drive): denser, louder one-shots with the
    // same peak. Memoryless, so a loop stays seamless.
    void saturate(float drive);
    // Removes the mean of each side: for loops, whose seam a filter would disturb.
    void remove_dc();
    // A gentle high-pass at a few hertz that drains any offset from a one-shot; run it before the
    // fades, so the clip still starts and ends in silence.
    void block_dc();
    // Ramps the last `seconds` down to silence, for one-shots that must end cleanly.
    void fade_out(double seconds);
    // Ramps the first `seconds` up from silence.
    void fade_in(double seconds);
    // Makes a seamless loop of `loop_seconds`: the material rendered past the loop's end is
    // cross-faded over its start over `crossfade_seconds`, then cut off.
    void close_loop(double loop_seconds, double crossfade_seconds);
    // Makes a seamless loop of `loop_seconds` by adding the tail past its end (echoes, releases)
    // onto its start, as it would sound when the loop repeats; then cuts the tail off.
    void wrap_tail(double loop_seconds);

  private:
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace quarlen
