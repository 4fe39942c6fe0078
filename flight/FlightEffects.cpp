/*
 * Ages the three effect lists and prunes them in a separate pass, which leaves the caller room to
 * draw between step and drop_spent.
 */
#include "flight/FlightEffects.h"

namespace quarlen {

namespace {
template <typename Effect>
void step_each(std::vector<Effect>& effects) {
    for (Effect& effect : effects) {
        effect.update();
    }
}

template <typename Effect>
void drop_spent_of(std::vector<Effect>& effects) {
    // Removal keeps the survivors in order, so each list stays oldest first.
    std::erase_if(effects, [](const Effect& effect) { return effect.life <= 0; });
}
}  // namespace

void FlightEffects::step() {
    step_each(explosions);
    step_each(score_popups);
    step_each(lasers);
}

void FlightEffects::drop_spent() {
    drop_spent_of(explosions);
    drop_spent_of(score_popups);
    drop_spent_of(lasers);
}

bool FlightEffects::empty() const {
    return lasers.empty() && explosions.empty() && score_popups.empty();
}

}  // namespace quarlen
