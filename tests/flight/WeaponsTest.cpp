/*
 * Checks what a shot costs, which asteroid it hits, and the score, debris and sound that follow.
 * The fixture hides the field's own asteroids, so that a shot can only meet rocks a test has
 * placed. Some tests call fire_laser() with a chosen aim point; others go through fire(), which
 * needs charge, or through real frames fed with mouse and gamepad events. Tests that compare
 * charge across frames first stop the recharge.
 */
#include "tests/flight/FlightFixture.h"

#include "sound/ChannelMap.h"

#include <ostream>
#include <vector>

namespace quarlen::test {
namespace {

class WeaponsTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        flight_ = make_flight();
        for (Asteroid& asteroid : flight_seam().asteroid_field().asteroids) {
            asteroid.visible = false;
        }
    }

    // Puts an asteroid in sight with a hit box of its own.
    Asteroid& place(std::size_t index, SDL_Rect hitbox, double z) {
        // Takes over an existing slot of the field; at() throws if the index is past its end. A
        // hit refills the slot instead of removing it, so the returned reference still works after
        // a shot.
        Asteroid& asteroid = flight_seam().asteroid_field().asteroids.at(index);
        asteroid.visible = true;
        asteroid.hitbox = hitbox;
        asteroid.z = z;
        asteroid.sx = hitbox.x + hitbox.w / 2.0;
        asteroid.sy = hitbox.y + hitbox.h / 2.0;
        // Fixed values that make scores predictable: scale 2.5 is worth 500 / 2.5 = 200 points and
        // speed factor 0.9 is worth (0.9 - 0.8) x 500 = 50. The size of 40 sets the debris count.
        asteroid.scale_factor = 2.5;
        asteroid.speed_factor = 0.9;
        asteroid.size = 40;
        return asteroid;
    }

    FlightSeam flight_seam() { return FlightSeam(*flight_); }

    std::unique_ptr<TravelGame> flight_;
};

// A charge of exactly 2.5 is enough and drops to 0; 2.4 fires nothing and is not spent.
TEST_F(WeaponsTest, AShotNeedsTheFullCostOfCharge) {
    flight_seam().laser_bank().charge = 2.5;
    flight_->fire();
    EXPECT_DOUBLE_EQ(flight_seam().laser_bank().charge, 0.0);
    EXPECT_EQ(flight_seam().effects().lasers.size(), 2u) << "both guns fire on every shot";

    flight_seam().effects().lasers.clear();
    flight_seam().laser_bank().charge = 2.4;
    flight_->fire();
    EXPECT_DOUBLE_EQ(flight_seam().laser_bank().charge, 2.4);
    EXPECT_TRUE(flight_seam().effects().lasers.empty());
}

// The guns sit 65 pixels to either side of x = 640. Aiming midway between them makes the left bolt
// fly right and the right bolt fly left.
TEST_F(WeaponsTest, BoltsLeaveBothGunsTowardTheAimPoint) {
    flight_->fire_laser({640, 300});
    ASSERT_EQ(flight_seam().effects().lasers.size(), 2u);
    EXPECT_DOUBLE_EQ(flight_seam().effects().lasers[0].x, 575);
    EXPECT_DOUBLE_EQ(flight_seam().effects().lasers[0].y, 570);
    EXPECT_DOUBLE_EQ(flight_seam().effects().lasers[1].x, 705);
    EXPECT_DOUBLE_EQ(flight_seam().effects().lasers[1].y, 570);
    EXPECT_GT(flight_seam().effects().lasers[0].vx, 0.0);
    EXPECT_LT(flight_seam().effects().lasers[1].vx, 0.0);
}

TEST_F(WeaponsTest, OnlyTheNearerOfTwoAsteroidsUnderTheCrosshairIsHit) {
    Asteroid& far_rock = place(13, {600, 280, 80, 80}, 1200);
    place(14, {620, 290, 40, 40}, 500);
    flight_->fire_laser({640, 300});
    EXPECT_EQ(counters().asteroids_destroyed, 1);
    // A hit draws a new depth, so an unchanged one shows that the rock was spared.
    EXPECT_EQ(far_rock.z, 1200) << "the farther asteroid is untouched";
    EXPECT_EQ(flight_seam().effects().score_popups.size(), 1u);
}

TEST_F(WeaponsTest, AShotPassesThroughTheStaleHitBoxOfARockOutOfSight) {
    place(13, {600, 280, 80, 80}, 1200);
    // Nearer, and first in the walk, but out of sight: its box is the one of its last drawing.
    Asteroid& hidden = place(14, {600, 280, 80, 80}, 500);
    // Has to follow place(), which makes the rock visible.
    hidden.visible = false;
    flight_->fire_laser({640, 300});
    EXPECT_EQ(counters().asteroids_destroyed, 1) << "the rock in sight behind it is hit";
    EXPECT_EQ(hidden.z, 500) << "the rock out of sight is untouched";
}

struct EdgeCase {
    SDL_Point aim;
    bool hits;
};

// GoogleTest finds this overload by the argument's type and uses it to name the aim point in
// failure messages.
void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << "aim (" << c.aim.x << ", " << c.aim.y << ")";
}

class HitboxEdgeTest : public WeaponsTest, public ::testing::WithParamInterface<EdgeCase> {};

// A box at 100 with a width of 50 covers 100 to 149, so 149 hits and 150 misses. Each miss is
// outside on one axis only, so each edge is tested alone.
TEST_P(HitboxEdgeTest, RightAndBottomEdgesAreOutside) {
    place(0, {100, 100, 50, 50}, 1000);
    flight_->fire_laser(GetParam().aim);
    EXPECT_EQ(counters().asteroids_destroyed, GetParam().hits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, HitboxEdgeTest,
                         ::testing::Values(EdgeCase{{100, 100}, true}, EdgeCase{{149, 149}, true},
                                           EdgeCase{{150, 120}, false}, EdgeCase{{120, 150}, false},
                                           EdgeCase{{99, 120}, false}));

TEST_F(WeaponsTest, WorkedScoreIsTruncatedAndCounted) {
    flight_seam().ship().speed = 210;  // speed ratio 0.5
    // Size gives 200, depth 1000 / 1600 x 300 = 187.5 and rock speed 50, together 437.5. The
    // ship's speed ratio of 0.5 brings about 200 more, and the fraction is cut off: 637.
    place(5, {600, 280, 80, 80}, 1000);
    counters().points = 100;
    flight_->fire_laser({640, 300});
    EXPECT_EQ(counters().score, 637);
    // The points add up over hits, here 100 + 637, while score holds the worth of the latest hit
    // alone.
    EXPECT_EQ(counters().points, 737);
    ASSERT_EQ(flight_seam().effects().score_popups.size(), 1u);
    EXPECT_EQ(flight_seam().effects().score_popups.front().points, 637);
    // Depth 1000 gives a hit depth factor of 1 - 850 / 1450.
    const double factor = 1 - 850.0 / 1450.0;
    // The factor is about 0.414, so (8 + 8.28) x 8.8 = 143.2, cut to 143 particles.
    const auto expected_debris = static_cast<std::size_t>((8 + factor * 20) * (0.8 + 40 * 0.2));
    EXPECT_EQ(flight_seam().effects().explosions.size(), expected_debris);
}

TEST_F(WeaponsTest, ASecondShotInTheSameFrameHitsTheReplacedAsteroidWithItsNewValues) {
    Asteroid& rock = place(2, {600, 280, 80, 80}, 1000);
    flight_->fire_laser({640, 300});
    ASSERT_EQ(counters().asteroids_destroyed, 1);
    // The reset drew a new depth, scale and speed but kept the old place and hit box.
    EXPECT_TRUE(rock.visible);
    // These values must be read between the two shots, because the second hit redraws them. The
    // ship is at cruise speed, so its speed adds nothing to the score.
    const double size_score = 500 / rock.scale_factor;
    const double distance_score = rock.z / 1600 * 300;
    const double speed_score = (rock.speed_factor - 0.8) * 500;
    const auto expected = static_cast<long long>(size_score + distance_score + speed_score);

    flight_->fire_laser({640, 300});
    EXPECT_EQ(counters().asteroids_destroyed, 2);
    EXPECT_EQ(counters().score, expected);
}

TEST_F(WeaponsTest, DebrisCountGrowsWithFactorAndSizeWithoutCap) {
    struct DebrisCase {
        double factor;
        int size;
        std::size_t count;
    };
    // The count is (8 + 20 x factor) x (0.8 + 0.2 x size), truncated. For 0.55 and 40 that is 19 x
    // 8.8 = 167.2, so 167; for 1.0 and 2000 it is 28 x 400.8 = 11222.4, so 11222.
    for (const DebrisCase c : {DebrisCase{0.0, 8, 19}, DebrisCase{0.55, 40, 167},
                               DebrisCase{1.0, 280, 1590}, DebrisCase{1.0, 2000, 11222}}) {
        // Explosions append to the list, so the previous case's debris has to go first.
        flight_seam().effects().explosions.clear();
        flight_->create_explosion(640, 360, c.factor, c.size);
        EXPECT_EQ(flight_seam().effects().explosions.size(), c.count)
            << "factor " << c.factor << " size " << c.size;
    }
}

TEST_F(WeaponsTest, AsteroidExplosionVolumeFollowsTheHitDepth) {
    struct VolumeCase {
        double z;
        int volume;
    };
    // Depths outside 150 to 1600 count as the nearer end: 100 is as loud as 150, and 2000 as quiet
    // as 1600. The fall is not linear, as the middle depth 875 gives 37 and not 67.
    for (const VolumeCase c : {VolumeCase{150, 128}, VolumeCase{100, 128}, VolumeCase{875, 37},
                               VolumeCase{1600, 6}, VolumeCase{2000, 6}}) {
        // Placed again for each case, since the last hit changed the rock's depth.
        place(0, {600, 280, 80, 80}, c.z);
        flight_->fire_laser({640, 300});
        // A volume of -1 only asks for the channel's current setting.
        EXPECT_EQ(Mix_Volume(TRAVEL_ASTEROID_CHANNEL, -1), c.volume) << "depth " << c.z;
    }
}

TEST_F(WeaponsTest, ShotsWorkUnderTheExitConfirmation) {
    flight_seam().set_mode(
        {.state = FlightState::flying, .overlay = FlightOverlay::exit_confirmation});
    place(3, {600, 280, 80, 80}, 700);
    // fire() takes no aim point and shoots where the input aims.
    flight_seam().input()->aim_x = 640;
    flight_seam().input()->aim_y = 300;
    flight_->fire();
    EXPECT_DOUBLE_EQ(flight_seam().laser_bank().charge, 97.5);
    EXPECT_EQ(counters().asteroids_destroyed, 1);
}

// A left click in a real frame, in each state it can meet after the controls screen.
TEST_F(WeaponsTest, AClickFiresUnderTheExitConfirmationButNeverAfterACrash) {
    const struct {
        const char* what;
        bool crashed;
        bool exit_confirmation;
        bool fires;
    } cases[] = {
        {"flying", false, false, true},
        {"exit confirmation over flying", false, true, true},
        {"game over", true, false, false},
        {"exit confirmation over game over", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from nonzero counters, so that the points set to 0 by a crash can be told from
        // points that were never there.
        counters() = ScoreCounters{3, 500, 120};
        auto flight = make_flight();
        FlightSeam seam(*flight);
        // Frames take real time, and any recharge would blur the exact 97.5 expected below.
        seam.laser_bank().recharge_rate = 0;
        if (c.crashed) {
            rock_at(*flight, 20, WIDTH / 2, HEIGHT / 2, 100);
            flight->check_collisions();
            ASSERT_EQ(flight->state(), FlightState::game_over);
        }
        // The Escape press gets a frame of its own, so the panel is already open when the click
        // arrives. Over a crash it must leave the state at game over.
        if (c.exit_confirmation) {
            push_key(SDLK_ESCAPE);
            flight->run_frame();
            ASSERT_EQ(flight->overlay(), FlightOverlay::exit_confirmation);
            ASSERT_EQ(flight->state(), c.crashed ? FlightState::game_over : FlightState::flying);
        }
        // Taken after the crash and the panel's frame, so only the click's effect is compared.
        const ScoreCounters before = counters();
        // A rock in sight that covers the whole screen, wherever the pointer is.
        Asteroid& target = seam.asteroid_field().asteroids.back();
        target.visible = true;
        target.hitbox = {0, 0, WIDTH, HEIGHT};
        target.z = 700;

        push_mouse_button(SDL_BUTTON_LEFT);
        flight->run_frame();

        EXPECT_DOUBLE_EQ(seam.laser_bank().charge, c.fires ? 97.5 : 100.0);
        EXPECT_EQ(counters().asteroids_destroyed, before.asteroids_destroyed + (c.fires ? 1 : 0));
        if (!c.fires) {
            EXPECT_EQ(counters().points, 0) << "the crash's zero stands";
        }
    }
}

TEST_F(WeaponsTest, AClickFiresOneShotHoweverItsEventsFallInFrames) {
    // Per case: the left-button events of each frame, as SDL's queue delivers them.
    const struct {
        const char* what;
        std::vector<std::vector<bool>> frames;  // true: press, false: release
    } cases[] = {
        {"press and release in one frame", {{true, false}}},
        {"press held over several frames", {{true}, {}, {}}},
        {"press, release, press in one frame", {{true, false, true}}},
    };
    for (const auto& c : cases) {
        auto flight = make_flight();
        FlightSeam seam(*flight);
        seam.laser_bank().recharge_rate = 0;
        // A frame runs even when its list of events is empty. That is how the held button gets its
        // chance to fire again, which it must not do.
        for (const std::vector<bool>& events : c.frames) {
            for (const bool pressed : events) {
                SDL_Event event{};
                event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
                push(event);
            }
            flight->run_frame();
            // Comparing addresses picks out the first frame, which works because the loop takes
            // its elements by reference. The shot must come in that very frame, not later.
            if (&events == &c.frames.front()) {
                EXPECT_EQ(seam.effects().lasers.size(), 2u) << c.what;
            }
        }
        // After all of a case's frames just one cost of 2.5 is gone from the full 100, even where
        // the button went down twice.
        EXPECT_DOUBLE_EQ(seam.laser_bank().charge, 97.5) << c.what;
    }
}

TEST_F(WeaponsTest, AFireEdgeWithTwoGamepadPressesFiresThreeTimes) {
    // Lets joystick events through while no window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    flight_->run_frame();  // delivers the device and opens it
    ASSERT_TRUE(flight_seam().input()->gamepad_connected());
    // Borrowed from the input, which owns the open joystick, so it must not be used after the
    // input is reset below.
    SDL_Joystick* pad = flight_seam().input()->joystick.get();
    // No recharge in between, however long the frame takes.
    flight_seam().laser_bank().recharge_rate = 0;
    const double charge = flight_seam().laser_bank().charge;

    // Right trigger pulled (the fire edge) and two other buttons pressed in the same frame.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, InputFPS::AXIS_RT, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED), 0);
    flight_->run_frame();

    // One shot for the trigger's edge and one for each of the two buttons: 3 x 2.5 = 7.5.
    EXPECT_DOUBLE_EQ(flight_seam().laser_bank().charge, charge - 3 * 2.5);
    // Destroying the input closes its joystick before the device is detached. The flush then keeps
    // leftover device events away from later tests.
    flight_seam().input().reset();
    SDL_JoystickDetachVirtual(device);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
}  // namespace quarlen::test
