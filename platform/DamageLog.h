#pragma once

#include <SDL.h>

#include <vector>

namespace quarlen {

// What one frame's drawing changed, as rectangles.
struct DamageRecord {
    // Anything inside these may have changed.
    std::vector<SDL_Rect> anywhere;
    // Only the visible columns (see VisibleColumns) of the overlay the record is kept for changed
    // inside these: the overlay's opaque pixels outside its visible columns are intact.
    std::vector<SDL_Rect> in_visible_columns;
};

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
    static DamageRecord stop();

    // `area` of `target` may have changed. Cheap when nothing is being recorded.
    static void note(const SDL_Surface* target, const SDL_Rect& area) {
        if (target == recorded_) {
            add(target, area, record_.anywhere);
        }
    }

    // As note(), for drawing kept to the visible columns an overlay's visible_columns() gave.
    static void note_in_visible_columns(const SDL_Surface* target, const SDL_Rect& area) {
        if (target == recorded_) {
            add(target, area, record_.in_visible_columns);
        }
    }

  private:
    static void add(const SDL_Surface* target, const SDL_Rect& area, std::vector<SDL_Rect>& to);

    static inline const SDL_Surface* recorded_ = nullptr;
    static inline DamageRecord record_;
};

}  // namespace quarlen
