#include "hud/FlightFrame.h"

#include "platform/AssetStore.h"
#include "tests/hud/HudTestSupport.h"

#include <gtest/gtest.h>

namespace quarlen::test {
namespace {

// The frame's images are made once per frame shape: those prepare() starts are the very entries
// the frame takes later, and a second frame on the same store takes them, and its screens, again.
TEST(FlightFrameAssets, ThePreparedImagesAreTheOnesTaken) {
    const Settings settings = use_display(1280, 720);
    const SurfacePtr screen = make_frame(1280, 720);
    AssetStore assets;
    FlightFrame::prepare(assets, screen.get(), settings.UI_SCALE);
    FlightFrame first(screen.get(), settings, assets);
    const std::size_t built = assets.size();
    const OverlayImage& cockpit = first.cockpit();
    const SurfacePtr& background = first.background();
    const SurfacePtr& logo = first.logo();
    EXPECT_EQ(assets.size(), built) << "an image was made apart from the one prepared";

    FlightFrame::prepare(assets, screen.get(), settings.UI_SCALE);
    FlightFrame second(screen.get(), settings, assets);
    EXPECT_EQ(&second.cockpit(), &cockpit);
    EXPECT_EQ(&second.background(), &background);
    EXPECT_EQ(&second.logo(), &logo);
    EXPECT_EQ(&second.start_screen, &first.start_screen);
    EXPECT_EQ(&second.instruments, &first.instruments);
    EXPECT_EQ(assets.size(), built);
}

}  // namespace
}  // namespace quarlen::test
