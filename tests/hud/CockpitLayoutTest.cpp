#include "hud/CockpitLayout.h"

#include "core/CockpitPieces.h"
#include "hud/CockpitPicture.h"
#include "hud/Instruments.h"
#include "hud/ReadoutBoxes.h"
#include "platform/Image.h"
#include "platform/PixelRows.h"
#include "tests/hud/HudTestSupport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace quarlen::test {
namespace {

struct DisplayShape {
    int width;
    int height;
};

// 4:3, 5:4, 16:10, 16:9, 21:9 and 32:9 displays, and a laptop a little wider than 16:9.
const std::vector<DisplayShape> SHAPES{
    {1600, 1200}, {1024, 768},  {1280, 1024}, {1920, 1200}, {1680, 1050},
    {2560, 1600}, {1920, 1080}, {1280, 720},  {3840, 2160}, {2560, 1440},
    {2560, 1080}, {3440, 1440}, {3840, 1080}, {5120, 1440}, {1366, 768},
};

bool is_16_9(const DisplayShape& shape) {
    return shape.width * 9 == shape.height * 16;
}

std::string name_of(const DisplayShape& shape) {
    std::ostringstream text;
    text << shape.width << "x" << shape.height;
    return text.str();
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::string text_of(const SDL_Rect& r) {
    std::ostringstream text;
    text << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
    return text.str();
}

// How far apart two rectangles stand: the wider of the clear spans between them across and down,
// negative when they overlap (then by how much they reach into each other).
int gap_between(const SDL_Rect& a, const SDL_Rect& b) {
    return std::max({b.x - (a.x + a.w), a.x - (b.x + b.w), b.y - (a.y + a.h), a.y - (b.y + b.h)});
}

// Clear pixels between the inner rectangle and each edge of the outer one: left, top, right,
// bottom.
std::array<int, 4> margins_in(const SDL_Rect& outer, const SDL_Rect& inner) {
    return {inner.x - outer.x, inner.y - outer.y, (outer.x + outer.w) - (inner.x + inner.w),
            (outer.y + outer.h) - (inner.y + inner.h)};
}

SDL_Rect art_box(const CockpitPieces::Box& box) {
    return SDL_Rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
}

// The screens as the picture draws them for 16:9, in the order ReadoutBoxes lists them.
const std::array<SDL_Rect, 4> PICTURE_SCREENS{
    art_box(CockpitPieces::HIT_SCREEN), art_box(CockpitPieces::LASER_SCREEN),
    art_box(CockpitPieces::SCORE_SCREEN), art_box(CockpitPieces::SPEED_SCREEN)};

// The 16:9 surface whose read-outs have the same scale as the shape's: as high as the shape when
// it is wider, as wide as it when it is narrower.
DisplayShape sixteen_by_nine_like(const DisplayShape& shape) {
    if (9LL * shape.width >= 16LL * shape.height) {
        return {static_cast<int>((16LL * shape.height + 8) / 9), shape.height};
    }
    return {shape.width, static_cast<int>((9LL * shape.width + 8) / 16)};
}

// Every screen inside the surface and at least as far from each other screen as the picture
// draws them for 16:9, scaled to the cockpit's scale.
void expect_screens_apart(const std::vector<ReadoutBoxes::Screen>& screens, SDL_Rect surface,
                          double cockpit) {
    ASSERT_EQ(screens.size(), PICTURE_SCREENS.size());
    const double picture_scale = cockpit / 1.5;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        EXPECT_TRUE(contains(surface, screens[i].panel.face)) << screens[i].name;
        EXPECT_TRUE(contains(screens[i].panel.face, screens[i].panel.glass)) << screens[i].name;
        for (std::size_t j = i + 1; j < screens.size(); ++j) {
            const int drawn = gap_between(PICTURE_SCREENS[i], PICTURE_SCREENS[j]);
            EXPECT_GE(gap_between(screens[i].panel.face, screens[j].panel.face),
                      static_cast<int>(drawn * picture_scale))
                << screens[i].name << " and " << screens[j].name << " screens";
        }
    }
}

// Every read-out on the screen's glass with at least the margins it has on the like screen (less
// a pixel: screens land on whole pixels of a scaled picture) and 2 pixels at the least; every two
// at least as far apart as there, and least_gap at the least.
void expect_read_outs_clear(const ReadoutBoxes::Screen& screen, const ReadoutBoxes::Screen& like,
                            int least_gap) {
    ASSERT_EQ(screen.items.size(), like.items.size()) << screen.name;
    for (std::size_t a = 0; a < screen.items.size(); ++a) {
        const ReadoutBoxes::Item& item = screen.items[a];
        const std::array<int, 4> margins = margins_in(screen.panel.glass, item.box);
        const std::array<int, 4> like_margins = margins_in(like.panel.glass, like.items[a].box);
        for (std::size_t side = 0; side < margins.size(); ++side) {
            EXPECT_GE(margins[side], std::max(2, like_margins[side] - 1))
                << item.name << " " << text_of(item.box) << " on glass "
                << text_of(screen.panel.glass) << ", side " << side;
        }
        for (std::size_t b = a + 1; b < screen.items.size(); ++b) {
            const ReadoutBoxes::Item& other = screen.items[b];
            const int like_gap = gap_between(like.items[a].box, like.items[b].box);
            EXPECT_GE(gap_between(item.box, other.box), std::max(least_gap, like_gap))
                << item.name << " " << text_of(item.box) << " and " << other.name << " "
                << text_of(other.box);
        }
    }
}

// The cockpit at every shape: its screens stand clear of each other at least as far apart as
// the picture draws them for 16:9, scaled; every read-out lies on its own screen's glass and
// keeps clear of the others, with at least the margins and gaps of the 16:9 layout at the same
// scale. Away from 16:9 two read-outs keep a clear pixel between them at the least; 16:9 keeps
// its layout, where at 1280 x 720 the laser label's ink meets the top of its bar.
TEST(CockpitLayout, ScreensAndReadOutsStandClearAtEveryShape) {
    for (const DisplayShape& shape : SHAPES) {
        SCOPED_TRACE(name_of(shape));
        const Settings display = use_display(shape.width, shape.height);
        const CockpitLayout layout(shape.width, shape.height, display.UI_SCALE);
        const ReadoutBoxes boxes(layout);
        const DisplayShape like = sixteen_by_nine_like(shape);
        const ReadoutBoxes reference(CockpitLayout(like.width, like.height, display.UI_SCALE));

        expect_screens_apart(boxes.screens(), SDL_Rect{0, 0, shape.width, shape.height},
                             cockpit_scale(shape.width, display.UI_SCALE));
        ASSERT_EQ(boxes.screens().size(), reference.screens().size());
        for (std::size_t i = 0; i < boxes.screens().size(); ++i) {
            expect_read_outs_clear(boxes.screens()[i], reference.screens()[i],
                                   is_16_9(shape) ? 0 : 1);
        }
    }
}

// As wide as 16:9 or wider, the read-outs keep the layout of the display's UI_SCALE; narrower,
// they keep its proportions at the scale that fits the width, standing on the bottom edge.
TEST(CockpitLayout, ReadOutsScaleDownOnlyBelowSixteenByNine) {
    for (const DisplayShape& shape : SHAPES) {
        const Settings display = use_display(shape.width, shape.height);
        const double s = display.UI_SCALE;
        const bool narrower = shape.width * 9 < shape.height * 16;
        const double g = narrower ? shape.width / 1280.0 : s;
        EXPECT_DOUBLE_EQ(cockpit_scale(shape.width, s), g) << name_of(shape);
        const InstrumentLayout l = InstrumentLayout::compute(shape.width, shape.height, s);
        EXPECT_EQ(l.instrument_font, scaled(14, g)) << name_of(shape);
        EXPECT_EQ(l.score_font, scaled(26, g)) << name_of(shape);
        EXPECT_EQ(l.fps_font, scaled(18, s)) << name_of(shape);
        EXPECT_EQ(l.hit_counter.x, scaled(280, g) - scaled(105, g)) << name_of(shape);
        EXPECT_EQ(l.dist_y, static_cast<int>(shape.height - 115 * g)) << name_of(shape);
        EXPECT_EQ(l.score_top_centre.y,
                  narrower ? static_cast<int>(shape.height - 92 * g) : scaled(628, s))
            << name_of(shape);
        const auto guns = CockpitLayout::gun_muzzles(shape.width, shape.height, s);
        EXPECT_EQ(guns[0].x, shape.width / 2 - scaled(65, g)) << name_of(shape);
        EXPECT_EQ(guns[1].y, shape.height - scaled(150, g)) << name_of(shape);
    }
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(argb_row(a, y), argb_row(b, y), static_cast<std::size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

SDL_Point centre_of(const SDL_Rect& r) {
    return SDL_Point{r.x + r.w / 2, r.y + r.h / 2};
}

// The composed picture: the plain scaled picture at 16:9; at every shape, its screens' glass where
// the layout says, dark and opaque, and the guns' barrels under the bolts' starting points with
// open window above them.
TEST(CockpitLayout, ComposedPictureShowsTheScreensWhereTheLayoutPutsThem) {
    ensure_sdl();
    const SurfacePtr picture = load_image("images/cockpit.png");
    for (const DisplayShape& shape : SHAPES) {
        const Settings display = use_display(shape.width, shape.height);
        const CockpitLayout layout(shape.width, shape.height, display.UI_SCALE);
        const SurfacePtr composed =
            CockpitPicture::compose(picture.get(), layout, shape.width, shape.height);
        ASSERT_EQ(composed->w, shape.width);
        ASSERT_EQ(composed->h, shape.height);
        if (is_16_9(shape)) {
            const SurfacePtr plain = scale(picture.get(), shape.width, shape.height);
            EXPECT_TRUE(same_pixels(composed.get(), plain.get())) << name_of(shape);
        }
        const auto& p = layout.panels();
        for (const CockpitLayout::Panel* panel : {&p.hit_counter, &p.laser, &p.score, &p.speed}) {
            const SDL_Point at = centre_of(panel->glass);
            const SDL_Color glass = read_pixel(composed.get(), at.x, at.y);
            EXPECT_EQ(glass.a, 255) << name_of(shape);
            EXPECT_LT(std::max({glass.r, glass.g, glass.b}), 30) << name_of(shape);
        }
        const double g = cockpit_scale(shape.width, display.UI_SCALE);
        for (const SDL_Point& muzzle :
             CockpitLayout::gun_muzzles(shape.width, shape.height, display.UI_SCALE)) {
            EXPECT_EQ(read_pixel(composed.get(), muzzle.x, muzzle.y + scaled(6, g)).a, 255)
                << name_of(shape);
            EXPECT_EQ(read_pixel(composed.get(), muzzle.x, muzzle.y - scaled(12, g)).a, 0)
                << name_of(shape);
        }
    }
}

TEST(CockpitLayout, EmptySurfaceGetsAnEmptyCockpit) {
    ensure_sdl();
    const SurfacePtr picture = load_image("images/cockpit.png");
    for (const DisplayShape& shape : {DisplayShape{0, 0}, DisplayShape{640, 0}}) {
        const CockpitLayout layout(shape.width, shape.height, 1.0);
        EXPECT_TRUE(layout.is_plain());
        const SurfacePtr composed =
            CockpitPicture::compose(picture.get(), layout, shape.width, shape.height);
        EXPECT_TRUE(composed->w == 0 || composed->h == 0);
    }
}

// The columns repeated to fill a wide display must be plain: a seam or a screen's rim there would
// be drawn out into a stripe. Neighbouring columns differ little even where a curved edge crosses
// them (up to 19 where the glare shield's seam does); a vertical seam makes them differ by 35.
TEST(CockpitLayout, FillColumnsOfThePictureArePlain) {
    ensure_sdl();
    const SurfacePtr picture = load_image("images/cockpit.png");
    for (const int column : {CockpitPieces::CENTRE_START, CockpitPieces::RIGHT_START}) {
        int steepest = 0;
        for (int y = 0; y < picture->h; ++y) {
            const SDL_Color here = read_pixel(picture.get(), column, y);
            for (const int side : {column - 1, column + 1}) {
                const SDL_Color next = read_pixel(picture.get(), side, y);
                steepest = std::max({steepest, std::abs(here.r - next.r), std::abs(here.g - next.g),
                                     std::abs(here.b - next.b), std::abs(here.a - next.a)});
            }
        }
        EXPECT_LE(steepest, 24) << "column " << column;
    }
}

}  // namespace
}  // namespace quarlen::test
