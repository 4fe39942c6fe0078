#pragma once

#include "bench/FrameStats.h"
#include "core/Settings.h"
#include "platform/AssetStore.h"
#include "platform/PixelPaths.h"
#include "platform/Sdl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarlen {
class TravelGame;
}

namespace quarlen::bench {

// Resident size around a series of restarts, kilobytes (0 where it cannot be read).
struct MemoryGrowth {
    long start_kb = 0;
    long end_kb = 0;
};

// Times whole frames of real flights on one off-screen frame of a given size. A timed frame is the
// world step (unless the game is over), the composition and the present, as in the frame loop.
class FlightBench {
  public:
    // World steps run untimed before a flying scenario, so the field is spread as in play.
    static constexpr int SETTLE_STEPS = 600;
    static constexpr int WARMUP_FRAMES = 10;
    // Frames until the longest-lived debris of a hit is gone.
    static constexpr int DEBRIS_FRAMES = 45;
    static constexpr int HITS_PER_VOLLEY = 3;
    static constexpr int CLOSEUP_FRAMES = 20;

    // Makes the settings for a w x h display and the frame; SDL, SDL_ttf and the mixer must be
    // up.
    // Flights on a width x height frame, drawn with the given SIMD paths.
    FlightBench(int width, int height, PixelPaths paths = {});

    // One fill of the frame plus one copy of the cockpit image as loaded (per-pixel alpha, not
    // run-length encoded): the least a flight frame costs.
    FrameStats floor(int repetitions);
    // One black fill of the whole frame, through SDL: what a screen that redraws only what
    // changed is measured against.
    FrameStats fill(int repetitions);

    FrameStats start(int frames);
    FrameStats cruise(int frames);
    FrameStats topspeed(int frames);
    // `volleys` rounds of three point-blank hits followed by the frames until the debris is gone.
    FrameStats explosion(int volleys);
    // One big asteroid coming straight at the ship, from far to the nearest depth, spinning.
    FrameStats closeup();
    FrameStats exit(int frames);
    FrameStats gameover(int frames);

    // Restarts: each of `restarts` flights (no start screen) is built on the frame the last one
    // left, as the game builds the next flight after a game over, and timed from the start of its
    // construction to the end of its first frame. One untimed flight runs first.
    FrameStats restart(int restarts);

    // Resident size, kilobytes, before and after `restarts` restarts of one run (as restart()
    // builds them, each with its first frame and a game-over frame), measured from after
    // `warmup_restarts` of them: by then the allocator's pools and the run's store are filled, and
    // what still grows is a leak.
    MemoryGrowth memory(int warmup_restarts, int restarts);

  private:
    std::unique_ptr<TravelGame> flying_flight();
    // One restart of a run: a flight built on the frame with the run's store, its first frame and
    // a game-over frame drawn.
    void restart_once(AssetStore& assets);
    // Times frames; `before` runs untimed ahead of each frame's world step, `inside` runs timed
    // ahead of it (e.g. firing).
    std::vector<double> time_frames(TravelGame& flight, int frames,
                                    const std::function<void(TravelGame&, int)>& before,
                                    const std::function<void(TravelGame&, int)>& inside);
    FrameStats timed_flight(TravelGame& flight, int frames,
                            const std::function<void(TravelGame&, int)>& before = {});

    int width_;
    int height_;
    Settings settings_;
    PixelPaths pixel_paths_;
    SurfacePtr frame_;
};

}  // namespace quarlen::bench
