/*
 * Hands each frame's changed tiles to rects_, then waits on the clock; an expose event requests a
 * whole frame next.
 */
#include "platform/OffscreenPresenter.h"

namespace quarlen {

void OffscreenPresenter::show(const TileGrid& changed, FrameClock& clock) {
    rects_.join(changed);
    clock.await_deadline();
}

void OffscreenPresenter::note(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        rects_.whole_next();
    }
}

}  // namespace quarlen
