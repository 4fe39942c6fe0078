/*
 * Checks how settings follow from a display size, where that size comes from, and that the
 * asteroid names are distinct. The layout scale is the display height over 720, and pixel sizes
 * are products of that scale cut to whole numbers. The primary display test is chosen at compile
 * time: Windows is compared with the system's own metrics, other platforms with SDL's video
 * subsystem off and then on.
 */
#include "core/Settings.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <set>

namespace quarlen {
namespace {

TEST(Settings, FollowTheDisplayHeight) {
    struct Case {
        int width, height;
        double ui_scale;
        int fov, aim_assist_radius;
    };
    // Height alone sets the scale. At 768 it is 1.0667, so a field of view of 130 becomes 138.67
    // and is cut to 138, and a radius of 100 becomes 106.67 and is cut to 106.
    const Case cases[] = {
        {1280, 720, 1.0, 130, 100},
        {1920, 1080, 1.5, 195, 150},
        {1024, 768, 768.0 / 720.0, 138, 106},
        {3840, 2160, 3.0, 390, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const Settings s = make_settings(c.width, c.height);
        EXPECT_EQ(s.WIDTH, c.width);
        EXPECT_EQ(s.HEIGHT, c.height);
        EXPECT_EQ(s.SCREEN_WIDTH, c.width);
        EXPECT_EQ(s.SCREEN_HEIGHT, c.height);
        EXPECT_DOUBLE_EQ(s.UI_SCALE, c.ui_scale);
        EXPECT_EQ(s.FOV, c.fov);
        EXPECT_EQ(s.AIM_ASSIST_RADIUS, c.aim_assist_radius);
    }
}

TEST(Settings, ScaledTruncatesEachProductTowardZero) {
    struct Case {
        int display_height;
        double n;
        int pixels;
    };
    const Case cases[] = {
        {768, 10, 10},                      // 10.67
        {768, 15, 16},                      // exactly 16
        {768, 595, 634},                    // 634.67
        {768, 0.5, 0},    {768, -10, -10},  // -10.67 toward zero
        {1080, 3, 4},                       // 4.5
        {1080, 628, 942}, {720, 26, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display_height);
        SCOPED_TRACE(c.n);
        // The 4:3 width only completes the pair, as the scale ignores it.
        const Settings s = make_settings(c.display_height * 4 / 3, c.display_height);
        EXPECT_EQ(scaled(c.n, s.UI_SCALE), c.pixels);
    }
}

#ifdef _WIN32
// On Windows the display's size comes from Windows itself, with or without SDL's video subsystem.
TEST(Settings, PrimaryDisplaySettingsReadTheWindowsDesktop) {
    const Settings display = primary_display_settings();
    EXPECT_EQ(display.WIDTH, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(display.HEIGHT, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_DOUBLE_EQ(display.UI_SCALE, GetSystemMetrics(SM_CYSCREEN) / 720.0);
}
#else
TEST(Settings, PrimaryDisplaySettingsReadTheDisplayOrFallBackToTheReferenceLayout) {
    // Without the video subsystem no display can be queried.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    const Settings fallback = primary_display_settings();
    EXPECT_EQ(fallback.WIDTH, 1280);
    EXPECT_EQ(fallback.HEIGHT, 720);
    // The dummy driver always reports a 1024 x 768 display.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const Settings display = primary_display_settings();
    // The settings are already read, so video can close before the checks; this also leaves it
    // off, as the assertion at the top of this test requires.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(display.WIDTH, 1024);
    EXPECT_EQ(display.HEIGHT, 768);
    EXPECT_DOUBLE_EQ(display.UI_SCALE, 768.0 / 720.0);
}
#endif

TEST(Settings, AsteroidNamesAreTheHundredSixtyDistinctNames) {
    const auto& names = asteroid_names();
    EXPECT_EQ(names.size(), 160u);
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace quarlen
