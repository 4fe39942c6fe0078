#pragma once

#include "quarlen/flight_result.h"
#include "quarlen/game_error.h"

#include <SDL.h>

#include <string>

namespace quarlen {

// How a host wants its travel laid out and where the game's data lies.
struct TravelOptions {
    // Lay the flight out for the surface's own size (its height / 720 scales every length), as the
    // stand-alone game is on a display of that size. False: for the primary display's size, as
    // the stand-alone game is laid out, whatever the window's size.
    bool layout_for_surface = false;
    // The folder holding images/, sounds/ and fonts/ (the installed package's QUARLEN_DATA_DIR).
    // Empty: those folders are looked for in the working directory.
    std::string data_dir;
};

// Runs flights on the window surface until one ends without a restart request, and returns its
// result, which always holds the duration. The first flight opens on the controls screen.
//
// Before the call, on the main thread (the one that started SDL's video): SDL started with at
// least SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER (events and joysticks come with them),
// TTF_Init(), and the audio output opened with open_flight_audio() (quarlen/flight_audio.h).
// `screen` is SDL_GetWindowSurface() of a window that no SDL renderer draws.
//
// While it runs, the travel takes over: every event in SDL's queue (it reads them all), the
// mixer's channels and music (what they played is stopped), and the pointer, which it reads for
// the crosshair; the cursor is left shown or hidden as the host set it. It returns with the mixer's
// volumes and pauses as the host left them and the flight's music stopped; with the fonts it opened
// closed, so TTF_Quit() may follow at once; and, when a window close (SDL_WINDOWEVENT_CLOSE) or
// SDL_QUIT ended it, with those events in SDL's queue again for the host to see.
//
// A resize of the window during the run is followed: the flights go on at their size, in the
// middle of the window with black around; as after any resize, ask SDL for the window's surface
// again afterwards.
//
// Throws GameError when `screen` is null or belongs to a window an SDL renderer draws (before
// anything is built), and when an asset cannot be loaded or a sound cannot start.
FlightResult run_travel(SDL_Surface* screen, bool mars_on);
// As above, laid out and loading its data as the options say.
FlightResult run_travel(SDL_Surface* screen, bool mars_on, const TravelOptions& options);

}  // namespace quarlen
