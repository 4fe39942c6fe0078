#pragma once

#include "platform/Sdl.h"

namespace quarlen {

class Canvas;
struct Settings;

// The black screen after a lost flight, with the title and the prompt to try again.
class GameOverScreen {
  public:
    // Laid out at the settings' UI_SCALE on a width x height screen.
    GameOverScreen(int width, int height, const Settings& settings);

    // Covers the whole screen with black and the two texts.
    void draw(Canvas& screen);

    // Where the title and the prompt land on the screen, pixels.
    const SDL_Rect& title_rect() const { return title_rect_; }
    const SDL_Rect& prompt_rect() const { return prompt_rect_; }

  private:
    SurfacePtr title_;
    SurfacePtr prompt_;
    SDL_Rect title_rect_{};
    SDL_Rect prompt_rect_{};
};

}  // namespace quarlen
