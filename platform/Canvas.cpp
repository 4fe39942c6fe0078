#include "platform/Canvas.h"

namespace quarlen {

void Canvas::start_record() {
    record_ = DamageRecord::of_frame(surface_->w, surface_->h);
    recording_ = true;
}

DamageRecord Canvas::take_record() {
    if (!recording_) {
        return DamageRecord::of_frame(surface_->w, surface_->h);
    }
    recording_ = false;
    return std::exchange(record_, {});
}

void Canvas::mark_in_visible_columns(const SDL_Rect& area) {
    if (!recording_) {
        return;
    }
    SDL_Rect changed{};
    if (SDL_IntersectRect(&area, &surface_->clip_rect, &changed) == SDL_TRUE) {
        record_.in_visible_columns.push_back(changed);
    }
}

}  // namespace quarlen
