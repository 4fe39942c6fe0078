/*
 * Checks the exit question drawn over a frame: the dimmed surroundings, the rounded bordered panel
 * and its two lines of text. Each test runs once per worked layout, whose numbers are written out
 * by hand instead of being taken from the overlay. The first test probes chosen pixels and the
 * text areas, and the second compares the whole frame with a slower composition made of plain
 * blends.
 */
#include "hud/ExitConfirmation.h"

#include "tests/hud/HudTestSupport.h"

namespace quarlen::test {
namespace {

// Expected geometry for one display size. The panel is in screen coordinates, while the question
// and answers anchors are text centres relative to the panel's top left corner.
struct ExitLayout {
    int width, height;
    SDL_Rect panel;
    int radius, border, font;
    SDL_Point question, answers;
};

class ExitConfirmationFrame : public ::testing::TestWithParam<ExitLayout> {};

TEST_P(ExitConfirmationFrame, DimmedFrameWithARoundedOpaquePanel) {
    const ExitLayout& l = GetParam();
    const Settings display = use_display(l.width, l.height);
    ExitConfirmation overlay(l.width, l.height, display);
    EXPECT_EQ(overlay.panel_rect().x, l.panel.x);
    EXPECT_EQ(overlay.panel_rect().y, l.panel.y);
    EXPECT_EQ(overlay.panel_rect().w, l.panel.w);
    EXPECT_EQ(overlay.panel_rect().h, l.panel.h);
    EXPECT_EQ(overlay.corner_radius(), l.radius);
    EXPECT_EQ(overlay.border_width(), l.border);

    SurfacePtr frame = filled_frame(l.width, l.height, SDL_Color{200, 200, 200, 255});
    overlay.draw(test::canvas(frame.get()));
    // 100 of 255 black over 200 leaves about 122.
    const std::string dimmed = rgb_at(frame.get(), 5, 5);
    const SDL_Color dim = read_pixel(frame.get(), 5, 5);
    EXPECT_NEAR(dim.r, 122, 2);
    EXPECT_EQ(rgb_at(frame.get(), l.width - 1, l.height - 1), dimmed);

    const SDL_Rect& p = l.panel;
    // The rounded corners let the dimmed frame through.
    EXPECT_EQ(rgb_at(frame.get(), p.x, p.y), dimmed);
    EXPECT_EQ(rgb_at(frame.get(), p.x + p.w - 1, p.y), dimmed);
    EXPECT_EQ(rgb_at(frame.get(), p.x, p.y + p.h - 1), dimmed);
    EXPECT_EQ(rgb_at(frame.get(), p.x + p.w - 1, p.y + p.h - 1), dimmed);
    EXPECT_EQ(rgb_at(frame.get(), p.x - 1, p.y + p.h / 2), dimmed);
    // A white border inside the rounded rectangle, an opaque black body within it.
    const std::string white = rgb_text(255, 255, 255);
    EXPECT_EQ(rgb_at(frame.get(), p.x, p.y + p.h / 2), white);
    EXPECT_EQ(rgb_at(frame.get(), p.x + l.border - 1, p.y + p.h / 2), white);
    EXPECT_EQ(rgb_at(frame.get(), p.x + p.w / 2, p.y), white);
    EXPECT_EQ(rgb_at(frame.get(), p.x + p.w - 1, p.y + p.h / 2), white);
    EXPECT_EQ(rgb_at(frame.get(), p.x + l.border, p.y + p.h / 2), rgb_text(0, 0, 0));
    // A probe close to the lower left curve. At 720p it lies 5 pixels across and 5 down from the
    // corner's centre, about 7.1 away, just within the inner radius of 10 - 2 = 8.
    EXPECT_EQ(rgb_at(frame.get(), p.x + 2 * l.border + 1, p.y + p.h - 2 * l.border - 1),
              rgb_text(0, 0, 0));

    // Both lines centred on their anchors inside the panel, the answers with four blanks (blending
    // into the panel first rounds a few levels differently from blending onto the frame).
    SurfacePtr expected = make_frame(l.width, l.height);
    int total = 0;
    for (const auto& [text, color, anchor] :
         {std::tuple{"USCIRE DAL GIOCO?", WHITE, l.question},
          std::tuple{"INVIO = SI    ESC = NO", SDL_Color{220, 220, 220, 255}, l.answers}}) {
        const SDL_Point extent = text_size(l.font, text);
        // Halving the extent in integers rounds down, so for an odd size the text sits by this
        // same rule or the comparison shifts by a pixel.
        const int x = p.x + anchor.x - extent.x / 2;
        const int y = p.y + anchor.y - extent.y / 2;
        put_text(expected.get(), l.font, text, color, x, y);
        total +=
            differing_pixels(frame.get(), expected.get(), SDL_Rect{x, y, extent.x, extent.y}, 4);
    }
    EXPECT_EQ(total, 0);
}

// The straightforward composition the drawn frame must match pixel for pixel: opaque black blended
// at 100 over the whole frame, then the panel blended over it.
TEST_P(ExitConfirmationFrame, SameFrameAsBlendingBlackThenThePanel) {
    const ExitLayout& l = GetParam();
    const Settings display = use_display(l.width, l.height);
    ExitConfirmation overlay(l.width, l.height, display);
    SurfacePtr frame = make_frame(l.width, l.height);
    for (int y = 0; y < l.height; ++y) {
        for (int x = 0; x < l.width; x += 7) {
            // Colours that vary along both axes make a misplaced or wrongly blended area visible,
            // which a flat background could hide. The values wrap at 256.
            const auto shade = static_cast<Uint8>((x * 3 + y * 5) & 0xFF);
            fill_rect(
                test::canvas(frame.get()), SDL_Rect{x, y, 7, 1},
                SDL_Color{shade, static_cast<Uint8>(255 - shade), static_cast<Uint8>(y), 255});
        }
    }
    // The copy must be taken before the overlay draws, since both compositions start from the same
    // background. Keeping the pixel format lets the blends round alike.
    SurfacePtr expected = convert(frame.get(), frame->format->format);
    overlay.draw(test::canvas(frame.get()));

    SurfacePtr black = create_opaque(l.width, l.height, expected->format->format);
    blit_alpha(black.get(), test::canvas(expected.get()), 0, 0, 100);
    // The panel's own image is reused here, so this test covers only its position and blending;
    // its content is checked by the test above.
    blit(overlay.panel(), test::canvas(expected.get()), l.panel.x, l.panel.y);
    EXPECT_EQ(differing_pixels(frame.get(), expected.get(), SDL_Rect{0, 0, l.width, l.height}), 0);
}

// The 1080p numbers are the 720p ones times 1.5, with 322.5 cut to 322 for the anchors. Centring
// the panel gives 637.5 and 442.5, expected as 638 and 443.
INSTANTIATE_TEST_SUITE_P(
    WorkedLayouts, ExitConfirmationFrame,
    ::testing::Values(ExitLayout{1280, 720, {425, 295, 430, 130}, 10, 2, 32, {215, 40}, {215, 90}},
                      ExitLayout{
                          1920, 1080, {638, 443, 645, 195}, 15, 3, 48, {322, 60}, {322, 135}}),
    [](const auto& info) { return std::to_string(info.param.height) + "p"; });

}  // namespace
}  // namespace quarlen::test
