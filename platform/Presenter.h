#pragma once

#include "platform/FrameClock.h"
#include "platform/TileGrid.h"

#include <SDL.h>

#include <vector>

namespace quarlen {

// Shows finished frames. It gives the surface frames are composed on (the window's own surface,
// or a frame of its own that it copies to the screen) and decides when each is shown: it waits
// for the frame clock's deadline, and for the display where it waits for its vertical blank.
// A run owns one and lends it to each flight.
class Presenter {
  public:
    Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;
    virtual ~Presenter() = default;

    // The surface frames are composed on, of the frame's size; the same one for the presenter's
    // whole life, and it keeps its pixels from frame to frame.
    virtual SDL_Surface* frame() = 0;
    // Shows the frame where `changed`, a grid over it, marks it changed, once `clock`'s deadline
    // for the frame has come. Throws GameError when SDL cannot.
    virtual void show(const TileGrid& changed, FrameClock& clock) = 0;
    // An event from the queue, seen before the frame is composed: after an expose, a resize or a
    // lost graphics device the next frame is shown whole.
    virtual void note(const SDL_Event& event) = 0;
    // What the last show() took from the frame, in frame pixels.
    virtual const std::vector<SDL_Rect>& last_rects() const = 0;
    // Where the frame lies in the window, in the window's coordinates (those of its mouse
    // events): the pointer is read relative to it. Throws GameError when SDL cannot tell.
    virtual SDL_Rect window_place() const = 0;
};

}  // namespace quarlen
