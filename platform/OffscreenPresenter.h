#pragma once

#include "platform/ChangedRects.h"
#include "platform/Presenter.h"

namespace quarlen {

// Shows nothing: frames stay on a surface of their own (tests, the benchmark). It keeps time and
// notes what each frame changed as a presenter of a window does.
class OffscreenPresenter final : public Presenter {
  public:
    // Frames composed on `frame`, which outlives the presenter.
    explicit OffscreenPresenter(SDL_Surface* frame) : frame_(frame) {}

    SDL_Surface* frame() override { return frame_; }
    void show(const TileGrid& changed, FrameClock& clock) override;
    void note(const SDL_Event& event) override;
    const std::vector<SDL_Rect>& last_rects() const override { return rects_.rects(); }
    // No window: its coordinates are the frame's.
    SDL_Rect window_place() const override { return SDL_Rect{0, 0, frame_->w, frame_->h}; }

  private:
    SDL_Surface* frame_;
    ChangedRects rects_;
};

}  // namespace quarlen
