#include "platform/DamageLog.h"

#include <utility>

namespace quarlen {

void DamageLog::start(const SDL_Surface* target) {
    recorded_ = target;
    record_ = DamageRecord{};
}

DamageRecord DamageLog::stop() {
    recorded_ = nullptr;
    return std::exchange(record_, {});
}

void DamageLog::add(const SDL_Surface* target, const SDL_Rect& area, std::vector<SDL_Rect>& to) {
    SDL_Rect changed{};
    if (SDL_IntersectRect(&area, &target->clip_rect, &changed) == SDL_TRUE) {
        to.push_back(changed);
    }
}

}  // namespace quarlen
