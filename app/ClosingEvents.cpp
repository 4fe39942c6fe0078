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

bool quit_queued() {
    SDL_Event queued;
    return SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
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
    // SDL_QUIT to SDL_WINDOWEVENT takes in the application and display events between them.
    constexpr int MOST_QUEUED = 64;
    std::vector<SDL_Event> queued(MOST_QUEUED);
    const int count =
        SDL_PeepEvents(queued.data(), MOST_QUEUED, SDL_PEEKEVENT, SDL_QUIT, SDL_WINDOWEVENT);
    const std::lock_guard<std::mutex> guard(lock_);
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = queued[static_cast<std::size_t>(i)];
        if (is_quit(event) || is_window_close(event)) {
            seen_.push_back(event);
        }
    }
}

void ClosingEvents::stop_watching() {
    if (watching_) {
        SDL_DelEventWatch(&ClosingEvents::watch, this);
        watching_ = false;
    }
}

std::vector<SDL_Event> ClosingEvents::closing_group(const SDL_Event& ending) const {
    const auto found = std::find_if(seen_.begin(), seen_.end(), [&](const SDL_Event& seen) {
        return same_event(seen, ending);
    });
    if (found == seen_.end()) {
        return {ending};
    }
    // Back to the quit request before it: the closes in between asked for this quit.
    auto first = found;
    while (first != seen_.begin() && !is_quit(*(first - 1))) {
        --first;
    }
    auto last = found + 1;
    // A close ended the run: SDL's quit request that follows a last window's close came along.
    if (!is_quit(ending)) {
        const auto quit = std::find_if(last, seen_.end(), is_quit);
        if (quit != seen_.end() && !quit_queued()) {
            last = quit + 1;
        }
    }
    return {first, last};
}

void ClosingEvents::post_again(const SDL_Event& ending) {
    stop_watching();
    std::vector<SDL_Event> group;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        group = closing_group(ending);
    }
    for (SDL_Event& event : group) {
        // A full queue loses the event, as it would have lost the original.
        SDL_PushEvent(&event);
    }
}

}  // namespace quarlen
