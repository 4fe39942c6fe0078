/*
 * Checks that the game over screen hides the flight completely and shows just its two centred
 * texts. The expected frame is built separately from black and the two strings, then compared with
 * the drawn one over its whole area.
 */
#include "hud/GameOverScreen.h"

#include "tests/hud/HudTestSupport.h"

namespace quarlen::test {
namespace {

struct GameOverLayout {
    int width, height;
    int title_size;
    SDL_Point title_centre;
    int prompt_size;
    SDL_Point prompt_centre;
};

TEST(GameOverScreen, OnlyBlackAndTheTwoTextsRemain) {
    // The second layout is the first times 1.5: sizes 60 and 32 become 90 and 48, and the prompt's
    // centre moves from 430 to 645.
    for (const GameOverLayout& l : {GameOverLayout{1280, 720, 60, {640, 360}, 32, {640, 430}},
                                    GameOverLayout{1920, 1080, 90, {960, 540}, 48, {960, 645}}}) {
        const Settings display = use_display(l.width, l.height);
        GameOverScreen screen(l.width, l.height, display);
        // Whatever the flight drew before is covered.
        SurfacePtr frame = filled_frame(l.width, l.height, SDL_Color{90, 140, 30, 255});
        screen.draw(test::canvas(frame.get()));

        SurfacePtr expected = make_frame(l.width, l.height);
        const SDL_Point title = text_size(l.title_size, "GAME OVER");
        const SDL_Point prompt = text_size(l.prompt_size, "INVIO PER RIPROVARE");
        put_text(expected.get(), l.title_size, "GAME OVER", SDL_Color{255, 0, 0, 255},
                 l.title_centre.x - title.x / 2, l.title_centre.y - title.y / 2);
        put_text(expected.get(), l.prompt_size, "INVIO PER RIPROVARE", WHITE,
                 l.prompt_centre.x - prompt.x / 2, l.prompt_centre.y - prompt.y / 2);
        // Comparing the full frame catches leftover background as well as misplaced text, since
        // the starting colour differs from black in each channel.
        EXPECT_EQ(differing_pixels(frame.get(), expected.get(), SDL_Rect{0, 0, l.width, l.height}),
                  0)
            << l.height;
        EXPECT_EQ(screen.title_rect().x, l.title_centre.x - title.x / 2);
        EXPECT_EQ(screen.prompt_rect().y, l.prompt_centre.y - prompt.y / 2);
    }
}

}  // namespace
}  // namespace quarlen::test
