/*
 * Checks the start screen (control panel, prompt, credits and drifting dust) mostly by drawing a
 * frame and comparing it with a picture the test builds from the same drawing primitives. Tests of
 * the still parts pass a full set of invisible motes, so that draw neither adds random ones nor
 * lets dust disturb the pixels. Dust tests that compare two ways of drawing reseed Random before
 * each, because stepping the motes uses it. The fixture runs its tests at heights 720 and 1080.
 */
#include "hud/StartScreen.h"

#include "platform/Random.h"
#include "tests/hud/HudTestSupport.h"

namespace quarlen::test {
namespace {

constexpr SDL_Color GREY{200, 200, 200, 255};

// A mote that stays put and never shows: it keeps the screen's count full without drawing.
DustMote quiet_mote() {
    DustMote mote;
    mote.x = 5.5;
    mote.y = 5.5;
    // Far from the end of its life, the mote is not removed during a test, so no random one is
    // spawned in its place.
    mote.life = 100;
    mote.max_life = 1e9;
    mote.max_alpha = 0;
    return mote;
}

// A visible dot of drawn size 1 at (x, y) with alpha 61 (peak 75 times the 0.82 shimmer).
DustMote bright_mote(double x, double y) {
    // Starts from the quiet mote, so fields not set below keep its values. 75 * 0.82 is 61.5,
    // which is cut to the alpha of 61.
    DustMote mote = quiet_mote();
    mote.x = x;
    mote.y = y;
    mote.size = 1;
    mote.max_alpha = 75;
    mote.life = 500;
    mote.max_life = 1000;
    return mote;
}

std::vector<DustMote> quiet_motes() {
    // A full list leaves nothing to top up, so the first draw spawns no motes.
    return std::vector<DustMote>(StartScreen::TARGET_PARTICLES, quiet_mote());
}

bool is_yellow(SDL_Color c) {
    // The heading colour 255, 220, 0 passes. White text, the blue border and the grey background
    // all fail on blue, and faint glyph edges over the dark panel fail on red or green.
    return c.r > 150 && c.g > 120 && c.b < 60;
}

TEST(StartScreen, PanelAndLineTopsOfTheWorkedLayout) {
    const Settings display = use_display(1920, 1080);
    StartScreen screen(1920, 1080, display);
    const SDL_Rect& panel = screen.panel_rect();
    // The panel is centred by halves: 1920 / 2 - 892 / 2 = 514 and 540 - 420 = 120.
    EXPECT_EQ(panel.x, 514);
    EXPECT_EQ(panel.y, 120);
    EXPECT_EQ(panel.w, 892);
    EXPECT_EQ(panel.h, 840);
    const auto& tops = screen.line_tops();
    // Each distance is scaled first and then added: 10 gives 15, the title's advance of 15 gives
    // 22, so the second line starts at 37, and 38 gives 57 for each line after that.
    EXPECT_EQ(tops[0], 15);
    EXPECT_EQ(tops[1], 37);
    EXPECT_EQ(tops[2], 94);
    for (std::size_t i = 3; i < StartScreen::LINE_COUNT; ++i) {
        EXPECT_EQ(tops[i], tops[i - 1] + 57) << i;
    }
    // One step past the sixteenth line: 37 + 15 * 57 = 892. This lies below the panel's 840 rows,
    // but the last line with text starts at 37 + 13 * 57 = 778 and fits.
    EXPECT_EQ(tops[16], 892);

    const Settings small_display = use_display(1280, 720);
    StartScreen small(1280, 720, small_display);
    // 640 - 297 = 343, since the odd width 595 is halved by itself; (1280 - 595) / 2 would give
    // 342.
    EXPECT_EQ(small.panel_rect().x, 343);
    EXPECT_EQ(small.panel_rect().y, 80);
    EXPECT_EQ(small.panel_rect().w, 595);
    EXPECT_EQ(small.panel_rect().h, 560);
    EXPECT_EQ(small.line_tops()[16], 595);
}

class StartScreenFrame : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        height = GetParam();
        // Multiplied before dividing, so that 720 gives 1280; 16 / 9 alone would be cut to 1.
        width = height * 16 / 9;
        // Must run before the background is made, because it starts SDL.
        display = use_display(width, height);
        background = filled_frame(width, height, GREY);
    }
    // n at the display's layout scale, as the screen lays it out.
    int scaled(double n) const { return quarlen::scaled(n, display.UI_SCALE); }

    int width = 0;
    int height = 0;
    Settings display;
    SurfacePtr background;
};

TEST_P(StartScreenFrame, PanelIsTranslucentWithARoundedBlueFrame) {
    StartScreen screen(width, height, display);
    SurfacePtr frame = make_frame(width, height);
    std::vector<DustMote> motes = quiet_motes();
    screen.draw(test::canvas(frame.get()), background.get(), motes);

    const SDL_Rect& p = screen.panel_rect();
    // 230 of 255 black over grey 200 leaves about 20.
    const auto is_dark = [&](int x, int y) {
        const SDL_Color c = read_pixel(frame.get(), x, y);
        return c.r >= 17 && c.r <= 22 && c.g == c.r && c.b == c.r;
    };
    // The pixels just outside the left and right edges keep the plain background.
    EXPECT_EQ(rgb_at(frame.get(), p.x - 1, p.y + p.h / 2), rgb_text(200, 200, 200));
    EXPECT_EQ(rgb_at(frame.get(), p.x + p.w, p.y + p.h / 2), rgb_text(200, 200, 200));
    // The body is square-cornered: the corner outside the rounded frame is dark, not background.
    EXPECT_TRUE(is_dark(p.x, p.y));
    EXPECT_TRUE(is_dark(p.x + p.w - 1, p.y + p.h - 1));
    // The border is probed in the middle of the sides, away from the rounded corners.
    EXPECT_EQ(rgb_at(frame.get(), p.x, p.y + p.h / 2), rgb_text(80, 170, 255));
    EXPECT_EQ(rgb_at(frame.get(), p.x + p.w / 2, p.y + p.h - 1), rgb_text(80, 170, 255));
    // 2 pixels thick at 720 and 3 at 1080. The last border pixel and the first one behind it are
    // both checked, which fixes the thickness exactly.
    const int border = std::max(1, scaled(2));
    EXPECT_EQ(rgb_at(frame.get(), p.x + border - 1, p.y + p.h / 2), rgb_text(80, 170, 255));
    EXPECT_TRUE(is_dark(p.x + border, p.y + p.h / 2));

    // The yellow section headings sit in the rows of lines 3 and 9 and nowhere else.
    const auto& tops = screen.line_tops();
    const int body_h = text_size(scaled(22), "GAMEPAD").y;
    int in_line_3 = 0;
    int in_line_9 = 0;
    int elsewhere = 0;
    // The scan stays within the panel because the credits outside it are yellow too.
    for (int y = p.y; y < p.y + p.h; ++y) {
        for (int x = p.x; x < p.x + p.w; x += 1) {
            if (!is_yellow(read_pixel(frame.get(), x, y))) {
                continue;
            }
            const int row = y - p.y;
            if (row >= tops[2] && row < tops[2] + body_h) {
                ++in_line_3;
            } else if (row >= tops[8] && row < tops[8] + body_h) {
                ++in_line_9;
            } else {
                ++elsewhere;
            }
        }
    }
    EXPECT_GT(in_line_3, 50);
    EXPECT_GT(in_line_9, 50);
    EXPECT_EQ(elsewhere, 0);
}

// The panel painted line by line, each text centred across it over its shadow, then laid over the
// background: the drawn panel must be this picture, pixel for pixel.
TEST_P(StartScreenFrame, PanelLinesAreCentredOverTheirShadows) {
    constexpr SDL_Color WHITE_TEXT{240, 240, 240, 255};
    constexpr SDL_Color BLUE{80, 170, 255, 255};
    constexpr SDL_Color YELLOW{255, 220, 0, 255};
    // Lines with empty text draw nothing but still take up their height.
    const struct {
        const char* text;
        SDL_Color color;
    } lines[] = {
        {"Comandi di gioco", BLUE},
        {"", WHITE_TEXT},
        {"TASTIERA + MOUSE", YELLOW},
        {"W A S D : Muovi la visuale", WHITE_TEXT},
        {"SHIFT : Accelera", WHITE_TEXT},
        {"MOUSE : Mira", WHITE_TEXT},
        {"CLICK SINISTRO : Spara", WHITE_TEXT},
        {"", WHITE_TEXT},
        {"GAMEPAD", YELLOW},
        {"Stick sinistro : Muovi la visuale", WHITE_TEXT},
        {"Stick destro : Mira", WHITE_TEXT},
        {"A / LT : Accelera", WHITE_TEXT},
        {"RT : Spara", WHITE_TEXT},
        {"", WHITE_TEXT},
        {"ESC / START : Esci", WHITE_TEXT},
        {"", WHITE_TEXT},
    };
    StartScreen screen(width, height, display);
    SurfacePtr frame = make_frame(width, height);
    std::vector<DustMote> motes = quiet_motes();
    screen.draw(test::canvas(frame.get()), background.get(), motes);

    const int panel_w = scaled(595);
    const int panel_h = scaled(560);
    const int shadow = std::max(1, scaled(2));
    // The panel is painted on its own transparent surface and blended once at the end. Text drawn
    // straight onto the frame would skip the blending at the panel's alpha of 230 and give
    // different glyph edges.
    SurfacePtr panel = create_transparent(panel_w, panel_h);
    // Fills the whole rectangle before the rounded border goes on top, which leaves the corners
    // outside the border dark.
    fill(test::canvas(panel.get()), SDL_Color{0, 0, 0, 230});
    rounded_rect(test::canvas(panel.get()), BLUE, SDL_Rect{0, 0, panel_w, panel_h}, scaled(12),
                 std::max(1, scaled(2)));
    int top = scaled(10);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (lines[i].text[0] != '\0') {
            const int size = i == 0 ? scaled(26) : scaled(22);
            const int left = panel_w / 2 - text_size(size, lines[i].text).x / 2;
            put_text(panel.get(), size, lines[i].text, SDL_Color{110, 110, 110, 255}, left + shadow,
                     top + shadow);
            put_text(panel.get(), size, lines[i].text, lines[i].color, left, top);
        }
        // The title advances by 15 although its font is larger than that; the line after it is
        // empty, so nothing overlaps.
        top += i == 0 ? scaled(15) : scaled(38);
    }
    SurfacePtr expected = filled_frame(width, height, GREY);
    // The same centring by halves as the screen uses, worked out here instead of read from
    // panel_rect.
    const SDL_Point corner{width / 2 - panel_w / 2, height / 2 - panel_h / 2};
    blit(panel.get(), test::canvas(expected.get()), corner.x, corner.y);
    EXPECT_EQ(differing_pixels(frame.get(), expected.get(),
                               SDL_Rect{corner.x, corner.y, panel_w, panel_h}),
              0);
}

TEST_P(StartScreenFrame, StartPromptShowsBelowThePanelClearOfTheCredits) {
    StartScreen screen(width, height, display);
    const SDL_Rect& p = screen.panel_rect();
    const SDL_Rect& prompt = screen.prompt_rect();
    const int o = screen.shadow_offset();
    const SDL_Point extent = text_size(scaled(22), "INVIO / CLICK / A per INIZIARE!");
    EXPECT_EQ(prompt.w, extent.x);
    EXPECT_EQ(prompt.x, width / 2 - extent.x / 2);
    // The prompt's exact height on the screen is left open: it may start anywhere from the panel's
    // lower edge down, as long as its shadow still ends within the display.
    EXPECT_GE(prompt.y, p.y + p.h);
    EXPECT_LE(prompt.y + prompt.h + o, height);
    for (const SDL_Rect& credit : screen.credit_rects()) {
        // The rectangles cover the text alone, so both are widened by the shadow offset before
        // they are tested for overlap.
        const SDL_Rect credit_with_shadow{credit.x, credit.y, credit.w + o, credit.h + o};
        const SDL_Rect prompt_with_shadow{prompt.x, prompt.y, prompt.w + o, prompt.h + o};
        EXPECT_FALSE(SDL_HasIntersection(&credit_with_shadow, &prompt_with_shadow));
    }

    SurfacePtr frame = make_frame(width, height);
    std::vector<DustMote> motes = quiet_motes();
    screen.draw(test::canvas(frame.get()), background.get(), motes);
    SurfacePtr expected = filled_frame(width, height, GREY);
    // Placed at the prompt's reported position, so this checks that the drawing agrees with
    // prompt_rect.
    put_text(expected.get(), scaled(22), "INVIO / CLICK / A per INIZIARE!",
             SDL_Color{110, 110, 110, 255}, prompt.x + o, prompt.y + o);
    put_text(expected.get(), scaled(22), "INVIO / CLICK / A per INIZIARE!",
             SDL_Color{80, 170, 255, 255}, prompt.x, prompt.y);
    EXPECT_EQ(differing_pixels(frame.get(), expected.get(),
                               SDL_Rect{prompt.x, prompt.y, prompt.w + o, prompt.h + o}),
              0);
}

TEST_P(StartScreenFrame, CreditsEndAtTheBottomRightMargin) {
    StartScreen screen(width, height, display);
    SurfacePtr frame = make_frame(width, height);
    std::vector<DustMote> motes = quiet_motes();
    screen.draw(test::canvas(frame.get()), background.get(), motes);

    // At 1080: font 27, margin 30, spacing 33, shadow 3; lines end at (1890, 1017), (1890, 1050).
    const int size = height == 1080 ? 27 : 18;
    const int right = height == 1080 ? 1890 : 1260;
    const int o = height == 1080 ? 3 : 2;
    const int bottoms[2] = {height == 1080 ? 1017 : 678, height == 1080 ? 1050 : 700};
    const char* lines[2] = {"Gioco sviluppato da Tenvaro", "versione 1.0.0"};
    SurfacePtr expected = filled_frame(width, height, GREY);
    SDL_Rect areas[2];
    for (int i = 0; i < 2; ++i) {
        const SDL_Point extent = text_size(size, lines[i]);
        // Each line is aligned to the right by its own width, so the two start at different
        // columns.
        const int x = right - extent.x;
        const int y = bottoms[i] - extent.y;
        put_text(expected.get(), size, lines[i], SDL_Color{110, 110, 110, 255}, x + o, y + o);
        put_text(expected.get(), size, lines[i], SDL_Color{255, 220, 0, 255}, x, y);
        areas[i] = SDL_Rect{x, y, extent.x + o, extent.y + o};
    }
    // Compared after both lines are painted: the first line's shadow may reach into the second
    // line's area, and the expected frame must already hold both.
    for (const SDL_Rect& area : areas) {
        EXPECT_EQ(differing_pixels(frame.get(), expected.get(), area), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, StartScreenFrame, ::testing::Values(720, 1080),
                         [](const auto& info) { return std::to_string(info.param) + "p"; });

TEST(StartScreenDust, TopsUpToExactly180) {
    const Settings display = use_display(1280, 720);
    Random::seed(11);
    StartScreen screen(1280, 720, display);
    SurfacePtr frame = make_frame(1280, 720);
    std::vector<DustMote> motes;
    // An empty list is filled up within a single call.
    screen.draw_control_particles(test::canvas(frame.get()), motes);
    // Fresh motes are young and on screen: none is spent after one frame.
    EXPECT_EQ(motes.size(), 180u);

    // Two motes are made to end on the next step: this one by age, the other by drifting out past
    // the left edge. Its noise is set to zero so that a random push cannot bring it back.
    motes[3].life = motes[3].max_life - 1;
    motes[7].x = -39.9;
    motes[7].vx = -1;
    motes[7].noise_amount = 0;
    screen.draw_control_particles(test::canvas(frame.get()), motes);
    // Topping up comes before stepping and removing, so a call that loses two motes returns 178
    // and the next one refills the list.
    EXPECT_EQ(motes.size(), 178u);
    screen.draw_control_particles(test::canvas(frame.get()), motes);
    EXPECT_EQ(motes.size(), 180u);
}

TEST(StartScreenDust, LayerBlendsOnceAndIsClearedEveryFrame) {
    const Settings display = use_display(1280, 720);
    StartScreen screen(1280, 720, display);
    std::vector<DustMote> motes = quiet_motes();
    // Two dots on the same pixel: the later one replaces the earlier in the layer, so the screen
    // gets one blend of alpha 61, not two.
    motes[10] = bright_mote(400.5, 300.5);
    motes[11] = bright_mote(400.5, 300.5);
    SurfacePtr frame = make_frame(1280, 720);
    screen.draw_control_particles(test::canvas(frame.get()), motes);
    const SDL_Color once = read_pixel(frame.get(), 400, 300);
    // One blend over black gives 215 * 61 / 255 = 51 for red and 56 for blue, within 2 for
    // rounding. Blending both dots one after the other would give a red of about 90.
    EXPECT_NEAR(once.r, 215 * 61 / 255, 2);
    EXPECT_NEAR(once.b, 235 * 61 / 255, 2);

    // Next frame without those motes: nothing of them remains in the layer.
    motes = quiet_motes();
    // A new frame but the same screen: the first frame would still hold the dots, whereas here
    // they could come from the screen's own layer alone.
    SurfacePtr next = make_frame(1280, 720);
    screen.draw_control_particles(test::canvas(next.get()), motes);
    EXPECT_EQ(rgb_at(next.get(), 400, 300), rgb_text(0, 0, 0));
}

TEST(StartScreenDust, SameFramesAsBlendingTheWholeLayer) {
    const Settings display = use_display(1920, 1080);
    StartScreen screen(1920, 1080, display);
    Random::seed(3);
    std::vector<DustMote> motes;
    for (std::size_t i = 0; i < StartScreen::TARGET_PARTICLES; ++i) {
        DustMote mote = DustMote::spawn(1920, 1080, display.UI_SCALE);
        // Old enough to show at once, some of them near the edges.
        mote.life = mote.max_life / 2;
        // Six of the 180 motes sit at the side edges, at 1.5 for i = 0, 60, 120 and at 1917.5 for
        // i = 30, 90, 150, where a dot can be cut off by the screen's border.
        if (i % 30 == 0) {
            mote.x = i % 60 == 0 ? 1.5 : 1917.5;
        }
        motes.push_back(mote);
    }
    // A separate copy, because both sides step their motes and must start from the same state.
    std::vector<DustMote> reference_motes = motes;
    SurfacePtr layer = create_transparent(1920, 1080);
    for (int frame_number = 0; frame_number < 3; ++frame_number) {
        SurfacePtr frame = filled_frame(1920, 1080, SDL_Color{30, 40, 90, 255});
        // The same seed before each side gives both the same random numbers. The screen must not
        // use extra ones, which holds while no mote is spent and replaced; starting at half their
        // life helps to keep it so.
        Random::seed(100 + frame_number);
        screen.draw_control_particles(test::canvas(frame.get()), motes);

        SurfacePtr expected = filled_frame(1920, 1080, SDL_Color{30, 40, 90, 255});
        // The layer is reused, so dots of the previous frame have to be wiped first.
        fill(test::canvas(layer.get()), SDL_Color{0, 0, 0, 0});
        Random::seed(100 + frame_number);
        // Steps and draws in list order. The order matters twice: it decides which mote gets which
        // random numbers, and a later dot replaces an earlier one on the same pixel.
        for (DustMote& mote : reference_motes) {
            mote.step();
            mote.draw(test::canvas(layer.get()));
        }
        blit(layer.get(), test::canvas(expected.get()), 0, 0);
        // Stops at the first bad frame, since later ones build on the same motes.
        ASSERT_EQ(differing_pixels(frame.get(), expected.get(), SDL_Rect{0, 0, 1920, 1080}), 0)
            << "frame " << frame_number;
    }
}

// An opaque frame whose every pixel differs from its neighbours, so a tile copied from the wrong
// place or blended twice shows.
SurfacePtr patterned_frame(int w, int h, int seed) {
    SurfacePtr frame = make_frame(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, which may be larger than the width times four bytes.
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < w; ++x) {
            // Neighbours in a row differ by 7 in red, also across the wrap: with seed 1, x = 36
            // gives 253 and x = 37 gives 4. Between seeds 1 and 90 red shifts by 89 and blue by
            // 11, so the two backgrounds differ at each pixel.
            const auto r = static_cast<Uint32>((x * 7 + seed) & 0xFF);
            const auto g = static_cast<Uint32>((y * 5 + x / 3) & 0xFF);
            const auto b = static_cast<Uint32>((x + y + seed * 3) & 0xFF);
            // Packs alpha, red, green and blue from the highest byte down, with alpha full so that
            // the frame is opaque.
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return frame;
}

// Live motes scattered over the screen, a third of them over the panel and some over the prompt
// and the credits, where the dust lies under translucent images.
std::vector<DustMote> motes_over_everything(const StartScreen& screen, int w, int h,
                                            double ui_scale) {
    std::vector<DustMote> motes;
    const SDL_Rect& panel = screen.panel_rect();
    const SDL_Rect& prompt = screen.prompt_rect();
    const SDL_Rect& credit = screen.credit_rects()[0];
    for (std::size_t i = 0; i < StartScreen::TARGET_PARTICLES; ++i) {
        DustMote mote = DustMote::spawn(w, h, ui_scale);
        mote.life = mote.max_life / 2;
        // Of 180 motes, 60 go to the panel, 12 to the prompt and 12 to the credits, while 96 keep
        // their spawned place. Multiples of 3 are taken first, so i = 21 lands on the panel
        // although it ends in 1. The 20 pixels around the panel let dots lie across its edge.
        if (i % 3 == 0) {
            mote.x = panel.x + Random::uniform(-20, panel.w + 20);
            mote.y = panel.y + Random::uniform(-20, panel.h + 20);
        } else if (i % 10 == 1) {
            mote.x = prompt.x + Random::uniform(0, prompt.w);
            mote.y = prompt.y + Random::uniform(0, prompt.h);
        } else if (i % 10 == 2) {
            mote.x = credit.x + Random::uniform(0, credit.w);
            // Twice the height of the first credit reaches down over the second line as well.
            mote.y = credit.y + Random::uniform(0, credit.h * 2);
        }
        motes.push_back(mote);
    }
    return motes;
}

// The straightforward order the composed screen must match: background, dust, overlays.
TEST_P(StartScreenFrame, SameFramesAsComposingEveryLayerInOrder) {
    // Two screens, so that nothing one of them keeps between frames can help the other.
    StartScreen screen(width, height, display);
    StartScreen reference(width, height, display);
    Random::seed(5);
    std::vector<DustMote> motes = motes_over_everything(screen, width, height, display.UI_SCALE);
    std::vector<DustMote> reference_motes = motes;
    SurfacePtr backgrounds[2] = {patterned_frame(width, height, 1),
                                 patterned_frame(width, height, 90)};
    // Four frames on one background, then two on another, which must be composed anew.
    for (int frame_number = 0; frame_number < 6; ++frame_number) {
        SDL_Surface* background = backgrounds[frame_number < 4 ? 0 : 1].get();
        // The two frames start in different colours, so a pixel that either side leaves unpainted
        // shows up as a difference.
        SurfacePtr frame = filled_frame(width, height, SDL_Color{255, 0, 255, 255});
        Random::seed(200 + frame_number);
        screen.draw(test::canvas(frame.get()), background, motes);

        SurfacePtr expected = filled_frame(width, height, SDL_Color{0, 255, 0, 255});
        Random::seed(200 + frame_number);
        // Background, dust and overlays are each blended over the whole frame here, with the
        // random numbers restarted from the same seed as for the screen above.
        blit(background, test::canvas(expected.get()), 0, 0);
        reference.draw_control_particles(test::canvas(expected.get()), reference_motes);
        reference.draw_overlays(test::canvas(expected.get()));
        // Checked before the pixels: with lists of different length the two sides would use
        // different random numbers from then on, and the frames would differ for that reason
        // alone.
        ASSERT_EQ(motes.size(), reference_motes.size());
        ASSERT_EQ(differing_pixels(frame.get(), expected.get(), SDL_Rect{0, 0, width, height}), 0)
            << "frame " << frame_number;
    }
}

}  // namespace
}  // namespace quarlen::test
