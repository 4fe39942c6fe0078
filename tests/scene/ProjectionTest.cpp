#include "scene/Projection.h"

#include "core/Settings.h"
#include "platform/Random.h"
#include "scene/Asteroid.h"
#include "scene/DeepStar.h"
#include "scene/EnergyRing.h"
#include "scene/Star.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

class ProjectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        Random::seed(7);
    }
};

TEST_F(ProjectionTest, CentreOfTheScreenForAPointAheadOfTheCamera) {
    EXPECT_DOUBLE_EQ(Projection::to_screen(250, 250, 1280, 400, SETTINGS.FOV), 640);
    // An odd width keeps the half pixel.
    EXPECT_DOUBLE_EQ(Projection::to_screen(0, 0, 1281, 400, SETTINGS.FOV), 640.5);
    // Positive offsets land right of (below) the centre, scaled by FOV / z.
    EXPECT_DOUBLE_EQ(Projection::to_screen(100, 0, 1280, 130, SETTINGS.FOV), 740);
    EXPECT_DOUBLE_EQ(Projection::to_screen(-100, 0, 720, 260, SETTINGS.FOV), 310);
    // The focal length of a 1080-line display.
    EXPECT_DOUBLE_EQ(Projection::to_screen(100, 0, 1280, 130, 195), 790);
}

TEST_F(ProjectionTest, DriftShiftsFarObjectsFartherInTheWorld) {
    double x = 10;
    double y = 20;
    Projection::drift(x, y, 500, 1, -0.5, 0.08);
    EXPECT_DOUBLE_EQ(x, 10 - 40);
    EXPECT_DOUBLE_EQ(y, 20 + 20);
}

// The visibility margins of every kind of object, on both sides of each edge.
struct VisibilityCase {
    std::string kind;
    double sx;
    double sy;
    bool visible;
};

bool visible_as(const std::string& kind, double sx, double sy) {
    constexpr int W = 1280;
    constexpr int H = 720;
    if (kind == "star") {
        return Star::is_visible(sx, sy, W, H);
    }
    if (kind == "deep star") {
        return DeepStar::is_visible(sx, sy, W, H);
    }
    if (kind == "asteroid") {
        return Asteroid::is_visible(sx, sy, W, H);
    }
    return EnergyRing::is_visible(sx, sy, W, H);
}

TEST_F(ProjectionTest, VisibilityEdgesOfEveryKind) {
    const VisibilityCase cases[] = {
        {"star", 0, 0, true},
        {"star", -0.01, 300, false},
        {"star", 1279.99, 719.99, true},
        {"star", 1280, 300, false},
        {"star", 300, 720, false},
        {"deep star", -5, -5, true},
        {"deep star", -5.01, 300, false},
        {"deep star", 1284.99, 724.99, true},
        {"deep star", 1285, 300, false},
        {"deep star", 300, 725, false},
        {"asteroid", -200, 300, false},
        {"asteroid", -199.99, -199.99, true},
        {"asteroid", 1479.99, 919.99, true},
        {"asteroid", 1480, 300, false},
        {"asteroid", 300, -200, false},
        {"asteroid", 300, 920, false},
        {"ring", -150, 300, false},
        {"ring", -149.99, -149.99, true},
        {"ring", 1429.99, 869.99, true},
        {"ring", 1430, 300, false},
        {"ring", 300, 870, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visible_as(c.kind, c.sx, c.sy), c.visible)
            << c.kind << " at (" << c.sx << ", " << c.sy << ")";
    }
}

// Whole updates that land exactly on an edge: x = k * z projects to width / 2 + k * 130, so each
// screen width below is chosen to put the edge at k = -5 or k = +5.
struct EdgeCase {
    std::string kind;
    int width;
    double k;
    bool visible;
};

bool visible_after_update(const EdgeCase& c) {
    constexpr double Z = 640;
    if (c.kind == "star") {
        Star star(c.width, 720, SETTINGS);
        star.x = c.k * Z;
        star.y = 0;
        star.z = Z;
        star.update({});
        return star.visible;
    }
    if (c.kind == "deep star") {
        DeepStar star(c.width, 720, SETTINGS);
        star.x = c.k * 10240;
        star.y = 0;
        star.z = 10240;
        star.update({});
        return star.visible;
    }
    if (c.kind == "asteroid") {
        Asteroid asteroid(c.width, 720, SETTINGS);
        asteroid.x = c.k * Z;
        asteroid.y = 0;
        asteroid.z = Z;
        asteroid.update({});
        return asteroid.visible;
    }
    EnergyRing ring(c.width, 720, SETTINGS);
    ring.x = c.k * Z;
    ring.y = 0;
    ring.z = Z;
    ring.update({});
    return ring.visible;
}

TEST_F(ProjectionTest, UpdatesThatLandExactlyOnAnEdge) {
    const EdgeCase cases[] = {
        {"star", 1300, -5, true},        // sx = 0
        {"star", 1300, 5, false},        // sx = width
        {"deep star", 1290, -5, true},   // sx = -5
        {"deep star", 1290, 5, false},   // sx = width + 5
        {"asteroid", 900, -5, false},    // sx = -200
        {"asteroid", 900, 5, false},     // sx = width + 200
        {"asteroid", 900, -4.99, true},  // just inside
        {"ring", 1000, -5, false},       // sx = -150
        {"ring", 1000, 5, false},        // sx = width + 150
        {"ring", 1000, 4.99, true},      // just inside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visible_after_update(c), c.visible) << c.kind << " k=" << c.k;
    }
}

// Screen x of an object after one update with the given horizontal steering.
using SteeredUpdate = std::function<double(double depth, double camera_dx)>;

TEST_F(ProjectionTest, SteeringShiftsEveryKindEquallyAtEveryDepth) {
    constexpr double SPEED = 30;
    const std::pair<std::string, SteeredUpdate> kinds[] = {
        {"star",
         [](double depth, double camera_dx) {
             Star star(1280, 720, SETTINGS);
             star.x = 40;
             star.y = -30;
             star.z = depth;
             star.update({.speed = SPEED, .view_dx = camera_dx, .turn_factor = TURN_FACTOR});
             return star.sx;
         }},
        {"deep star",
         [](double depth, double camera_dx) {
             DeepStar star(1280, 720, SETTINGS);
             star.x = 40;
             star.y = -30;
             star.z = depth * 20;
             star.update({.view_dx = camera_dx, .turn_factor = TURN_FACTOR});
             return star.sx;
         }},
        {"asteroid",
         [](double depth, double camera_dx) {
             Asteroid asteroid(1280, 720, SETTINGS);
             asteroid.x = 40;
             asteroid.y = -30;
             asteroid.z = depth;
             asteroid.speed_factor = 1.1;
             asteroid.update({.speed = SPEED, .view_dx = camera_dx, .turn_factor = TURN_FACTOR});
             return asteroid.sx;
         }},
        {"ring",
         [](double depth, double camera_dx) {
             EnergyRing ring(1280, 720, SETTINGS);
             ring.x = 40;
             ring.y = -30;
             ring.z = depth;
             ring.update({.speed = SPEED, .view_dx = camera_dx, .turn_factor = TURN_FACTOR});
             return ring.sx;
         }},
    };
    for (const auto& [kind, steered] : kinds) {
        for (const double depth : {100.0, 450.0, 1000.0, 1500.0}) {
            const double shift = steered(depth, 1) - steered(depth, 0);
            EXPECT_NEAR(shift, -1 * TURN_FACTOR * 130, 1e-9) << kind << " at depth " << depth;
        }
    }
}

// Where a scene object of the kind, laid out by `settings` on a 1280 x 720 screen, projects a
// point `depth` to the right of the axis at that depth.
template <typename Kind>
double projected_x(const Settings& settings, double depth) {
    Kind object(1280, 720, settings);
    object.x = depth;
    object.y = 0;
    object.z = depth;
    object.update(ViewStep{});
    return object.sx;
}

TEST_F(ProjectionTest, EveryKindProjectsWithTheFocalLengthOfItsSettings) {
    // A host's 1280 x 720 window on a 1080-line display: the display's FOV (195), not the
    // window's, sets how far from the centre a point lands.
    const Settings display = make_settings(1920, 1080);
    ASSERT_EQ(display.FOV, 195);
    constexpr double Z = 650;
    EXPECT_DOUBLE_EQ(projected_x<Star>(display, Z), 640 + 195) << "star";
    EXPECT_DOUBLE_EQ(projected_x<DeepStar>(display, Z), 640 + 195) << "deep star";
    EXPECT_DOUBLE_EQ(projected_x<Asteroid>(display, Z), 640 + 195) << "asteroid";
    EXPECT_DOUBLE_EQ(projected_x<EnergyRing>(display, Z), 640 + 195) << "ring";
}

TEST_F(ProjectionTest, UpwardSteeringMovesTheSceneUp) {
    Star star(1280, 720, SETTINGS);
    star.x = 0;
    star.y = 0;
    star.z = 500;
    star.update({.view_dy = 1, .turn_factor = TURN_FACTOR});
    EXPECT_DOUBLE_EQ(star.sx, 640);
    EXPECT_NEAR(star.sy, 360 - 10.4, 1e-9);
}

TEST_F(ProjectionTest, WithoutSteeringObjectsOnlyMoveAwayFromTheCentre) {
    Asteroid asteroid(1280, 720, SETTINGS);
    asteroid.x = -300;
    asteroid.y = 200;
    asteroid.z = 1000;
    asteroid.speed_factor = 1;
    double previous_sx = 640;
    double previous_sy = 360;
    for (int frame = 0; frame < 50; ++frame) {
        asteroid.update({.speed = 150, .turn_factor = TURN_FACTOR});
        EXPECT_LT(asteroid.sx, previous_sx);
        EXPECT_GT(asteroid.sy, previous_sy);
        // The direction from the centre stays the same.
        EXPECT_NEAR((asteroid.sx - 640) / (asteroid.sy - 360), -1.5, 1e-9);
        previous_sx = asteroid.sx;
        previous_sy = asteroid.sy;
    }
}

}  // namespace
}  // namespace quarlen
