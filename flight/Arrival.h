#pragma once

#include <optional>

namespace quarlen {

// The approach to the destination, on wall-clock seconds: the off-course timer while the planet is
// off screen, the trigger that starts the arrival once the planet looms large, and the arrival's
// phases (slowing, then the fade to black, then the end).
struct Arrival {
    // The lowest km/h the readout shows outside the arrival, and at its slowest.
    static constexpr int CRUISE_KMH = 30000;
    static constexpr int ARRIVED_KMH = 10000;
    // The planet's drawn height that starts the arrival, as a share of the screen height of the
    // reference layout (times UI_SCALE, pixels).
    static constexpr double TRIGGER_HEIGHT_SHARE = 0.55;

    // What the end of a world step asks of the flight.
    struct Cue {
        // Fade the loops and the music out: once, when the fade to black begins.
        bool fade_out_sounds = false;
        // The flight is over.
        bool ends = false;
    };

    // The phases for a flight to Mars (short, no logo) or to the Moon.
    explicit Arrival(bool mars_on);

    // One world step of the off-course timer at `now`, with the planet on screen or not; whether
    // it has now been off for TIME_TO_BACK seconds. Once the arrival runs the timer stops, and a
    // planet off screen can no longer lose the flight.
    bool lost_off_course(bool planet_on_screen, double now);
    // The trigger: the arrival begins at `now` once the planet's drawn height, pixels, reaches
    // the trigger height at ui_scale, wherever the planet stands on screen.
    void watch_planet(double planet_height, double ui_scale, double now);
    // The arrival's timing at the end of a world step at `now`.
    Cue step(double now);

    // Phase lengths, seconds: slowing, fading, logo.
    int end_seconds;
    int fade_seconds;
    int logo_seconds;
    // The Moon's arrival shows the logo.
    bool shows_logo;

    // Wall-clock second the planet left the screen, absent while it is on screen.
    std::optional<double> moon_out_time;
    // The arrival runs, from when; once begun it runs to the end of the flight.
    bool running = false;
    std::optional<double> start_time;
    // Lowest km/h the readout shows now.
    int min_kmh = CRUISE_KMH;
    // Opacities of the black fade and the logo, 0 ... 255.
    int fade_alpha = 0;
    int logo_alpha = 0;
    // The loops and the music have been told to fade out.
    bool audio_fade_started = false;
};

}  // namespace quarlen
