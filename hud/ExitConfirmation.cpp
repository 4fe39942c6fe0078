#include "hud/ExitConfirmation.h"

#include "app/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"

#include <algorithm>

namespace quarlen {

namespace {

// Opacity of the black that dims the frame behind the panel.
constexpr int DIM_ALPHA = 100;
constexpr SDL_Color ANSWER_COL{220, 220, 220, 255};

// Blends the text into the image centred on (cx, cy).
void blit_centred(SDL_Surface* text, SDL_Surface* image, int cx, int cy) {
    blit(text, image, cx - text->w / 2, cy - text->h / 2);
}

}  // namespace

ExitConfirmation::ExitConfirmation(int width, int height)
    : corner_radius_(std::max(4, scaled(10))), border_width_(std::max(1, scaled(2))) {
    build_panel();
    panel_rect_.x = width / 2 - panel_rect_.w / 2;
    panel_rect_.y = height / 2 - panel_rect_.h / 2;
}

void ExitConfirmation::build_panel() {
    const int panel_w = scaled(430);
    const int panel_h = scaled(130);
    panel_rect_ = SDL_Rect{0, 0, panel_w, panel_h};
    panel_ = create_transparent(panel_w, panel_h);
    const SDL_Rect area{0, 0, panel_w, panel_h};
    // Opaque body inside the rounding; the corners outside it stay see-through.
    rounded_rect(panel_.get(), BLACK, area, corner_radius_);
    rounded_rect(panel_.get(), WHITE, area, corner_radius_, border_width_);
    SurfacePtr question = render_text(scaled(32), "USCIRE DAL GIOCO?", WHITE);
    SurfacePtr answers = render_text(scaled(32), "INVIO = SI    ESC = NO", ANSWER_COL);
    blit_centred(question.get(), panel_.get(), panel_w / 2, scaled(40));
    blit_centred(answers.get(), panel_.get(), panel_w / 2, scaled(90));
}

void ExitConfirmation::draw(SDL_Surface* screen) {
    // Black at DIM_ALPHA over the whole frame, worked out in place: no full-screen layer to keep
    // or to blend.
    darken(screen, DIM_ALPHA);
    blit(panel_.get(), screen, panel_rect_.x, panel_rect_.y);
}

}  // namespace quarlen
