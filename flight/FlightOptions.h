#pragma once

#include "core/Settings.h"
#include "platform/AssetStore.h"
#include "platform/PixelPaths.h"
#include "platform/Presenter.h"
#include "platform/WallClock.h"

namespace quarlen {

// What a flight takes from whoever runs it besides the frame and the settings. The defaults suit
// the game; tests and the benchmark lift the frame-rate cap and move time by hand.
struct FlightOptions {
    // Shows each finished frame, lent by the run and outliving the flight; the flight is built on
    // its frame(). Null: the frames stay on the flight's own surface (tests, the benchmark).
    Presenter* presenter = nullptr;
    // Wall-clock seconds: the flight's duration, the off-course timer and the arrival's phases.
    WallClock wall_clock;
    // Frame-rate cap of the loop, frames per second; 0 lifts it.
    int frame_cap = FPS;
    // The SIMD paths drawing may take; the default is every path this processor offers.
    PixelPaths pixel_paths;
    // What the flights of a run keep from one to the next (scaled images, screens, sounds), lent
    // by the run and outliving the flight; null, the flight loads everything for itself.
    AssetStore* assets = nullptr;
};

}  // namespace quarlen
