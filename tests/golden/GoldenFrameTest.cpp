#include "core/Settings.h"
#include "platform/PixelPaths.h"
#include "quarlen/flight_audio.h"
#include "tests/golden/GoldenFlight.h"
#include "tests/golden/GoldenImage.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// Whole frames of seeded flights held against PNGs kept under tests/golden/frames. The other
// drawing tests compare the fast paths with the game's own straightforward drawing, so a change
// in rounding shared by both passes them; these frames catch it, on every pixel path the build
// and the processor offer. QUARLEN_UPDATE_GOLDEN=1 rewrites the PNGs from the frames drawn.

namespace quarlen::test {
namespace {

// ---- Scripts: each leaves the flight showing one state ----

// Marks the rock the script holds near the ship: it never approaches on its own.
constexpr double HELD_STILL = 0.0;
// Frames of a fight: the shot that hits, the shot that misses, and the last frame.
constexpr int HIT_FRAME = 36;
constexpr int MISS_FRAME = 41;
constexpr int FIGHT_FRAMES = 47;
// A frame after the ring has come out, and the depth it is brought to, world units.
constexpr int RING_FRAME = 30;
constexpr double RING_DEPTH = 120;
// Depth at which the held rock is magnified more than seven times, world units.
constexpr double POINT_BLANK = 27;

// A position in the world across the view, world units.
struct WorldPoint {
    double x;
    double y;
};

// Where, at depth z, a point projects to the given shares of the screen's width and height.
WorldPoint world_at(TravelGame& flight, double share_x, double share_y, double z) {
    FlightSeam seam(flight);
    const double fov = seam.settings().FOV;
    return {(share_x - 0.5) * seam.width() * z / fov, (share_y - 0.5) * seam.height() * z / fov};
}

// Keeps the held rock at depth z where it projects to the given shares of the screen.
void hold_rock(TravelGame& flight, double z, double share_x, double share_y) {
    FlightSeam seam(flight);
    auto& rocks = seam.asteroid_field().asteroids;
    const auto held = std::find_if(rocks.begin(), rocks.end(), [](const Asteroid& rock) {
        return rock.speed_factor == HELD_STILL;
    });
    ASSERT_NE(held, rocks.end()) << "the held rock was shot";
    const WorldPoint world = world_at(flight, share_x, share_y, z);
    held->x = world.x;
    held->y = world.y;
    held->z = z;
}

// The largest rock drawn in the last frame whose hit box lies well inside the cockpit's window.
const Asteroid* target_in_view(TravelGame& flight) {
    FlightSeam seam(flight);
    const Asteroid* target = nullptr;
    for (const Asteroid& rock : seam.asteroid_field().asteroids) {
        const int cx = rock.hitbox.x + rock.hitbox.w / 2;
        const int cy = rock.hitbox.y + rock.hitbox.h / 2;
        const bool in_view = cx > seam.width() * 0.45 && cx < seam.width() * 0.85 &&
                             cy > seam.height() * 0.12 && cy < seam.height() * 0.55;
        if (rock.visible && rock.speed_factor != HELD_STILL && rock.hitbox.w > 0 && in_view &&
            (target == nullptr || rock.hitbox.w > target->hitbox.w)) {
            target = &rock;
        }
    }
    return target;
}

void aim_at(TravelGame& flight, double x, double y) {
    FlightSeam seam(flight);
    seam.input()->aim_x = x;
    seam.input()->aim_y = y;
}

// Flying with a ring out, a rock held near and magnified on the left, a hit on the largest rock
// in view (debris and its score popup) and a miss whose bolts are still on their way.
void fly_into_a_fight(GoldenFlight& golden) {
    FlightSeam seam = golden.seam();
    seam.ring_timer().seconds_left = 0.1;
    Asteroid& near = seam.asteroid_field().asteroids.front();
    near.speed_factor = HELD_STILL;
    near.scale_factor = 6.5;
    near.rotation_speed = 0.7;
    for (int frame = 0; frame < FIGHT_FRAMES; ++frame) {
        golden.frame([frame](TravelGame& f) {
            FlightSeam seam(f);
            hold_rock(f, 420.0 - frame * 7.0, 0.24, 0.36);
            // The ring comes out far and small: brought nearer, into the view's lower right.
            if (frame == RING_FRAME) {
                ASSERT_TRUE(seam.energy_ring().has_value());
                const WorldPoint world = world_at(f, 0.64, 0.6, RING_DEPTH);
                seam.energy_ring()->x = world.x;
                seam.energy_ring()->y = world.y;
                seam.energy_ring()->z = RING_DEPTH;
            }
            if (frame == HIT_FRAME) {
                const Asteroid* target = target_in_view(f);
                ASSERT_NE(target, nullptr) << "no rock to shoot at";
                aim_at(f, target->hitbox.x + target->hitbox.w / 2.0,
                       target->hitbox.y + target->hitbox.h / 2.0);
                f.fire();
                ASSERT_FALSE(seam.effects().score_popups.empty()) << "the shot missed";
            }
            if (frame == MISS_FRAME) {
                aim_at(f, seam.width() * 0.66, seam.height() * 0.3);
                f.fire();
            }
        });
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(golden.flight().state(), FlightState::flying) << "crashed in frame " << frame;
    }
}

void flying(GoldenFlight& golden) {
    ASSERT_NO_FATAL_FAILURE(fly_into_a_fight(golden));
    FlightSeam seam = golden.seam();
    ASSERT_FALSE(seam.effects().lasers.empty());
    ASSERT_FALSE(seam.effects().explosions.empty());
    ASSERT_FALSE(seam.effects().score_popups.empty());
    ASSERT_TRUE(seam.energy_ring().has_value());
}

// The held rock looms up point-blank over the left of the view before the player opens the exit
// confirmation.
void exit_over_flying(GoldenFlight& golden) {
    ASSERT_NO_FATAL_FAILURE(fly_into_a_fight(golden));
    golden.frame([](TravelGame& f) { hold_rock(f, POINT_BLANK, 0.1, 0.7); });
    golden.seam().set_mode(
        {.state = FlightState::flying, .overlay = FlightOverlay::exit_confirmation});
    golden.frame();
}

// The flight lost to a rock dead ahead.
void crash(GoldenFlight& golden) {
    golden.crash_dead_ahead();
    ASSERT_TRUE(golden.seam().crashed());
}

void game_over(GoldenFlight& golden) {
    ASSERT_NO_FATAL_FAILURE(crash(golden));
    golden.frames(3);
}

void exit_over_game_over(GoldenFlight& golden) {
    ASSERT_NO_FATAL_FAILURE(crash(golden));
    golden.frames(3);
    golden.seam().set_mode(
        {.state = FlightState::game_over, .overlay = FlightOverlay::exit_confirmation});
    golden.frame();
}

void start_screen(GoldenFlight& golden) {
    golden.frames(90);
    ASSERT_FALSE(golden.seam().control_particles().empty());
}

// Remaining distance at which the planet is about two hundred pixels wide, metres.
constexpr double PLANET_IN_VIEW_M = 320000;

// Steering left and a little down: the planet slides right and up, blurred, its trail behind on
// the lit side.
void steer(TravelGame& flight) {
    FlightSeam seam(flight);
    seam.ship().view_dx = -1.0;
    seam.ship().view_dy = 0.4;
}

void planet_trail(GoldenFlight& golden) {
    golden.seam().odometer().distance_m = PLANET_IN_VIEW_M;
    golden.frames(24, steer);
    ASSERT_TRUE(golden.seam().moon().on_screen());
}

// The player has turned away until the planet is a screen's width right of the centre, and keeps
// steering: two seconds and a bit later the countdown stands at 3.
void off_course(GoldenFlight& golden) {
    FlightSeam seam = golden.seam();
    seam.odometer().distance_m = PLANET_IN_VIEW_M;
    const double depth = Moon::depth_for_distance(PLANET_IN_VIEW_M);
    seam.ship().camera_yaw = -seam.width() / Moon::parallax_for_depth(depth);
    golden.frames(6, steer);
    ASSERT_TRUE(seam.arrival().moon_out_time.has_value());
    golden.wait(2.3);
    golden.frame(steer);
}

// The approach fast-forwarded to the arrival, then on to half-way through the fade to black.
void arrival(GoldenFlight& golden) {
    FlightSeam seam = golden.seam();
    seam.odometer().distance_m = 200000;
    for (int frame = 0; frame < 60 && !seam.arrival().running; ++frame) {
        golden.frame([](TravelGame& f) { FlightSeam(f).odometer().distance_m -= 5000; });
    }
    ASSERT_TRUE(seam.arrival().running);
    golden.wait(seam.arrival().end_seconds + seam.arrival().fade_seconds / 2.0);
    golden.frame();
    ASSERT_GT(seam.arrival().fade_alpha, 0);
    ASSERT_GT(seam.arrival().logo_alpha, 0);
}

// ---- The table ----

struct Scene {
    const char* name;
    bool show_controls;
    void (*compose)(GoldenFlight&);
};

struct Size {
    int width;
    int height;
};

// A way the pixels are computed. In the SIMD build, either what the processor offers is chosen at
// run time (AVX2 sampling, the AVX-512 debris layer) or that choice is switched off, leaving the
// baseline the compiler targets (SSE2); the portable build has plain C++ only.
struct PixelPath {
    const char* name;
    PixelPaths paths;
};

std::vector<Scene> scenes() {
    if (ENABLE_PLANET && ENABLE_ARRIVAL_SEQUENCE) {
        return {{"planet_trail", false, planet_trail},
                {"off_course", false, off_course},
                {"arrival", false, arrival}};
    }
    // The planet shows in every flight frame of a build with it: those frames are another set.
    if (ENABLE_PLANET || ENABLE_ARRIVAL_SEQUENCE) {
        return {};
    }
    return {{"start_screen", true, start_screen},
            {"flying", false, flying},
            {"exit_over_flying", false, exit_over_flying},
            {"game_over", false, game_over},
            {"exit_over_game_over", false, exit_over_game_over}};
}

std::vector<PixelPath> pixel_paths() {
#if defined(QUARLEN_PORTABLE_PIXELS)
    return {{"PlainCpp", PixelPaths::baseline()}};
#else
    return {{"WidestSimd", PixelPaths{}}, {"BaselineSimd", PixelPaths::baseline()}};
#endif
}

using GoldenCase = std::tuple<Scene, Size, PixelPath>;

// How the cases read in the test runner's output.
void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << 'x' << size.height;
}
void PrintTo(const PixelPath& path, std::ostream* out) {
    *out << path.name;
}

// The state and the size, as the stored PNG is named.
std::string frame_name(const Scene& scene, const Size& size) {
    return std::string(scene.name) + "_" + std::to_string(size.width) + "x" +
           std::to_string(size.height);
}

class GoldenFrame : public ::testing::TestWithParam<GoldenCase> {
  protected:
    void SetUp() override {
        ensure_sdl();
        static bool audio_open = false;
        if (!audio_open) {
            open_flight_audio();
            audio_open = true;
        }
    }
};

TEST_P(GoldenFrame, MatchesTheStoredFrame) {
    const auto& [scene, size, path] = GetParam();
    GoldenFlight golden(size.width, size.height, scene.show_controls, path.paths);
    ASSERT_NO_FATAL_FAILURE(scene.compose(golden));
    const std::string name = frame_name(scene, size);
    const GoldenImage stored(name + ".png", name + "_" + path.name);
    EXPECT_EQ(stored.check(golden.screen()), "");
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenFrame);

INSTANTIATE_TEST_SUITE_P(
    Frames, GoldenFrame,
    ::testing::Combine(::testing::ValuesIn(scenes()),
                       // At 1080 lines every layout length is scaled by 1.5, and truncated.
                       ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                       ::testing::ValuesIn(pixel_paths())),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        return frame_name(std::get<Scene>(info.param), std::get<Size>(info.param)) + "_" +
               std::get<PixelPath>(info.param).name;
    });

}  // namespace
}  // namespace quarlen::test
