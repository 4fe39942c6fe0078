#pragma once

#include "core/Settings.h"
#include "flight/FlightOptions.h"
#include "quarlen/run_travel.h"

#include <functional>

namespace quarlen {

class TravelGame;

// Called with each flight of a run once it is built, before its first frame.
using FlightBuilt = std::function<void(TravelGame& flight)>;

// The layout a host's travel gets on `screen`: the surface's own when the options ask for it,
// otherwise the display's.
Settings travel_settings(const SDL_Surface& screen, const TravelOptions& travel,
                         const Settings& display);

// run_travel with the settings worked out once at start-up and what every flight of the run takes
// from its host (the presenter, the wall clock, the frame-rate cap); `screen` is the presenter's
// frame when one is given, else frames stay on it. on_flight_built, when given,
// sees each flight first: tests look into the flights of a real run and steer them.
FlightResult run_travel(SDL_Surface* screen, bool mars_on, const Settings& settings,
                        const FlightOptions& options, const FlightBuilt& on_flight_built = {});

}  // namespace quarlen
