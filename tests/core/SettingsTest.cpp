#include "core/Settings.h"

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
    configure_settings(1024, 768);
    EXPECT_EQ(settings().HEIGHT, 768);
    EXPECT_EQ(scaled(10), 10);    // 10.67
    EXPECT_EQ(scaled(15), 16);    // exactly 16
    EXPECT_EQ(scaled(595), 634);  // 634.67
    EXPECT_EQ(scaled(0.5), 0);
    EXPECT_EQ(scaled(-10), -10);  // -10.67 toward zero
    configure_settings(1920, 1080);
    EXPECT_EQ(scaled(3), 4);
    EXPECT_EQ(scaled(628), 942);
    configure_settings(1280, 720);
    EXPECT_EQ(scaled(26), 26);
}

TEST(Settings, AsteroidNamesAreTheHundredSixtyDistinctNames) {
    const auto& names = asteroid_names();
    EXPECT_EQ(names.size(), 160u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace quarlen
