/*
 * Checks AimAssist::friction against values worked out by hand: 0.3 with the aim point on a
 * visible asteroid's centre, rising linearly with distance to 1.0 at the assist radius.
 * asteroids_at builds the rocks from screen positions, and both tests take the radius from the
 * settings of the display in use.
 */
#include "hud/AimAssist.h"

#include "tests/hud/HudTestSupport.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace quarlen::test {
namespace {

// Asteroids without their sprite files: the shared sprite cache is filled with blank images.
std::vector<Asteroid> asteroids_at(const std::vector<std::tuple<double, double, bool>>& places) {
    if (Asteroid::IMAGE_CACHE.empty()) {
        for (int i = 0; i < 5; ++i) {
            SurfacePtr blank = create_transparent(Asteroid::BASE_SIZE, Asteroid::BASE_SIZE);
            // Measured before the surface moves into the cache, since the move leaves blank empty.
            const SpriteShape shape = sprite_shape(blank.get());
            Asteroid::IMAGE_CACHE.push_back({std::move(blank), shape});
        }
    }
    std::vector<Asteroid> asteroids;
    for (const auto& [sx, sy, visible] : places) {
        Asteroid asteroid(1920, 1080, make_settings(1920, 1080));
        asteroid.sx = sx;
        asteroid.sy = sy;
        asteroid.visible = visible;
        asteroids.push_back(std::move(asteroid));
    }
    return asteroids;
}

struct FrictionCase {
    const char* name;
    std::vector<std::tuple<double, double, bool>> asteroids;
    double expected;
};

TEST(AimAssist, FrictionByNearestVisibleAsteroid) {
    const Settings display = use_display(1920, 1080);
    // The expected values below divide by 150, so they hold for this radius only.
    ASSERT_EQ(display.AIM_ASSIST_RADIUS, 150);
    // Aim point (500, 400) in every case.
    const std::vector<FrictionCase> cases = {
        {"no asteroids", {}, 1.0},
        {"exactly at the radius", {{650, 400, true}}, 1.0},
        {"just inside the radius", {{649, 400, true}}, 0.3 + 149.0 / 150 * 0.7},
        {"on the centre", {{500, 400, true}}, 0.3},
        {"half the radius, diagonal", {{545, 460, true}}, 0.3 + 0.5 * 0.7},
        {"invisible asteroid ignored", {{500, 400, false}}, 1.0},
        {"invisible near, visible farther", {{500, 401, false}, {500, 475, true}}, 0.65},
        {"nearest wins in any order",
         {{500, 475, true}, {530, 400, true}, {620, 400, true}},
         0.3 + 30.0 / 150 * 0.7},
        {"off screen but within reach", {{500, 400 - 120, true}}, 0.3 + 120.0 / 150 * 0.7},
    };
    // The diagonal rock lies 45 right and 60 down, so 75 away: 0.3 + 0.5 * 0.7 = 0.65. Of the
    // rocks 75, 30 and 120 away, the one at 30 decides: 0.3 + 0.2 * 0.7 = 0.44.
    for (const FrictionCase& c : cases) {
        const std::vector<Asteroid> asteroids = asteroids_at(c.asteroids);
        EXPECT_NEAR(AimAssist::friction(asteroids, 500, 400, display.AIM_ASSIST_RADIUS), c.expected,
                    1e-12)
            << c.name;
    }
}

TEST(AimAssist, OffScreenAsteroidNearTheEdgeCounts) {
    const Settings display = use_display(1280, 720);
    // Centre 40 pixels left of the screen, aim point on the left edge.
    const std::vector<Asteroid> asteroids = asteroids_at({{-40, 300, true}});
    // The rock is 40 pixels away and its share of the radius is 0.4, so this display's radius has
    // to be 100; the result is 0.58.
    EXPECT_NEAR(AimAssist::friction(asteroids, 0, 300, display.AIM_ASSIST_RADIUS), 0.3 + 0.4 * 0.7,
                1e-12);
}

}  // namespace
}  // namespace quarlen::test
