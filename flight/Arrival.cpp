/*
 * Runs the end of a flight as a small clockwork driven by the caller's `now`. watch_planet starts
 * it, after which lost_off_course is always false and step turns elapsed seconds into speed,
 * opacities and cues.
 */
#include "flight/Arrival.h"

#include "core/Settings.h"

#include <algorithm>

namespace quarlen {

namespace {
constexpr int OPAQUE = 255;
}  // namespace

// Slowing, fading and logo add up to 4 + 1 + 1 = 6 seconds for Mars and 8 + 3 + 4 = 15 for the
// Moon.
Arrival::Arrival(bool mars_on)
    : end_seconds(mars_on ? 4 : 8),
      fade_seconds(mars_on ? 1 : 3),
      logo_seconds(mars_on ? 1 : 4),
      shows_logo(!mars_on) {}

bool Arrival::lost_off_course(bool planet_on_screen, double now) {
    if (running) {
        return false;
    }
    if (planet_on_screen) {
        moon_out_time.reset();
        return false;
    }
    // The first step off screen only notes the time; one step back on screen clears it, so
    // absences don't add up.
    if (!moon_out_time) {
        moon_out_time = now;
        return false;
    }
    return now - *moon_out_time >= TIME_TO_BACK;
}

void Arrival::watch_planet(double planet_height, double ui_scale, double now) {
    const double trigger_height = TRIGGER_HEIGHT_SHARE * BASE_HEIGHT * ui_scale;
    if (!running && planet_height >= trigger_height) {
        running = true;
        start_time = now;
    }
}

Arrival::Cue Arrival::step(double now) {
    if (!running || !start_time) {
        min_kmh = CRUISE_KMH;
        return {};
    }
    const double elapsed = now - *start_time;
    const double slowing = std::min(elapsed / end_seconds, 1.0);
    // Two seconds into Mars's four, slowing is 0.5 and the floor reads 20000.
    min_kmh = static_cast<int>(CRUISE_KMH - (CRUISE_KMH - ARRIVED_KMH) * slowing);
    if (elapsed < end_seconds) {
        return {};
    }
    Cue cue;
    if (!audio_fade_started) {
        cue.fade_out_sounds = true;
        audio_fade_started = true;
    }
    const double fading = std::min((elapsed - end_seconds) / fade_seconds, 1.0);
    fade_alpha = static_cast<int>(OPAQUE * fading);
    logo_alpha = shows_logo ? static_cast<int>(OPAQUE * fading) : 0;
    cue.ends = elapsed >= end_seconds + fade_seconds + logo_seconds;
    return cue;
}

}  // namespace quarlen
