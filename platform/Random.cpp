#include "platform/Random.h"

#include <array>
#include <limits>
#include <random>

namespace quarlen {

namespace {

// xoshiro256**: small, fast and of good statistical quality. Explosions draw tens of thousands of
// numbers in one frame, where a Mersenne Twister behind the standard distributions cost ~15 ns a
// draw.
class Xoshiro256 {
  public:
    explicit Xoshiro256(std::uint64_t seed) { reseed(seed); }

    // The state is spread from the seed by splitmix64, so that nearby seeds give unrelated runs
    // and the state is never all zero.
    void reseed(std::uint64_t seed) {
        for (std::uint64_t& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotate_left(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotate_left(state_[3], 45);
        return result;
    }

  private:
    static std::uint64_t rotate_left(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::array<std::uint64_t, 4> state_{};
};

Xoshiro256& engine() {
    static Xoshiro256 generator{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                std::random_device{}()};
    return generator;
}

}  // namespace

std::uint64_t Random::next() {
    return engine().next();
}

std::uint64_t Random::below(std::uint64_t range) {
    constexpr std::uint64_t WORD = std::uint64_t{1} << 32;
    if (range <= WORD) {
        // Lemire's multiply-and-shift: the high half of a 32-bit draw times the range, redrawn
        // only in the rare low-half cases that would make some results more likely.
        std::uint64_t product = (next() >> 32) * range;
        if ((product & (WORD - 1)) < range) {
            const std::uint64_t threshold = (WORD - range) % range;
            while ((product & (WORD - 1)) < threshold) {
                product = (next() >> 32) * range;
            }
        }
        return product >> 32;
    }
    // Wide ranges: reject the top sliver of the 64-bit range that would bias the remainder.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t value = next();
    while (value >= limit) {
        value = next();
    }
    return value % range;
}

void Random::seed(std::uint64_t value) {
    engine().reseed(value);
}

double Random::uniform(double a, double b) {
    return a + (b - a) * random();
}

int Random::randint(int a, int b) {
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(below(range)));
}

double Random::random() {
    // The top 53 bits as a fraction: every double of [0, 1) on the 2^-53 grid, equally likely.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::size_t Random::index(std::size_t count) {
    return static_cast<std::size_t>(below(count));
}

}  // namespace quarlen
