/*
 * Renders both texts and works out their places once, at construction, so that drawing a frame is
 * only a black fill and two blits at stored corners.
 */
#include "hud/GameOverScreen.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"

namespace quarlen {

namespace {

constexpr SDL_Color TITLE_COL{255, 0, 0, 255};

// The image's place when centred on (cx, cy).
SDL_Rect centred_on(SDL_Surface* image, int cx, int cy) {
    return SDL_Rect{cx - image->w / 2, cy - image->h / 2, image->w, image->h};
}

}  // namespace

// The rectangles are measured from the rendered images, so title_ and prompt_ must stay declared
// before them in the class: members initialise in declaration order.
GameOverScreen::GameOverScreen(int width, int height, const Settings& settings)
    : title_(render_text(scaled(60, settings.UI_SCALE), "GAME OVER", TITLE_COL)),
      prompt_(render_text(scaled(32, settings.UI_SCALE), "INVIO PER RIPROVARE", WHITE)),
      title_rect_(centred_on(title_.get(), width / 2, height / 2)),
      prompt_rect_(
          centred_on(prompt_.get(), width / 2, height / 2 + scaled(70, settings.UI_SCALE))) {}

void GameOverScreen::draw(Canvas& screen) {
    fill(screen, BLACK);
    blit(title_.get(), screen, title_rect_.x, title_rect_.y);
    blit(prompt_.get(), screen, prompt_rect_.x, prompt_rect_.y);
}

}  // namespace quarlen
