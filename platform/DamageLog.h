#pragma once

#include <SDL.h>

#include <vector>

namespace quarlen {

// Records which rectangles of one frame drawing changes, while asked to. An image laid over whole
// frames, such as the cockpit, then needs to redraw only where something was drawn over it since
// its last drawing. Every drawing call of the platform layer reports what it may change; drawing
// is single-threaded, so one log serves the process.
class DamageLog {
  public:
    // Starts a new record for `target`; drawing on other surfaces is not recorded.
    static void start(const SDL_Surface* target);
    // Ends the record and returns its rectangles, each inside the target's clip rectangle at
    // the time of the drawing.
    static std::vector<SDL_Rect> stop();

    // `area` of `target` may have changed. Cheap when nothing is being recorded.
    static void note(const SDL_Surface* target, const SDL_Rect& area) {
        if (target == recorded_) {
            add(target, area);
        }
    }

  private:
    static void add(const SDL_Surface* target, const SDL_Rect& area);

    static inline const SDL_Surface* recorded_ = nullptr;
    static inline std::vector<SDL_Rect> rects_;
};

}  // namespace quarlen
