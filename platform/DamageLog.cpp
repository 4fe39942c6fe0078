#include "platform/DamageLog.h"

#include <utility>

namespace quarlen {

void DamageLog::start(const SDL_Surface* target) {
    recorded_ = target;
    rects_.clear();
}

std::vector<SDL_Rect> DamageLog::stop() {
    recorded_ = nullptr;
    return std::exchange(rects_, {});
}

void DamageLog::add(const SDL_Surface* target, const SDL_Rect& area) {
    SDL_Rect changed{};
    if (SDL_IntersectRect(&area, &target->clip_rect, &changed) == SDL_TRUE) {
        rects_.push_back(changed);
    }
}

}  // namespace quarlen
