#include "hud/Crosshair.h"

#include "core/Settings.h"
#include "platform/Draw.h"

#include <algorithm>

namespace quarlen {

namespace {

constexpr SDL_Color STROKE_COLOR{245, 250, 255, 255};
constexpr SDL_Color GLOW_COLOR{80, 170, 255, 255};

// Up, down-left, down-right: one pass of all three strokes in one colour and width.
void draw_strokes(const Crosshair& crosshair, Canvas& screen, int mx, int my, SDL_Color color,
                  int width) {
    const int gap = crosshair.gap();
    const int length = crosshair.stroke_length();
    draw_line(screen, color, mx, my - gap, mx, my - gap - length, width);
    draw_line(screen, color, mx - gap, my + gap, mx - gap - length, my + gap + length, width);
    draw_line(screen, color, mx + gap, my + gap, mx + gap + length, my + gap + length, width);
}

}  // namespace

Crosshair::Crosshair(const Settings& settings) : ui_scale_(settings.UI_SCALE) {}

int Crosshair::stroke_length() const {
    return scaled(6, ui_scale_);
}

int Crosshair::gap() const {
    return scaled(4, ui_scale_);
}

int Crosshair::stroke_width() const {
    return std::max(1, scaled(0.5, ui_scale_));
}

int Crosshair::glow_width() const {
    return stroke_width() + 2;
}

void Crosshair::draw(Canvas& screen, int mx, int my) const {
    // The wide glow first, so the thin bright stroke sits on top of it.
    draw_strokes(*this, screen, mx, my, GLOW_COLOR, glow_width());
    draw_strokes(*this, screen, mx, my, STROKE_COLOR, stroke_width());
}

}  // namespace quarlen
