/*
 * Carries a canvas's damage record from a fresh, frame-sized start to its hand-over, and keeps one
 * reusable scratch surface that grows on demand.
 */
#include "platform/Canvas.h"

#include "platform/Draw.h"

#include <algorithm>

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
    // Leaves a default record behind; start_record() must size a new one before marks are recorded
    // again.
    return std::exchange(record_, {});
}

void Canvas::mark_in_visible_columns(const SDL_Rect& area) {
    if (!recording_ && changes_ == nullptr) {
        return;
    }
    SDL_Rect changed{};
    // Cut to the clip in force now, so a later set_clip() does not alter what was noted.
    if (SDL_IntersectRect(&area, &surface_->clip_rect, &changed) == SDL_TRUE) {
        if (recording_) {
            record_.in_visible_columns.push_back(changed);
        }
        if (changes_ != nullptr) {
            changes_->mark_inside(changed);
        }
    }
}

SDL_Surface* Canvas::scratch_band(int width, int rows) {
    if (!scratch_band_ || scratch_band_->w < width || scratch_band_->h < rows) {
        // Neither side ever shrinks: a 100 x 10 band asked for 50 x 20 becomes 100 x 20. Growing
        // replaces the surface, so don't keep an earlier pointer across calls.
        scratch_band_ = create_transparent(std::max(width, scratch_band_ ? scratch_band_->w : 0),
                                           std::max(rows, scratch_band_ ? scratch_band_->h : 0));
    }
    return scratch_band_.get();
}

}  // namespace quarlen
