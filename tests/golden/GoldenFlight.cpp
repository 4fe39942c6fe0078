#include "tests/golden/GoldenFlight.h"

#include "core/ScoreCounters.h"
#include "core/Settings.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "tests/support/TestSdl.h"

namespace quarlen::test {

namespace {
// Wall-clock seconds at the start of every golden flight.
constexpr double START_SECONDS = 1000.0;

// The frame, with the settings of a display of its size, which the flight's layout reads.
SurfacePtr frame_for_display(int width, int height) {
    configure_settings(width, height);
    return make_frame(width, height);
}
}  // namespace

GoldenFlight::GoldenFlight(int width, int height, bool show_controls, PixelPaths paths)
    : screen_(frame_for_display(width, height)), now_(START_SECONDS) {
    WallClock::set_source([this] { return now_; });
    counters().clear();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Random::seed(SEED);
    flight_ = std::make_unique<TravelGame>(screen_.get(), false, show_controls, paths);
    flight_->frame_cap = 0;
    // Where the pointer happens to be is no part of the frame.
    flight_->input->aim_x = width * 0.5;
    flight_->input->aim_y = height * 0.42;
}

GoldenFlight::~GoldenFlight() {
    WallClock::reset_source();
}

void GoldenFlight::frame(const std::function<void(TravelGame&)>& script) {
    TravelGame& game = *flight_;
    game.clock.record(FRAME_MS);
    now_ += FRAME_MS / 1000.0;
    if (script) {
        script(game);
    }
    if (!game.game_over) {
        game.handle_input();
        game.update();
    }
    game.draw();
}

void GoldenFlight::frames(int count, const std::function<void(TravelGame&)>& script) {
    for (int i = 0; i < count; ++i) {
        frame(script);
    }
}

}  // namespace quarlen::test
