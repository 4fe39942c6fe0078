#pragma once

#include "core/Settings.h"
#include "flight/FlightSeam.h"
#include "flight/TravelGame.h"
#include "platform/PixelPaths.h"
#include "platform/Sdl.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quarlen::test {

// A flight composed off-screen whose every input is fixed: the random source seeded, the wall
// clock and the frame clock's measurement moved by exactly one frame interval a frame, the aim
// point set by the script. The same script therefore draws the same frames on every run.
class GoldenFlight {
  public:
    // Length of every frame, milliseconds: a measured 62.5 frames a second, exact in binary so
    // that the counter shows the same whole number however many frames it has averaged.
    static constexpr double FRAME_MS = 16.0;
    static constexpr std::uint64_t SEED = 20240917;

    // A flight to the Moon, on the controls screen when show_controls, drawn with the paths and
    // laid out for a display of the frame's size.
    GoldenFlight(int width, int height, bool show_controls, PixelPaths paths = {});
    // As above, laid out with the given settings.
    GoldenFlight(int width, int height, bool show_controls, const Settings& layout,
                 PixelPaths paths = {});
    GoldenFlight(const GoldenFlight&) = delete;
    GoldenFlight& operator=(const GoldenFlight&) = delete;

    // One turn of the frame loop as the game runs it, input aside: the clock's tick, `script`,
    // the steering and the world step (not on the game-over screen), and the drawing.
    void frame(const std::function<void(TravelGame&)>& script = {});
    void frames(int count, const std::function<void(TravelGame&)>& script = {});
    // Twenty frames of flight, then one with a rock put dead ahead, point-blank: the world step of
    // that frame finds the crash.
    void crash_dead_ahead();
    // Time passing on the wall clock alone, seconds, as while the player flies on.
    void wait(double seconds) { now_ += seconds; }

    TravelGame& flight() { return *flight_; }
    FlightSeam seam() { return FlightSeam(*flight_); }
    SDL_Surface* screen() { return screen_.get(); }

  private:
    SurfacePtr screen_;
    double now_;
    std::unique_ptr<TravelGame> flight_;
};

}  // namespace quarlen::test
