#include "tests/flight/FlightFixture.h"

#include <cmath>
#include <ostream>
#include <span>
#include <sstream>
#include <vector>

namespace quarlen::test {
namespace {

// Where an object stood before a world step, and its depth after that step's approach alone.
struct Before {
    double x;
    double y;
    double approached_z;
};

// Screen pixels by which this frame's steering slides the whole scene left and up.
struct Slide {
    double left;
    double up;
};

// Each object's place before the step; approach_step gives how far the step brings it nearer.
template <typename Objects, typename Step>
std::vector<Before> before_step(const Objects& objects, Step approach_step) {
    std::vector<Before> before;
    for (const auto& object : objects) {
        before.push_back({object.x, object.y, object.z - approach_step(object)});
    }
    return before;
}

// Every object the step did not place anew shows where its approach alone puts it, slid by the
// steering: the same number of pixels at any depth; fov is the settings' FOV. Returns how many
// objects were looked at.
template <typename Objects>
int expect_slid(const std::vector<Before>& before, const Objects& after, double respawn_depth,
                Slide slide, double fov, const char* layer) {
    int looked_at = 0;
    int misplaced = 0;
    std::ostringstream first_misplaced;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Before& b = before[i];
        if (b.approached_z <= respawn_depth) {
            continue;
        }
        ++looked_at;
        const double expected_sx = after[i].width / 2.0 + b.x / b.approached_z * fov - slide.left;
        const double expected_sy = after[i].height / 2.0 + b.y / b.approached_z * fov - slide.up;
        if (std::abs(after[i].sx - expected_sx) > 1e-6 ||
            std::abs(after[i].sy - expected_sy) > 1e-6) {
            if (misplaced++ == 0) {
                first_misplaced << "number " << i << " at (" << after[i].sx << ", " << after[i].sy
                                << "), expected at (" << expected_sx << ", " << expected_sy << ")";
            }
        }
    }
    EXPECT_EQ(misplaced, 0) << layer << ": first misplaced " << first_misplaced.str();
    return looked_at;
}

struct SteerCase {
    const char* name;
    double move_x;
    double move_y;
    // Ship speed, world units per frame; the faster, the less the view turns.
    double speed;
};

void PrintTo(const SteerCase& c, std::ostream* out) {
    *out << c.name;
}

class SteeringTest : public FlightFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, EveryLayerSlidesByTheViewDriftAndThePlanetByTheLookAngles) {
    const SteerCase c = GetParam();
    auto flight = make_flight();
    FlightSeam seam(*flight);
    seam.energy_ring().emplace(WIDTH, HEIGHT, settings());
    seam.ship().cruise_speed = c.speed;
    seam.ship().speed = c.speed;
    seam.ship().camera_yaw = 20;
    seam.ship().camera_pitch = -10;
    seam.input()->move_x = c.move_x;
    seam.input()->move_y = c.move_y;
    flight->handle_input();
    ASSERT_NE(seam.ship().view_dx == 0, c.move_x != 0);
    ASSERT_NE(seam.ship().view_dy == 0, c.move_y != 0);

    const double speed = seam.ship().speed;
    const auto stars = before_step(seam.starfield().stars, [&](const Star&) { return speed; });
    const auto deep_stars = before_step(seam.deep_stars(), [](const DeepStar&) { return 0.0; });
    const auto asteroids = before_step(seam.asteroid_field().asteroids, [&](const Asteroid& a) {
        return speed / 15 * a.speed_factor;
    });
    const std::span<const EnergyRing> ring(&*seam.energy_ring(), 1);
    const auto ring_before = before_step(ring, [&](const EnergyRing&) { return speed / 30; });

    flight->update();

    const double fov = settings().FOV;
    const Slide slide{seam.ship().view_dx * seam.ship().turn_factor * fov,
                      seam.ship().view_dy * seam.ship().turn_factor * fov};
    EXPECT_GT(expect_slid(stars, seam.starfield().stars, 1.0, slide, fov, "star"), STAR_COUNT / 2);
    EXPECT_EQ(expect_slid(deep_stars, seam.deep_stars(), 0.0, slide, fov, "deep star"), STAR_COUNT);
    EXPECT_EQ(expect_slid(asteroids, seam.asteroid_field().asteroids, Asteroid::RESPAWN_DEPTH,
                          slide, fov, "asteroid"),
              ASTEROID_COUNT);
    ASSERT_TRUE(seam.energy_ring().has_value());
    EXPECT_EQ(expect_slid(ring_before, ring, EnergyRing::RESPAWN_DEPTH, slide, fov, "ring"), 1);

    if (ENABLE_PLANET) {
        // Looking right and up moves the planet left and down, by the parallax of its depth.
        const double parallax = Moon::parallax_for_depth(seam.moon().z);
        EXPECT_NEAR(seam.moon().sx, WIDTH / 2.0 - seam.ship().camera_yaw * parallax, 1e-6);
        EXPECT_NEAR(seam.moon().sy, HEIGHT / 2.0 - seam.ship().camera_pitch * parallax, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, SteeringTest,
                         ::testing::Values(SteerCase{"Right", 1.0, 0.0, 60},
                                           SteerCase{"Up", 0.0, -1.0, 60},
                                           SteerCase{"DownAndLeft", -0.5, 1.0, 60},
                                           SteerCase{"RightAtTopSpeed", 1.0, 0.0, 360}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quarlen::test
