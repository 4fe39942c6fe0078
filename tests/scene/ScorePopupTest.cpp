/*
 * Runs a score popup through its whole life and compares what it draws with text rendered
 * independently. One test steps the popup frame by frame and records its alpha, another matches
 * its drawing pixel for pixel at full strength and again when faded, and the last repeats the
 * match for several display heights. The expected picture comes from a helper that uses the same
 * text and blit functions, so a match pins down wording, size, colour, position and alpha
 * together.
 */
#include "scene/ScorePopup.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "tests/scene/FramePixels.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

class ScorePopupTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

TEST_F(ScorePopupTest, RisesAndFadesOverFortyFiveFrames) {
    ScorePopup popup(300, 400, 120, SETTINGS);
    EXPECT_EQ(popup.life, 45);
    EXPECT_EQ(popup.alpha, 255);
    std::vector<int> drawn_alphas;
    while (true) {
        popup.update();
        // The raw alpha may exceed 255 early on, so it is capped here before being compared.
        drawn_alphas.push_back(std::min(popup.alpha, 255));
        EXPECT_GE(popup.alpha, 0);
        if (popup.life <= 0) {
            break;
        }
    }
    ASSERT_EQ(drawn_alphas.size(), 45u);
    // These values fit an alpha of six times the remaining life: 44 gives 264 and 43 gives 258,
    // both capped at 255, then 42 gives 252 and 41 gives 246.
    EXPECT_EQ(drawn_alphas[0], 255);
    EXPECT_EQ(drawn_alphas[1], 255);
    EXPECT_EQ(drawn_alphas[2], 252);
    EXPECT_EQ(drawn_alphas[3], 246);
    EXPECT_EQ(drawn_alphas.back(), 0);
    // A rise of 54 over 45 updates is 1.2 pixels per update.
    EXPECT_NEAR(popup.y, 400 - 54, 1e-9);
    EXPECT_EQ(popup.x, 300);
}

// The text rendered afresh at the given font size and placed with its centre on the truncated
// position.
SurfacePtr expected_popup(const std::string& text, double x, double y, int alpha,
                          int font_size = 26) {
    SurfacePtr frame = test::make_frame(200, 150);
    SurfacePtr image = render_text(font_size, text, rgb(255, 220, 0));
    blit_alpha(image.get(), test::canvas(frame.get()), static_cast<int>(x) - image->w / 2,
               static_cast<int>(y) - image->h / 2, alpha);
    return frame;
}

TEST_F(ScorePopupTest, DrawsThePointsWithoutSeparatorsCentredOnItsPlace) {
    ScorePopup popup(100.7, 75.2, 1234, SETTINGS);
    SurfacePtr frame = test::make_frame(200, 150);
    popup.draw(test::canvas(frame.get()));
    EXPECT_TRUE(test::same_pixels(frame.get(), expected_popup("+1234", 100.7, 75.2, 255).get()));
    EXPECT_FALSE(test::same_pixels(frame.get(), expected_popup("+1,234", 100.7, 75.2, 255).get()));
    bool yellow = false;
    for (int y = 0; y < 150 && !yellow; ++y) {
        for (int x = 0; x < 200 && !yellow; ++x) {
            yellow = test::same_color(read_pixel(frame.get(), x, y), rgb(255, 220, 0));
        }
    }
    EXPECT_TRUE(yellow);

    // Faded: the same text at the popup's alpha, moved up with it.
    for (int i = 0; i < 30; ++i) {
        popup.update();
    }
    // Thirty updates leave 15 of the 45 frames, and 15 * 6 = 90.
    ASSERT_EQ(popup.alpha, 90);
    SurfacePtr faded = test::make_frame(200, 150);
    popup.draw(test::canvas(faded.get()));
    EXPECT_TRUE(
        test::same_pixels(faded.get(), expected_popup("+1234", popup.x, popup.y, 90).get()));
}

TEST_F(ScorePopupTest, FontGrowsWithTheDisplay) {
    struct Case {
        int display_height;
        int font_size;
    };
    // The size scales with height from 26 at 720 lines: 26 * 1080 / 720 = 39, while 26 * 600 / 720
    // = 21.67 is cut to 21.
    for (const Case c : {Case{720, 26}, Case{1080, 39}, Case{600, 21}}) {
        const Settings display = make_settings(c.display_height * 16 / 9, c.display_height);
        const ScorePopup popup(100.7, 75.2, 567, display);
        SurfacePtr frame = test::make_frame(200, 150);
        popup.draw(test::canvas(frame.get()));
        EXPECT_TRUE(test::same_pixels(frame.get(),
                                      expected_popup("+567", 100.7, 75.2, 255, c.font_size).get()))
            << c.display_height << "p";
    }
}

}  // namespace
}  // namespace quarlen
