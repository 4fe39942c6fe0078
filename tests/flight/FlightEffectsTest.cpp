#include "core/Settings.h"
#include "flight/FlightEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quarlen {
namespace {

const Settings SETTINGS = make_settings(1280, 720);

struct LifeCase {
    const char* name;
    std::function<void(FlightEffects&)> add;
    // Frames in which the effect is still there to be drawn, after that frame's step.
    int frames_drawn;
};

void PrintTo(const LifeCase& c, std::ostream* out) {
    *out << c.name;
}

// Steps frames as the flight does (step, the frame draws, the spent are dropped) and counts the
// frames in which the effect was there to draw.
int frames_drawn(FlightEffects& effects) {
    int frames = 0;
    for (int frame = 0; frame < 1000 && !effects.empty(); ++frame) {
        effects.step();
        ++frames;
        effects.drop_spent();
    }
    return frames;
}

class EffectLifeTest : public ::testing::TestWithParam<LifeCase> {};

// An effect is drawn in the frame its life reaches 0, and gone from the next.
TEST_P(EffectLifeTest, EachEffectIsDrawnForItsLifeAndNoFrameMore) {
    FlightEffects effects;
    GetParam().add(effects);
    EXPECT_EQ(frames_drawn(effects), GetParam().frames_drawn);
    EXPECT_TRUE(effects.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllThreeKinds, EffectLifeTest,
    ::testing::Values(
        LifeCase{"PopupLives45Frames",
                 [](FlightEffects& e) { e.score_popups.emplace_back(100, 100, 637, SETTINGS); },
                 45},
        // A path of exactly 90 pixels: two steps, the last exactly on the aim point.
        LifeCase{"BoltOfTwoStepsExactly",
                 [](FlightEffects& e) {
                     e.lasers.emplace_back(SDL_Point{100, 400}, SDL_Point{190, 380}, SETTINGS);
                 },
                 2},
        // 100 pixels: a third step overshoots the aim point.
        LifeCase{"BoltOfTwoStepsAndABit",
                 [](FlightEffects& e) {
                     e.lasers.emplace_back(SDL_Point{100, 400}, SDL_Point{200, 380}, SETTINGS);
                 },
                 3},
        LifeCase{"DebrisLivesItsFrames",
                 [](FlightEffects& e) { e.explosions.emplace_back(640, 360, 0.0).life = 15; }, 15}),
    [](const ::testing::TestParamInfo<LifeCase>& info) { return info.param.name; });

TEST(FlightEffects, OneStepMovesEveryEffectOnce) {
    FlightEffects effects;
    effects.score_popups.emplace_back(100, 100, 5, SETTINGS);
    ExplosionParticle& debris = effects.explosions.emplace_back(640, 360, 0.0);
    debris.vx = 2;
    const double debris_x = debris.x;
    effects.lasers.emplace_back(SDL_Point{100, 400}, SDL_Point{1000, 380}, SETTINGS);
    effects.step();
    EXPECT_DOUBLE_EQ(effects.score_popups.front().y, 100 - 1.2);
    EXPECT_EQ(effects.score_popups.front().life, 44);
    EXPECT_DOUBLE_EQ(effects.explosions.front().x, debris_x + 2);
    EXPECT_DOUBLE_EQ(effects.lasers.front().x, 145);
}

}  // namespace
}  // namespace quarlen
