#include "scene/ScorePopup.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <string>

namespace quarlen {

namespace {
constexpr SDL_Color TEXT_COLOR{255, 220, 0, 255};
// Pixels per frame.
constexpr double RISE = 1.2;
// Opacity lost per frame of life gone.
constexpr int FADE_PER_FRAME = 6;
}  // namespace

ScorePopup::ScorePopup(double x, double y, long long points, const Settings& settings)
    : x(x), y(y), points(points), text_size_(scaled(26, settings.UI_SCALE)) {}

void ScorePopup::update() {
    y -= RISE;
    life -= 1;
    alpha = std::max(0, life * FADE_PER_FRAME);
}

void ScorePopup::draw(Canvas& surface) const {
    if (!text_image_) {
        // Appended rather than concatenated: GCC 12 warns falsely on "+" + std::string.
        std::string text = "+";
        text += std::to_string(points);
        text_image_ = render_text(text_size_, text, TEXT_COLOR);
    }
    const int left = static_cast<int>(x) - text_image_->w / 2;
    const int top = static_cast<int>(y) - text_image_->h / 2;
    blit_alpha(text_image_.get(), surface, left, top, std::min(alpha, 255));
}

}  // namespace quarlen
