#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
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
    static std::mt19937_64& engine();
};

}  // namespace quarlen
