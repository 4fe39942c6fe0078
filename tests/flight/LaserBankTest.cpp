/*
 * Checks the laser charge through its three operations: spending on a shot, regaining over time
 * and refilling at once. Two tables of edge cases feed the parameterised shot and recharge tests,
 * each case starting a fresh bank at a given charge; plain tests cover emptying a full bank and
 * the refill.
 */
#include "flight/LaserBank.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quarlen {
namespace {

struct ShotCase {
    const char* name;
    double charge;
    bool fires;
    // Charge after the attempt.
    double after;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ShotCase; a failure then prints the case's name.
void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << c.name;
}

class LaserShotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(LaserShotTest, AShotTakesItsCostOnlyWhenTheChargeHoldsIt) {
    const ShotCase c = GetParam();
    LaserBank bank{.charge = c.charge};
    // The attempt both reports and spends, so it must run before the charge is read. At 2.4 it is
    // refused and the 2.4 stays whole, with no part payment.
    EXPECT_EQ(bank.take_shot(), c.fires);
    EXPECT_DOUBLE_EQ(bank.charge, c.after);
}

INSTANTIATE_TEST_SUITE_P(Edges, LaserShotTest,
                         ::testing::Values(ShotCase{"Full", 100, true, 97.5},
                                           ShotCase{"ExactlyOneShotLeft", 2.5, true, 0},
                                           ShotCase{"JustShortOfAShot", 2.4, false, 2.4},
                                           ShotCase{"Empty", 0, false, 0}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits or underscores.
                             return info.param.name;
                         });

TEST(LaserBank, FortyShotsEmptyAFullBank) {
    LaserBank bank;
    int shots = 0;
    // Ends at the first refusal. 2.5 is exact in binary, so 40 shots take 100 to exactly 0 with no
    // rounding residue.
    while (bank.take_shot()) {
        ++shots;
    }
    EXPECT_EQ(shots, 40);
}

struct RechargeCase {
    const char* name;
    double charge;
    // Seconds of world steps.
    double dt;
    double after;
};

void PrintTo(const RechargeCase& c, std::ostream* out) {
    *out << c.name;
}

class LaserRechargeTest : public ::testing::TestWithParam<RechargeCase> {};

TEST_P(LaserRechargeTest, RegainsThreeASecondUpToFull) {
    const RechargeCase c = GetParam();
    LaserBank bank{.charge = c.charge};
    bank.recharge(c.dt);
    // A tolerance, since 1/60 has no exact binary form: 50 + 3/60 gives 50.05 only nearly. From
    // 99, one second would reach 102 but is held at 100.
    EXPECT_NEAR(bank.charge, c.after, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Edges, LaserRechargeTest,
                         ::testing::Values(RechargeCase{"OneSecond", 50, 1.0, 53},
                                           RechargeCase{"OneFrame", 50, 1.0 / 60, 50.05},
                                           RechargeCase{"NoTimeNoCharge", 50, 0, 50},
                                           RechargeCase{"StopsAtFull", 99, 1.0, 100},
                                           RechargeCase{"FullStaysFull", 100, 5.0, 100}),
                         [](const ::testing::TestParamInfo<RechargeCase>& info) {
                             return info.param.name;
                         });

TEST(LaserBank, ARingRefillsAtOnce) {
    // Too little for one shot, and no time passes before the refill.
    LaserBank bank{.charge = 0.5};
    bank.refill();
    EXPECT_DOUBLE_EQ(bank.charge, LaserBank::MAX_CHARGE);
}

}  // namespace
}  // namespace quarlen
