#pragma once

#include "quarlen/run_travel.h"

#include <functional>

namespace quarlen {

class TravelGame;

// Called with each flight of a run once it is built, before its first frame.
using FlightBuilt = std::function<void(TravelGame& flight)>;

// run_travel, handing each flight it builds to on_flight_built first: tests look into the flights
// of a real run and steer them.
FlightResult run_travel(SDL_Surface* screen, bool mars_on, const FlightBuilt& on_flight_built);

}  // namespace quarlen
