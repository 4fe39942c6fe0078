#include "tests/flight/FlightFixture.h"

#include "platform/Draw.h"

namespace quarlen::test {
namespace {

using EffectPassTest = FlightFixture;

bool same_colour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// An effect is stepped before it is drawn: a frame shows each where its step has taken it.
TEST_F(EffectPassTest, AFlightFrameDrawsEachEffectWhereItsStepTookIt) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    for (Asteroid& asteroid : seam.asteroid_field().asteroids) {
        asteroid.visible = false;
    }
    // A bolt flying right along row 250 (it heads 20 pixels below its target), from x 300.
    seam.effects().lasers.emplace_back(SDL_Point{300, 250}, SDL_Point{700, 230}, settings());
    // A piece of debris flying right along the same row, from x 900.
    ExplosionParticle& debris = seam.effects().explosions.emplace_back(900, 250, 0.0);
    debris.x = 900;
    debris.y = 250;
    debris.vx = 12;
    debris.vy = 0;
    debris.radius = 2;
    debris.life = 10;
    debris.color = SDL_Color{255, 220, 120, 255};

    flight->draw();

    ASSERT_EQ(seam.effects().lasers.size(), 1u);
    ASSERT_EQ(seam.effects().explosions.size(), 1u);
    // The bolt's white core at its head, one step of 45 pixels on.
    EXPECT_DOUBLE_EQ(seam.effects().lasers.front().x, 345);
    EXPECT_TRUE(same_colour(read_pixel(frame(), 345, 250), SDL_Color{245, 250, 255, 255}));
    // The debris, one step of 12 pixels on.
    EXPECT_DOUBLE_EQ(seam.effects().explosions.front().x, 912);
    EXPECT_TRUE(same_colour(read_pixel(frame(), 912, 250), SDL_Color{255, 220, 120, 255}));
}

}  // namespace
}  // namespace quarlen::test
