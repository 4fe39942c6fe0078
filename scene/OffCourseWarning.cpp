#include "scene/OffCourseWarning.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <string>

namespace quarlen {

namespace {
constexpr SDL_Color WARNING_COLOR{255, 60, 60, 255};
// Text size before the layout scale, pixels.
constexpr int TEXT_SIZE = 60;
// Height of the text's centre above the screen centre, plain pixels.
constexpr int RAISE = 100;
// Offset of the shadow to the right and down, plain pixels.
constexpr int SHADOW_OFFSET = 3;
}  // namespace

OffCourseWarning::OffCourseWarning(const Settings& settings) : settings_(settings) {}

std::optional<int> OffCourseWarning::countdown(std::optional<double> moon_out_time, double now) {
    if (!moon_out_time) {
        return std::nullopt;
    }
    // A clock that steps back must not count above the full time.
    const double elapsed = std::max(0.0, now - *moon_out_time);
    if (elapsed >= TIME_TO_BACK) {
        return std::nullopt;
    }
    return TIME_TO_BACK - static_cast<int>(elapsed);
}

void OffCourseWarning::draw(Canvas& screen, int countdown) {
    if (rendered_countdown_ != countdown) {
        std::string text = "TORNA IN TRAIETTORIA... ";
        text += std::to_string(countdown);
        const int size = scaled(TEXT_SIZE, settings_.UI_SCALE);
        shadow_ = render_text(size, text, BLACK);
        warning_ = render_text(size, text, WARNING_COLOR);
        rendered_countdown_ = countdown;
    }
    const int left = settings_.WIDTH / 2 - warning_->w / 2;
    const int top = settings_.HEIGHT / 2 - RAISE - warning_->h / 2;
    blit(shadow_.get(), screen, left + SHADOW_OFFSET, top + SHADOW_OFFSET);
    blit(warning_.get(), screen, left, top);
}

}  // namespace quarlen
