#pragma once

namespace quarlen {

// The charge of the twin guns: a shot takes a share of it, world steps refill it slowly, an energy
// ring at once.
struct LaserBank {
    // Full charge, charge units.
    static constexpr double MAX_CHARGE = 100;
    // Charge one shot takes: 40 shots from full.
    static constexpr double SHOT_COST = 2.5;
    // Charge regained per second of world steps.
    static constexpr double RECHARGE_PER_SECOND = 3.0;

    // Takes one shot's charge and says yes; with less than a shot left takes nothing and says no.
    bool take_shot();
    // dt seconds of world steps, never past the full charge.
    void recharge(double dt);
    // An energy ring: full at once.
    void refill();

    // Charge left, 0 ... MAX_CHARGE.
    double charge = MAX_CHARGE;
    // Charge regained per second of world steps.
    double recharge_rate = RECHARGE_PER_SECOND;
};

}  // namespace quarlen
