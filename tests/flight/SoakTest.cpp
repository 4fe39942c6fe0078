/*
 * Flies a run of flights for 4000 frames under random keys, pointer moves, clicks, gamepad changes
 * and window closes, and checks after each frame that goes on that the flight's numbers are finite
 * and in range. Each round queues events and updates the shared device state, sometimes forces a
 * crash or an early ring, then runs one frame; a finished flight is destroyed and replaced.
 * Afterwards a flight without input must see its effects run out, and resident memory must stay
 * near the level measured after the first few flights.
 */
#include "tests/flight/FlightFixture.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

namespace quarlen::test {
namespace {

// Held keys and the pointer as the storm leaves them; the flight's input reads them through its
// backend, because the dummy video driver never holds a key or a button down itself.
struct DeviceState {
    // Indexed by scancode, not keycode; 1 means held.
    std::array<Uint8, SDL_NUM_SCANCODES> keys{};
    int mouse_x = 0;
    int mouse_y = 0;
    Uint32 mouse_buttons = 0;
};
// At namespace scope because the backend's lambdas capture nothing. It outlives the single
// flights, so a key held when one ends is still held in the next.
DeviceState devices;

// The pointers and values handed out refer to the one devices object. Resetting it by assignment
// keeps its address, so a key table obtained earlier stays valid and shows the new state.
InputFPS::Backend storm_backend() {
    InputFPS::Backend backend;
    backend.keyboard_state = [](int* count) -> const Uint8* {
        // The count is optional, as in SDL_GetKeyboardState.
        if (count != nullptr) {
            *count = SDL_NUM_SCANCODES;
        }
        return devices.keys.data();
    };
    backend.mouse_state = [](int* x, int* y) -> Uint32 {
        *x = devices.mouse_x;
        *y = devices.mouse_y;
        return devices.mouse_buttons;
    };
    return backend;
}

// Resident set size in bytes.
long resident_bytes() {
    // Linux lists the total size first and the resident size second, both in pages, so the first
    // number is read only to step over it. If the file cannot be read, both stay 0 and so does the
    // result.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A virtual gamepad that comes and goes, with a handle of our own to move its controls.
class StormGamepad {
  public:
    StormGamepad() = default;
    // Not copyable: two owners would close the same handle twice.
    StormGamepad(const StormGamepad&) = delete;
    StormGamepad& operator=(const StormGamepad&) = delete;
    ~StormGamepad() { detach(); }

    // Does nothing while a pad is attached. The 6 axes and 15 buttons match the ranges 0 to 5 and
    // 0 to 14 that gamepad_change() draws from.
    void attach() {
        if (handle_ != nullptr) {
            return;
        }
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(device_);
        ASSERT_NE(handle_, nullptr) << SDL_GetError();
    }
    void detach() {
        if (handle_ == nullptr) {
            return;
        }
        // The handle is closed before its device is removed. Clearing it makes a second detach()
        // and the destructor do nothing, and turns set_axis() and set_button() into no-ops.
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        SDL_JoystickDetachVirtual(device_);
    }
    bool attached() const { return handle_ != nullptr; }
    void set_axis(int axis, Sint16 value) {
        if (handle_ != nullptr) {
            SDL_JoystickSetVirtualAxis(handle_, axis, value);
        }
    }
    void set_button(int button, bool down) {
        if (handle_ != nullptr) {
            SDL_JoystickSetVirtualButton(handle_, button, down ? SDL_PRESSED : SDL_RELEASED);
        }
    }

  private:
    int device_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

class SoakTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        devices = DeviceState{};
        // The pointer starts in the middle of the window rather than in the corner that a zeroed
        // state would mean.
        devices.mouse_x = WIDTH / 2;
        devices.mouse_y = HEIGHT / 2;
    }
    void TearDown() override { devices = DeviceState{}; }

    std::unique_ptr<TravelGame> build_flight(bool show_controls) {
        auto flight = make_flight(show_controls);
        FlightSeam seam(*flight);
        // Swaps the input that make_flight() set up for one that reads the storm's devices. This
        // has to happen before the first frame, or that frame would read the real, idle devices.
        seam.input() = std::make_unique<InputFPS>(WIDTH, HEIGHT, storm_backend());
        return flight;
    }

    // Changes the held state and queues the matching event together, so that code polling the
    // keyboard and code reading events see the same key.
    static void key(SDL_Keycode code, bool down) {
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(code);
        devices.keys[scancode] = down ? 1 : 0;
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = scancode;
        push(event);
    }

    static void mouse_motion() {
        // Now and then far outside the window: the aim point must still stay on screen.
        const int margin = Random::random() < 0.2 ? 2000 : 0;
        // With the margin of 2000 the pointer ranges from -2000 to WIDTH + 1999; with 0 it stays
        // within the window. The relative motion below is drawn on its own and need not match the
        // jump.
        devices.mouse_x = Random::randint(-margin, WIDTH - 1 + margin);
        devices.mouse_y = Random::randint(-margin, HEIGHT - 1 + margin);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = devices.mouse_x;
        event.motion.y = devices.mouse_y;
        event.motion.xrel = Random::randint(-300, 300);
        event.motion.yrel = Random::randint(-300, 300);
        push(event);
    }

    // SDL_BUTTON(n) is the bit 1 << (n - 1), so button 3 sets mask 4. A release may name a button
    // that is not down: the mask then stays as it is, but the event is still sent.
    static void mouse_button(bool down) {
        const Uint8 button = static_cast<Uint8>(Random::randint(1, 3));
        if (down) {
            devices.mouse_buttons |= SDL_BUTTON(button);
        } else {
            devices.mouse_buttons &= ~SDL_BUTTON(button);
        }
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }

    // Without a pad the action only plugs one in. With one, 5 % of the rolls unplug it, 55 % move
    // an axis and 40 % change a button.
    void gamepad_change() {
        if (!gamepad_.attached()) {
            gamepad_.attach();
            return;
        }
        const double roll = Random::random();
        if (roll < 0.05) {
            gamepad_.detach();
        } else if (roll < 0.6) {
            gamepad_.set_axis(Random::randint(0, 5),
                              static_cast<Sint16>(Random::randint(-32768, 32767)));
        } else {
            const int button = Random::randint(0, 14);
            const bool down = Random::random() < 0.5;
            gamepad_.set_button(button, down);
            // Only a press is queued as an event as well; a release changes just the virtual pad's
            // state.
            if (down) {
                push_gamepad_button(static_cast<Uint8>(button));
            }
        }
    }

    // One frame's worth of random input.
    void storm(const TravelGame& flight) {
        static constexpr SDL_Keycode KEYS[] = {SDLK_w,      SDLK_a,       SDLK_s,      SDLK_d,
                                               SDLK_LSHIFT, SDLK_RSHIFT,  SDLK_RETURN, SDLK_ESCAPE,
                                               SDLK_SPACE,  SDLK_KP_ENTER};
        // A count of 0 leaves the frame without new input, though keys and buttons from earlier
        // frames stay held.
        const int count = Random::randint(0, 6);
        for (int i = 0; i < count; ++i) {
            const double roll = Random::random();
            if (roll < 0.35) {
                const SDL_Keycode code = KEYS[Random::index(std::size(KEYS))];
                // Return and Escape end flights and toggle the exit panel; keep them rarer so
                // that flights last long enough to fly and fire.
                if ((code == SDLK_RETURN || code == SDLK_ESCAPE) && Random::random() < 0.85) {
                    // The dropped key still uses up one of the frame's actions.
                    continue;
                }
                key(code, Random::random() < 0.6);
            } else if (roll < 0.55) {
                mouse_motion();
            } else if (roll < 0.7) {
                mouse_button(Random::random() < 0.5);
            } else if (roll < 0.97) {
                // The thresholds are cumulative: 35 % keys, 20 % motion, 15 % mouse buttons, 27 %
                // gamepad, and the last 3 % for a window close. Without the exit panel only a
                // tenth of those closes are sent, or 0.3 % of all actions.
                gamepad_change();
            } else if (flight.overlay() == FlightOverlay::exit_confirmation ||
                       Random::random() < 0.1) {
                // A close under the exit panel must be ignored; elsewhere it ends the flight.
                push_window_close();
            }
        }
    }

    // Needs a flight that is still flying. The collision check is called directly, so the crash is
    // settled before the frame runs.
    static void crash(TravelGame& flight) {
        rock_at(flight, 1, WIDTH / 2.0, HEIGHT / 2.0, 400);
        flight.check_collisions();
        ASSERT_EQ(flight.state(), FlightState::game_over);
    }

    // Belongs to the fixture, not to a flight, so a pad stays plugged in while flights are
    // replaced.
    StormGamepad gamepad_;
};

// Rejects NaN as well as both infinities.
bool finite_point(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// Every invariant that must hold after any frame, whatever the input did.
void check_invariants(TravelGame& flight, int frame) {
    // A failed ASSERT leaves only this function, so the test must ask HasFatalFailure() after the
    // call to stop as well.
    FlightSeam seam(flight);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const SDL_Point aim = seam.input()->get_aim_pos();
    ASSERT_TRUE(aim.x >= 0 && aim.x < seam.width() && aim.y >= 0 && aim.y < seam.height())
        << aim.x << "," << aim.y;
    ASSERT_GE(seam.laser_bank().charge, 0.0);
    ASSERT_LE(seam.laser_bank().charge, LaserBank::MAX_CHARGE);
    // The bounds are cruise speed and top speed, written as numbers.
    ASSERT_GE(seam.ship().speed, 60.0);
    ASSERT_LE(seam.ship().speed, 360.0);
    ASSERT_GE(counters().asteroids_destroyed, 0);
    ASSERT_GE(counters().points, 0);
    ASSERT_GE(counters().score, 0);
    ASSERT_TRUE(std::isfinite(seam.ship().view_dx) && std::isfinite(seam.ship().view_dy));
    ASSERT_TRUE(std::isfinite(seam.odometer().distance_m) &&
                std::isfinite(seam.readout().display_kmh));
    // Screen places come from dividing by depth, so a depth that reached 0 would show up here as
    // an infinite or NaN sx or sy.
    for (const Star& star : seam.starfield().stars) {
        ASSERT_TRUE(finite_point(star.x, star.y) && std::isfinite(star.z));
        ASSERT_TRUE(finite_point(star.sx, star.sy) && finite_point(star.px, star.py));
    }
    for (const DeepStar& star : seam.deep_stars()) {
        ASSERT_TRUE(finite_point(star.x, star.y) && std::isfinite(star.z) &&
                    finite_point(star.sx, star.sy));
    }
    for (const Asteroid& asteroid : seam.asteroid_field().asteroids) {
        ASSERT_TRUE(finite_point(asteroid.x, asteroid.y) && std::isfinite(asteroid.z));
        ASSERT_TRUE(finite_point(asteroid.sx, asteroid.sy) && std::isfinite(asteroid.real_radius));
        ASSERT_TRUE(std::isfinite(asteroid.rotation));
    }
    if (seam.energy_ring()) {
        const EnergyRing& ring = *seam.energy_ring();
        ASSERT_TRUE(finite_point(ring.x, ring.y) && std::isfinite(ring.z) &&
                    finite_point(ring.sx, ring.sy));
        ASSERT_TRUE(std::isfinite(ring.rotation) && std::isfinite(ring.radius));
    }
    // Spent effects leave their lists in the frame their life runs out.
    for (const LaserShot& laser : seam.effects().lasers) {
        ASSERT_TRUE(finite_point(laser.x, laser.y));
        ASSERT_GT(laser.life, 0.0);
        ASSERT_LE(laser.life, laser.max_life);
    }
    for (const ExplosionParticle& particle : seam.effects().explosions) {
        ASSERT_TRUE(finite_point(particle.x, particle.y));
        ASSERT_GT(particle.life, 0);
    }
    for (const ScorePopup& popup : seam.effects().score_popups) {
        ASSERT_TRUE(finite_point(popup.x, popup.y));
        ASSERT_GT(popup.life, 0);
    }
}

TEST_F(SoakTest, ManyFlightsUnderEventStormsKeepEveryInvariant) {
    Random::seed(20240611);
    constexpr int FRAMES = 4000;
    // The first flights fill caches and the allocator's pools. Measuring only at the fourth keeps
    // that one-time growth out of the comparison.
    constexpr int WARM_UP_FLIGHTS = 4;
    // Room for allocator slack and caches; a leaked flight costs tens of megabytes.
    [[maybe_unused]] constexpr long RSS_MARGIN = 48L << 20;

    auto flight = build_flight(true);
    int flights = 1;
    int restarts = 0;
    int crashes = 0;
    int rings = 0;
    [[maybe_unused]] long warm_rss = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        storm(*flight);
        // Made anew in each round, because the flight may have been replaced in the one before.
        FlightSeam seam(*flight);
        if (flight->state() == FlightState::flying) {
            if (Random::random() < 0.01) {
                crash(*flight);
                ++crashes;
            } else if (!seam.energy_ring() && Random::random() < 0.02) {
                // Bring the next ring forward instead of waiting half a minute of world steps.
                seam.ring_timer().seconds_left = 0;
            }
        }
        // The storm seldom sends Return, so this extra press keeps crashed flights from lingering
        // in game over.
        if (flight->state() == FlightState::game_over && Random::random() < 0.1) {
            key(SDLK_RETURN, true);
        }
        const auto result = flight->run_frame();
        // An empty result means that the flight goes on.
        if (result) {
            // As the runner does: a restart starts flying at once, an end starts a new run.
            const bool restart = result->asks_restart();
            restarts += restart ? 1 : 0;
            ASSERT_TRUE(restart || result->duration.has_value());
            if (!restart) {
                ASSERT_GE(*result->duration, 0.0);
            }
            // The old flight goes before the new one is built, so two never exist at once. From
            // here on seam refers to a destroyed flight, which is why the round ends with continue
            // and skips the checks below.
            flight.reset();
            flight = build_flight(!restart);
            // The count starts at 1 for the flight built before the loop, so it reaches 4 at the
            // third replacement.
            if (++flights == WARM_UP_FLIGHTS) {
                warm_rss = resident_bytes();
            }
            continue;
        }
        // Counts frames in which a ring exists, not separate rings.
        rings += seam.energy_ring() ? 1 : 0;
        check_invariants(*flight, frame);
        if (HasFatalFailure()) {
            return;
        }
    }
    // These floors prove that the storm really reached endings, restarts, crashes and rings;
    // without them the invariants could hold merely because little happened.
    EXPECT_GE(flights, 30);
    EXPECT_GE(restarts, 10);
    EXPECT_GE(crashes, 10);
    EXPECT_GT(rings, 0);

    // With the controls left alone and nothing fired, every effect runs out and the lists empty.
    devices = DeviceState{};
    devices.mouse_x = WIDTH / 2;
    devices.mouse_y = HEIGHT / 2;
    gamepad_.detach();
    // Events left over from the storm would otherwise steer or end the quiet flight.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    flight = build_flight(false);
    FlightSeam seam(*flight);
    // One shot, one explosion and one popup put something into each of the three lists that must
    // empty.
    flight->fire();
    flight->create_explosion(WIDTH / 2.0, HEIGHT / 2.0, 1.0, 40);
    seam.effects().score_popups.emplace_back(WIDTH / 2.0, HEIGHT / 2.0, 100, settings());
    // The field's own asteroids may still hit the ship. The loop then stops early and the checks
    // on the lists are skipped, since the effects may not have had their full time.
    for (int frame = 0; frame < 120 && flight->state() != FlightState::game_over; ++frame) {
        ASSERT_FALSE(flight->run_frame().has_value());
    }
    if (flight->state() != FlightState::game_over) {
        EXPECT_TRUE(seam.effects().lasers.empty());
        EXPECT_TRUE(seam.effects().explosions.empty());
        EXPECT_TRUE(seam.effects().score_popups.empty());
    }

#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine, so the resident size says nothing there;
    // its leak check covers the same ground.
    flight.reset();
    // Measured with no flight alive, while the baseline included one.
    EXPECT_LE(resident_bytes(), warm_rss + RSS_MARGIN)
        << "after " << flights << " flights, resident memory grew from " << (warm_rss >> 20)
        << " MiB";
#endif
    std::cout << "[ soak     ] " << flights << " flights, " << restarts << " restarts, " << crashes
              << " crashes, " << rings << " frames with a ring\n";
}

}  // namespace
}  // namespace quarlen::test
