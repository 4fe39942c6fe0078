#include "tests/flight/FlightFixture.h"

#include "sound/ChannelMap.h"

#include <cmath>
#include <ostream>
#include <string>

namespace quarlen::test {
namespace {

using FlightDynamicsTest = FlightFixture;

// Keeps every asteroid far away and out of sight, so that a test places the ones it needs.
void clear_the_field(TravelGame& flight) {
    FlightSeam seam(flight);
    for (Asteroid& asteroid : seam.asteroid_field().asteroids) {
        asteroid.x = 4000;
        asteroid.y = 4000;
        asteroid.z = 1600;
        asteroid.visible = false;
        asteroid.real_radius = 0;
    }
}

struct CrashCase {
    double depth;
    double distance_from_centre;
    bool crashes;
    // A rock out of sight keeps the screen place and radius of its last drawing.
    bool visible = true;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << "depth " << c.depth << ", " << c.distance_from_centre << " px from the centre"
         << (c.visible ? "" : ", out of sight");
}

class CrashTest : public FlightFixture, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, CrashDepthAndRadiusIncludeTheirEdges) {
    const CrashCase c = GetParam();
    auto flight = make_flight();
    FlightSeam seam(*flight);
    clear_the_field(*flight);
    counters().points = 500;
    counters().asteroids_destroyed = 3;
    // Radius 100: a crash radius of 90.
    Asteroid& rock = rock_at(*flight, c.depth, WIDTH / 2 + c.distance_from_centre, HEIGHT / 2, 100);
    rock.visible = c.visible;

    flight->check_collisions();

    EXPECT_EQ(flight->state(), c.crashes ? FlightState::game_over : FlightState::flying);
    EXPECT_EQ(seam.crashed(), c.crashes);
    EXPECT_EQ(counters().points, c.crashes ? 0 : 500);
    EXPECT_EQ(counters().asteroids_destroyed, c.crashes ? 0 : 3);
}

// At cruise speed the crash depth is 1 + 60 x 0.5 = 31.
INSTANTIATE_TEST_SUITE_P(Edges, CrashTest,
                         ::testing::Values(CrashCase{31.0, 90.0, true}, CrashCase{31.0, 0.0, true},
                                           CrashCase{31.001, 0.0, false},
                                           CrashCase{20.0, 90.001, false},
                                           CrashCase{16.0, 89.0, true},
                                           CrashCase{20.0, 0.0, false, false}));

TEST_F(FlightDynamicsTest, CrashAndRingPickupInTheSameFrameBothTakeEffect) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    clear_the_field(*flight);
    seam.laser_bank().charge = 50;
    Asteroid& rock = seam.asteroid_field().asteroids.front();
    rock.x = 0;
    rock.y = 0;
    rock.z = 34;  // 30 after this frame's approach of 60 / 15
    rock.speed_factor = 1.0;
    rock.real_radius = 60;
    seam.energy_ring().emplace(WIDTH, HEIGHT, settings());
    seam.energy_ring()->x = 0;
    seam.energy_ring()->y = 0;
    seam.energy_ring()->z = 22;  // 20 after this frame's approach of 60 / 30

    flight->update();

    EXPECT_EQ(flight->state(), FlightState::game_over);
    EXPECT_DOUBLE_EQ(seam.laser_bank().charge, 100.0);
    EXPECT_FALSE(seam.energy_ring().has_value());
    EXPECT_GE(seam.ring_timer().seconds_left, 20.0);
    EXPECT_LE(seam.ring_timer().seconds_left, 35.0);
}

// The first ring of a flight, restarted or not, waits 30 to 45 seconds of world steps.
TEST_F(FlightDynamicsTest, ANewFlightWaitsThirtyToFortyFiveSecondsForItsFirstRing) {
    for (const bool restarted : {false, true}) {
        auto flight = make_flight(!restarted);
        FlightSeam seam(*flight);
        EXPECT_FALSE(seam.energy_ring().has_value());
        EXPECT_GE(seam.ring_timer().seconds_left, 30.0);
        EXPECT_LE(seam.ring_timer().seconds_left, 45.0);
    }
}

// However a second of world steps is cut into frames, it recharges the laser by 3, runs the ring
// timer down by 1 and takes the displayed speed's second off the distance, besides the ship's
// own speed once a frame.
TEST_F(FlightDynamicsTest, TheWorldStepCountsSecondsOfTheMeasuredFrames) {
    struct SecondCase {
        int frames;
        double interval_ms;
    };
    auto flight = make_flight();
    FlightSeam seam(*flight);
    clear_the_field(*flight);
    for (const SecondCase c : {SecondCase{1, 1000.0}, SecondCase{4, 250.0}, SecondCase{50, 20.0}}) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.interval_ms) +
                     " ms");
        seam.laser_bank().charge = 50;
        seam.ring_timer().seconds_left = 10;
        const double distance = seam.odometer().distance_m;
        for (int frame = 0; frame < c.frames; ++frame) {
            seam.clock().record(c.interval_ms);
            flight->update();
        }
        EXPECT_NEAR(seam.laser_bank().charge, 53.0, 1e-9);
        EXPECT_NEAR(seam.ring_timer().seconds_left, 9.0, 1e-9);
        // 30000 km/h shown is 30000 / 3.6 metres a second.
        EXPECT_NEAR(seam.odometer().distance_m, distance - 30000 / 3.6 - 60.0 * c.frames, 1e-6);
    }
}

TEST_F(FlightDynamicsTest, FlyByPlaysOnTheWhooshChannelsInTurn) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    clear_the_field(*flight);
    Mix_HaltChannel(-1);
    auto& rocks = seam.asteroid_field().asteroids;
    // The fly-by depth at cruise speed is 8 x 31 = 248.
    for (int i = 0; i < 4; ++i) {
        rocks[i].visible = true;
        rocks[i].last_z = 260;
        rocks[i].z = 248;
        rocks[i].sx = WIDTH / 2;
        rocks[i].sy = HEIGHT / 2;
        rocks[i].speed_factor = 1.2;
        rocks[i].whoosh_played = false;
    }
    rocks[3].last_z = 248;  // already past the fly-by depth: no crossing in this step

    flight->update_whoosh();

    EXPECT_TRUE(rocks[0].whoosh_played);
    EXPECT_TRUE(rocks[1].whoosh_played);
    EXPECT_FALSE(rocks[2].whoosh_played) << "both fly-by channels are busy";
    EXPECT_FALSE(rocks[3].whoosh_played);
    EXPECT_NE(Mix_Playing(TRAVEL_WHOOSH_CHANNELS[0]), 0);
    EXPECT_NE(Mix_Playing(TRAVEL_WHOOSH_CHANNELS[1]), 0);
}

TEST_F(FlightDynamicsTest, CrashSilenceStopsTheLoopsAndPlaysOneExplosion) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    seam.set_mode({.state = FlightState::game_over});
    seam.crashed() = true;
    for (int frame = 0; frame < 30; ++frame) {
        flight->run_frame();
    }
    EXPECT_TRUE(seam.explosion_played());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    int explosions = 0;
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        if (Mix_Playing(channel) != 0 &&
            Mix_GetChunk(channel) == seam.sounds().sound(FlightSounds::explosion_sound)) {
            ++explosions;
        }
    }
    EXPECT_EQ(explosions, 1);
}

TEST_F(FlightDynamicsTest, ThrottleOnTheControlsScreenRaisesTheEngineButNotTheWorld) {
    auto flight = make_flight(true);
    FlightSeam seam(*flight);
    InputFPS::Backend backend;
    backend.keyboard_state = [](int* count) -> const Uint8* {
        static Uint8 keys[SDL_NUM_SCANCODES] = {};
        keys[SDL_SCANCODE_LSHIFT] = 1;
        if (count != nullptr) {
            *count = SDL_NUM_SCANCODES;
        }
        return keys;
    };
    seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, backend);
    const double distance = seam.odometer().distance_m;
    for (int frame = 0; frame < 30; ++frame) {
        flight->run_frame();
    }
    EXPECT_GT(seam.ship().speed, 60.0);
    EXPECT_GT(seam.engine_volume(), 0.1);
    EXPECT_EQ(seam.odometer().distance_m, distance);
    EXPECT_DOUBLE_EQ(seam.readout().display_kmh, 30000.0)
        << "the readout does not move on the start screen";
}

}  // namespace
}  // namespace quarlen::test
