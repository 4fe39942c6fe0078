#include "hud/ExitConfirmation.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "platform/PixelRows.h"

#include <algorithm>

namespace quarlen {

namespace {

// Opacity of the black that dims the frame behind the panel.
constexpr int DIM_ALPHA = 100;
constexpr SDL_Color ANSWER_COL{220, 220, 220, 255};

// Blends the text into the image centred on (cx, cy).
void blit_centred(SDL_Surface* text, Canvas& image, int cx, int cy) {
    blit(text, image, cx - text->w / 2, cy - text->h / 2);
}

bool opaque_row(SDL_Surface* image, int y) {
    const Uint32* row = argb_row(image, y);
    return std::all_of(row, row + image->w, [](Uint32 pixel) { return (pixel >> 24) == 0xFF; });
}

// The tallest band of whole rows, between the rounded corners, whose every pixel is opaque (text
// blended into the body leaves a few pixels just short of it); empty when there is none.
SDL_Rect find_opaque_body(SDL_Surface* panel, int corner_radius) {
    SDL_Rect best{0, 0, 0, 0};
    if (SDL_MUSTLOCK(panel)) {
        return best;
    }
    int band_top = corner_radius;
    for (int y = corner_radius; y <= panel->h - corner_radius; ++y) {
        if (y < panel->h - corner_radius && opaque_row(panel, y)) {
            continue;
        }
        if (y - band_top > best.h) {
            best = SDL_Rect{0, band_top, panel->w, y - band_top};
        }
        band_top = y + 1;
    }
    return best;
}

}  // namespace

ExitConfirmation::ExitConfirmation(int width, int height, const Settings& settings)
    : ui_scale_(settings.UI_SCALE),
      corner_radius_(std::max(4, scaled(10))),
      border_width_(std::max(1, scaled(2))) {
    build_panel();
    panel_rect_.x = width / 2 - panel_rect_.w / 2;
    panel_rect_.y = height / 2 - panel_rect_.h / 2;
}

int ExitConfirmation::scaled(double n) const {
    return quarlen::scaled(n, ui_scale_);
}

void ExitConfirmation::build_panel() {
    const int panel_w = scaled(430);
    const int panel_h = scaled(130);
    panel_rect_ = SDL_Rect{0, 0, panel_w, panel_h};
    panel_ = create_transparent(panel_w, panel_h);
    Canvas panel(panel_.get());
    const SDL_Rect area{0, 0, panel_w, panel_h};
    // Opaque body inside the rounding; the corners outside it stay see-through.
    rounded_rect(panel, BLACK, area, corner_radius_);
    rounded_rect(panel, WHITE, area, corner_radius_, border_width_);
    SurfacePtr question = render_text(scaled(32), "USCIRE DAL GIOCO?", WHITE);
    SurfacePtr answers = render_text(scaled(32), "INVIO = SI    ESC = NO", ANSWER_COL);
    blit_centred(question.get(), panel, panel_w / 2, scaled(40));
    blit_centred(answers.get(), panel, panel_w / 2, scaled(90));
    opaque_body_ = find_opaque_body(panel_.get(), corner_radius_);
}

void ExitConfirmation::draw(Canvas& screen) {
    // Black at DIM_ALPHA over the whole frame, worked out in place: no full-screen layer to keep
    // or to blend. The panel's opaque body replaces what lies under it, dimmed or not.
    const SDL_Rect hidden{panel_rect_.x + opaque_body_.x, panel_rect_.y + opaque_body_.y,
                          opaque_body_.w, opaque_body_.h};
    darken_around(screen, DIM_ALPHA, hidden);
    blit(panel_.get(), screen, panel_rect_.x, panel_rect_.y);
}

}  // namespace quarlen
