#include "platform/Random.h"

namespace quarlen {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void Random::seed(std::uint64_t value) {
    engine().seed(value);
}

double Random::uniform(double a, double b) {
    return a + (b - a) * random();
}

int Random::randint(int a, int b) {
    std::uniform_int_distribution<int> distribution(a, b);
    return distribution(engine());
}

double Random::random() {
    std::uniform_real_distribution<double> distribution(0.0, 1.0);
    return distribution(engine());
}

std::size_t Random::index(std::size_t count) {
    std::uniform_int_distribution<std::size_t> distribution(0, count - 1);
    return distribution(engine());
}

}  // namespace quarlen
