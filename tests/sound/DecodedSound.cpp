/*
 * Turns sound into interleaved left and right floats and measures their offset, power, loudness
 * over time, loop seam and spectrum. The measures read one sample vector, where frame i has its
 * left side at 2i and its right side at 2i + 1. Loudness over time is built from the power of
 * short windows, the band share from a local Fourier transform. No measure changes the samples.
 */
#include "tests/sound/DecodedSound.h"

#include "platform/Sdl.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace quarlen::test {

namespace {

constexpr std::size_t WINDOW = DecodedSound::RATE / 20;
// Integer division gives 220 frames, a little under 5 ms.
constexpr std::size_t HOP = DecodedSound::RATE / 200;
// A power of two, as fft needs; at 44100 Hz the bins lie about 10.8 Hz apart.
constexpr std::size_t BLOCK = 4096;

// In-place, unscaled radix-2 transform. The first loop puts the input into bit-reversed order, the
// second joins sorted halves into ever longer spectra.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        // Swaps each pair once; without this test the later visit would undo the swap.
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const auto step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

double to_db(double power) {
    // The floor keeps the logarithm finite: silence reads -120 dB.
    return 10.0 * std::log10(std::max(power, 1e-12));
}

DecodedSound::DecodedSound(const std::string& path) {
    ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        throw std::runtime_error("cannot decode " + path + ": " + Mix_GetError());
    }
    // SDL_mixer converts a loaded sound to the format of the open output, so this cast relies on
    // signed 16-bit output. The length is in bytes, two per sample.
    const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    samples_.resize(chunk->alen / 2);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        samples_[i] = static_cast<float>(data[i]) / 32768.0f;
    }
}

DecodedSound::DecodedSound(std::vector<float> interleaved) : samples_(std::move(interleaved)) {}

DecodedSound DecodedSound::slice(std::size_t first, std::size_t count) const {
    // Both ends are clamped, so a range past the end gives a shorter or empty sound.
    const std::size_t begin = std::min(frames(), first);
    const std::size_t end = std::min(frames(), first + count);
    return DecodedSound(
        std::vector<float>(samples_.begin() + static_cast<std::ptrdiff_t>(2 * begin),
                           samples_.begin() + static_cast<std::ptrdiff_t>(2 * end)));
}

double DecodedSound::dc_percent() const {
    double left = 0.0, right = 0.0;
    for (std::size_t i = 0; i < frames(); ++i) {
        left += samples_[2 * i];
        right += samples_[2 * i + 1];
    }
    // At least 1, so an empty sound reads 0.
    const auto n = static_cast<double>(std::max<std::size_t>(frames(), 1));
    return 100.0 * std::max(std::fabs(left), std::fabs(right)) / n;
}

double DecodedSound::power(std::size_t first, std::size_t count) const {
    const std::size_t last = std::min(frames(), first + count);
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += samples_[2 * i] * samples_[2 * i] + samples_[2 * i + 1] * samples_[2 * i + 1];
    }
    // Two samples per frame: a full-scale sine on both sides gives 0.5.
    return last > first ? sum / (2.0 * static_cast<double>(last - first)) : 0.0;
}

std::vector<double> DecodedSound::window_levels() const {
    std::vector<double> levels;
    // Only whole windows count; a sound under 2205 frames gives an empty list.
    for (std::size_t first = 0; first + WINDOW <= frames(); first += HOP) {
        levels.push_back(to_db(power(first, WINDOW)));
    }
    return levels;
}

double DecodedSound::seam_ratio() const {
    std::vector<float> steps;
    steps.reserve(samples_.size());
    for (std::size_t i = 2; i < samples_.size(); ++i) {
        steps.push_back(std::fabs(samples_[i] - samples_[i - 2]));
    }
    // Needs at least two frames. One second has 88198 steps and rank 88108, so the 89 largest
    // steps lie above the yardstick and a few clicks cannot raise it.
    const auto rank = static_cast<std::ptrdiff_t>(0.999 * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + rank, steps.end());
    const std::size_t last = samples_.size() - 2;
    const double seam = std::max(std::fabs(samples_[0] - samples_[last]),
                                 std::fabs(samples_[1] - samples_[last + 1]));
    return seam / std::max<double>(steps[static_cast<std::size_t>(rank)], 1e-9);
}

double DecodedSound::band_share(double low_hz, double high_hz) const {
    std::vector<std::complex<double>> block(BLOCK);
    double in_band = 0.0, total = 0.0;
    // The half overlap makes up for the Hann fade at the block edges. A sound shorter than one
    // block gives a share of 0.
    for (std::size_t first = 0; first + BLOCK <= frames(); first += BLOCK / 2) {
        for (std::size_t i = 0; i < BLOCK; ++i) {
            const double hann =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / BLOCK);
            block[i] = hann * 0.5 * (samples_[2 * (first + i)] + samples_[2 * (first + i) + 1]);
        }
        fft(block);
        // The input is real, so the upper half of the spectrum only mirrors this one.
        for (std::size_t k = 0; k < BLOCK / 2; ++k) {
            const double hz = static_cast<double>(k) * RATE / BLOCK;
            const double bin = std::norm(block[k]);
            total += bin;
            // The upper limit is excluded, so adjoining bands share no bin.
            if (hz >= low_hz && hz < high_hz) {
                in_band += bin;
            }
        }
    }
    return total > 0.0 ? in_band / total : 0.0;
}

}  // namespace quarlen::test
