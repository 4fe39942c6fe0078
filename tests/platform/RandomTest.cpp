/*
 * Checks the seeded generator behind Random's static functions. Its state is shared by the whole
 * process, so each test seeds it first and gets the same draws in whatever order the tests run.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quarlen {
namespace {

// Mixes the three kinds of draw, 60 values in all, so a kind that ignored the seed would break the
// repeat.
std::vector<double> draws() {
    std::vector<double> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(Random::uniform(-5.0, 5.0));
        values.push_back(Random::randint(0, 1000));
        values.push_back(Random::random());
    }
    return values;
}

TEST(Random, SeededRunsRepeat) {
    Random::seed(1234);
    const auto first = draws();
    Random::seed(1234);
    EXPECT_EQ(draws(), first);
    Random::seed(4321);
    EXPECT_NE(draws(), first);
}

TEST(Random, DrawsStayInTheirRanges) {
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int whole = Random::randint(-2, 2);
        ASSERT_GE(whole, -2);
        ASSERT_LE(whole, 2);
        seen.insert(whole);
        const double real = Random::uniform(3.0, 4.0);
        ASSERT_GE(real, 3.0);
        ASSERT_LE(real, 4.0);
        const double unit = Random::random();
        // Unlike uniform, whose upper end is allowed above, random must stay below 1.
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2})) << "both ends must be drawn";
    // A range of one value is valid and gives that value.
    EXPECT_EQ(Random::randint(9, 9), 9);
}

TEST(Random, ChoiceReachesEveryItem) {
    Random::seed(99);
    const std::vector<std::string> items = {"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(Random::choice(items));
    }
    EXPECT_EQ(seen.size(), items.size());
}

}  // namespace
}  // namespace quarlen
