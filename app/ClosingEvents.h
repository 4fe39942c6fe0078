#pragma once

#include <SDL.h>

#include <mutex>
#include <vector>

namespace quarlen {

// Watches SDL's queue during a run for window closes and quit requests, so that they can be handed
// back to the host: the flight reads every event, and ignores a close while it asks whether to
// exit, so a launcher would otherwise never learn that its window was closed.
class ClosingEvents {
  public:
    ClosingEvents();
    ~ClosingEvents();
    ClosingEvents(const ClosingEvents&) = delete;
    ClosingEvents& operator=(const ClosingEvents&) = delete;

    // Posts again, in order and once each, every close and quit the run took from the queue,
    // whether it ended the run or not; those still queued stay where they are. Stops watching
    // first.
    void post_again();

  private:
    static int watch(void* self, SDL_Event* event);
    // Notes the closes and quits already queued when the run starts: the flight takes them too.
    void note_queued();
    void stop_watching();
    // The closes and quits of `seen_` that are no longer in the queue.
    std::vector<SDL_Event> taken_from_queue() const;

    bool watching_ = false;
    // Events can be pushed from any thread.
    std::mutex lock_;
    std::vector<SDL_Event> seen_;
};

}  // namespace quarlen
