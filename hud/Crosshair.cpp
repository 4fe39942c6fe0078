#include "hud/Crosshair.h"

#include "core/Settings.h"
#include "platform/Draw.h"

#include <algorithm>

namespace quarlen {

namespace {

constexpr SDL_Color STROKE_COLOR{245, 250, 255, 255};
constexpr SDL_Color GLOW_COLOR{80, 170, 255, 255};

// Up, down-left, down-right: one pass of all three strokes in one colour and width.
void draw_strokes(Canvas& screen, int mx, int my, SDL_Color color, int width) {
    const int gap = Crosshair::gap();
    const int length = Crosshair::stroke_length();
    draw_line(screen, color, mx, my - gap, mx, my - gap - length, width);
    draw_line(screen, color, mx - gap, my + gap, mx - gap - length, my + gap + length, width);
    draw_line(screen, color, mx + gap, my + gap, mx + gap + length, my + gap + length, width);
}

}  // namespace

int Crosshair::stroke_length() {
    return scaled(6);
}

int Crosshair::gap() {
    return scaled(4);
}

int Crosshair::stroke_width() {
    return std::max(1, scaled(0.5));
}

int Crosshair::glow_width() {
    return stroke_width() + 2;
}

void Crosshair::draw(Canvas& screen, int mx, int my) {
    // The wide glow first, so the thin bright stroke sits on top of it.
    draw_strokes(screen, mx, my, GLOW_COLOR, glow_width());
    draw_strokes(screen, mx, my, STROKE_COLOR, stroke_width());
}

}  // namespace quarlen
