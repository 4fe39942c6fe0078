#pragma once

#include <SDL.h>

#include <mutex>
#include <vector>

namespace quarlen {

// Watches SDL's queue during a run for window closes and quit requests, so that the ones that
// ended the run can be handed back to the host: the flight reads every event, and a launcher
// would otherwise never learn that its window was closed.
class ClosingEvents {
  public:
    ClosingEvents();
    ~ClosingEvents();
    ClosingEvents(const ClosingEvents&) = delete;
    ClosingEvents& operator=(const ClosingEvents&) = delete;

    // Posts again the event that ended the run and those that came with it: the window closes
    // queued since the quit request before it, and a quit request that followed it and that the
    // flight took from the queue. Stops watching first.
    void post_again(const SDL_Event& ending);

  private:
    static int watch(void* self, SDL_Event* event);
    // Notes the closes and quits already queued when the run starts: the flight takes them too.
    void note_queued();
    void stop_watching();
    // The closes and quits of `seen_` that belong with the ending event.
    std::vector<SDL_Event> closing_group(const SDL_Event& ending) const;

    bool watching_ = false;
    // Events can be pushed from any thread.
    std::mutex lock_;
    std::vector<SDL_Event> seen_;
};

}  // namespace quarlen
