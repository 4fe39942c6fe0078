#pragma once

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "flight/FlightSeam.h"
#include "flight/TravelGame.h"
#include "quarlen/flight_audio.h"
#include "sound/ChannelMap.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarlen::test {

// A flight not on the controls screen, lost or not, under the exit confirmation or not.
inline FlightMode mode_showing(bool exit_confirmation, bool game_over) {
    return {.state = game_over ? FlightState::game_over : FlightState::flying,
            .overlay = exit_confirmation ? FlightOverlay::exit_confirmation : FlightOverlay::none};
}

// A real flight on an off-screen 1280 x 720 frame, with the real mixer on the dummy driver and
// events pushed into SDL's own queue.
class FlightFixture : public ::testing::Test {
  protected:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    void SetUp() override {
        ensure_sdl();
        static bool audio_open = false;
        if (!audio_open) {
            open_flight_audio();
            audio_open = true;
        }
        frame_ = make_frame(WIDTH, HEIGHT);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        counters().clear();
    }

    std::unique_ptr<TravelGame> make_flight(bool show_controls = false, bool mars_on = false) {
        return std::make_unique<TravelGame>(frame_.get(), settings_, mars_on, show_controls,
                                            flight_options());
    }

    // What the fixture's flights take: no frame-rate cap, and flight_clock.
    FlightOptions flight_options() const {
        FlightOptions options;
        options.wall_clock = flight_clock;
        options.frame_cap = 0;
        return options;
    }

    // The settings of the display the flights are laid out for.
    const Settings& settings() const { return settings_; }

    static void push(const SDL_Event& event) {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    static void push_key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.state = SDL_PRESSED;
        push(event);
    }
    static void push_mouse_button(Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        event.button.state = SDL_PRESSED;
        push(event);
    }
    static void push_gamepad_button(Uint8 button) {
        SDL_Event event{};
        event.type = SDL_JOYBUTTONDOWN;
        event.jbutton.button = button;
        event.jbutton.state = SDL_PRESSED;
        push(event);
    }
    static void push_window_close() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    // Puts the flight's first asteroid in view at depth z, its centre at (sx, sy) on the screen and
    // with the given drawn radius: a crash test then weighs it against the ship.
    static Asteroid& rock_at(TravelGame& flight, double z, double sx, double sy,
                             double real_radius) {
        Asteroid& rock = FlightSeam(flight).asteroid_field().asteroids.front();
        rock.visible = true;
        rock.z = z;
        rock.sx = sx;
        rock.sy = sy;
        rock.real_radius = real_radius;
        return rock;
    }

    // Holds accelerate through steering-and-throttle steps until the low hum has eased down to
    // silence (channel volume 0), as on a long boost toward top speed; returns whether it did.
    static bool boost_until_low_hum_is_silent(TravelGame& flight) {
        constexpr int MOST_STEPS = 3000;
        InputFPS& input = *FlightSeam(flight).input();
        input.accelerate = true;
        for (int step = 0; step < MOST_STEPS && Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1) > 0;
             ++step) {
            flight.handle_input();
        }
        input.accelerate = false;
        return Mix_Volume(TRAVEL_LOW_ENGINE_CHANNEL, -1) == 0;
    }

    SDL_Surface* frame() { return frame_.get(); }

    // The wall clock of the flights the fixture builds: the system clock unless a test sets one
    // it moves by hand.
    WallClock flight_clock;

  private:
    const Settings settings_ = make_settings(WIDTH, HEIGHT);
    SurfacePtr frame_;
};

}  // namespace quarlen::test
