/*
 * Checks when the game reports that there is no display to open, first with explicit values for
 * the three variables and then for the test run's own surroundings.
 */
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

namespace quarlen::display_check_test {
namespace {

TEST(DisplayCheck, MissingOnlyWithNeitherDisplayNorADriverNamed) {
    struct Case {
        const char* video_driver;
        const char* x11_display;
        const char* wayland_display;
        bool missing;
    };
    // A null pointer stands for an unset variable and "" for one set to nothing; both count as
    // absent. With no driver named, either display alone is enough.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true},
        {"", "", "", true},
        {nullptr, ":0", nullptr, false},
        {nullptr, nullptr, "wayland-0", false},
        {"", ":0", "wayland-0", false},
        // A named driver (the tests' dummy one, or kmsdrm on a console) is SDL's to open.
        {"dummy", nullptr, nullptr, false},
        {"kmsdrm", "", "", false},
    };
    for (const Case& c : cases) {
        const auto missing =
            DisplayCheck::missing_display(c.video_driver, c.x11_display, c.wayland_display);
        EXPECT_EQ(missing.has_value(), c.missing)
            << "SDL_VIDEODRIVER=" << (c.video_driver ? c.video_driver : "(unset)")
            << " DISPLAY=" << (c.x11_display ? c.x11_display : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.wayland_display ? c.wayland_display : "(unset)");
        // When a message is returned it must mention DISPLAY, which the text WAYLAND_DISPLAY would
        // also satisfy.
        if (missing) {
            EXPECT_NE(missing->find("DISPLAY"), std::string::npos) << *missing;
        }
    }
}

TEST(DisplayCheck, TestsWithTheDummyDriverHaveADisplay) {
    EXPECT_EQ(DisplayCheck::missing_display_here(), std::nullopt);
}

}  // namespace
}  // namespace quarlen::display_check_test
