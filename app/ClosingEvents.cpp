#include "app/ClosingEvents.h"

#include <algorithm>

namespace quarlen {

namespace {

bool is_quit(const SDL_Event& event) {
    return event.type == SDL_QUIT;
}

bool is_window_close(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
}

bool same_event(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type || a.common.timestamp != b.common.timestamp) {
        return false;
    }
    return a.type != SDL_WINDOWEVENT || a.window.windowID == b.window.windowID;
}

// The closes and quits in the queue, in order, left there. SDL_QUIT to SDL_WINDOWEVENT takes in
// the application and display events between them.
std::vector<SDL_Event> queued_closing_events() {
    constexpr int MOST_QUEUED = 64;
    std::vector<SDL_Event> queued(MOST_QUEUED);
    const int count =
        SDL_PeepEvents(queued.data(), MOST_QUEUED, SDL_PEEKEVENT, SDL_QUIT, SDL_WINDOWEVENT);
    std::vector<SDL_Event> closing;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = queued[static_cast<std::size_t>(i)];
        if (is_quit(event) || is_window_close(event)) {
            closing.push_back(event);
        }
    }
    return closing;
}

}  // namespace

ClosingEvents::ClosingEvents() {
    // Those queued first, then the watch: none is noted twice.
    note_queued();
    SDL_AddEventWatch(&ClosingEvents::watch, this);
    watching_ = true;
}

ClosingEvents::~ClosingEvents() {
    stop_watching();
}

int ClosingEvents::watch(void* self, SDL_Event* event) {
    if (is_quit(*event) || is_window_close(*event)) {
        auto& events = *static_cast<ClosingEvents*>(self);
        const std::lock_guard<std::mutex> guard(events.lock_);
        events.seen_.push_back(*event);
    }
    return 0;
}

void ClosingEvents::note_queued() {
    const std::vector<SDL_Event> queued = queued_closing_events();
    const std::lock_guard<std::mutex> guard(lock_);
    seen_.insert(seen_.end(), queued.begin(), queued.end());
}

void ClosingEvents::stop_watching() {
    if (watching_) {
        SDL_DelEventWatch(&ClosingEvents::watch, this);
        watching_ = false;
    }
}

std::vector<SDL_Event> ClosingEvents::taken_from_queue() const {
    std::vector<SDL_Event> taken = seen_;
    // Each one still queued is the host's to read already: posted again, it would come twice.
    for (const SDL_Event& queued : queued_closing_events()) {
        const auto found = std::find_if(taken.begin(), taken.end(), [&](const SDL_Event& seen) {
            return same_event(seen, queued);
        });
        if (found != taken.end()) {
            taken.erase(found);
        }
    }
    return taken;
}

void ClosingEvents::post_again() {
    stop_watching();
    std::vector<SDL_Event> taken;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        taken = taken_from_queue();
    }
    for (SDL_Event& event : taken) {
        // A full queue loses the event, as it would have lost the original.
        SDL_PushEvent(&event);
    }
}

}  // namespace quarlen
