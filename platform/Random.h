#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarlen {

// The one pseudo-random source of the game. It starts from a non-deterministic seed; only tests and
// benchmarks call seed() so that their runs repeat.
class Random {
  public:
    static void seed(std::uint64_t value);
    // Uniform real in [a, b].
    static double uniform(double a, double b);
    // Uniform whole number in [a, b], both ends included.
    static int randint(int a, int b);
    // Uniform real in [0, 1), for weighted choices.
    static double random();
    // Uniform index in [0, count).
    static std::size_t index(std::size_t count);

    template <typename T>
    static const T& choice(const std::vector<T>& items) {
        return items[index(items.size())];
    }

  private:
    // Next 64 random bits.
    static std::uint64_t next();
    // Uniform whole number in [0, range), range at least 1, without modulo bias.
    static std::uint64_t below(std::uint64_t range);
};

}  // namespace quarlen
