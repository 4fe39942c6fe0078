#include "hud/CockpitLayout.h"

#include "core/CockpitPieces.h"
#include "hud/CockpitPicture.h"
#include "hud/Instruments.h"
#include "platform/Image.h"
#include "platform/PixelRows.h"
#include "tests/hud/HudTestSupport.h"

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

// 16:9, 5:4, 4:3, 16:10, 21:9 and 32:9 displays, a laptop a little wider than 16:9 and a
// shape where the odometer has just parted from the speed screen.
const std::vector<DisplayShape> SHAPES{
    {1280, 720},  {1920, 1080}, {2560, 1440}, {3840, 2160}, {1280, 1024},
    {1600, 1200}, {1920, 1200}, {2560, 1600}, {2560, 1080}, {3440, 1440},
    {5120, 1440}, {1366, 768},  {1920, 1000},
};

bool is_16_9(const DisplayShape& shape) {
    return shape.width * 9 == shape.height * 16;
}

std::string name_of(const DisplayShape& shape) {
    std::ostringstream text;
    text << shape.width << "x" << shape.height;
    return text.str();
}

SDL_Rect text_box(SDL_Point top_left, int font, const std::string& widest) {
    const SDL_Point extent = text_size(font, widest);
    return SDL_Rect{top_left.x, top_left.y, extent.x, extent.y};
}

SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect result{};
    SDL_UnionRect(&a, &b, &result);
    return result;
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

// A group of read-outs, the rectangle it fills with its widest texts, and the screen under it;
// whether that screen is laid over the others (the odometer's own, once it has one).
struct ReadOut {
    const char* name;
    SDL_Rect area;
    CockpitLayout::Panel panel;
    bool screen_on_top = false;
};

std::vector<ReadOut> read_outs(const InstrumentLayout& l, const CockpitLayout::Panels& p,
                               int width) {
    const int font = l.instrument_font;
    const SDL_Rect speed_bar = united(l.speed_segments.front(), l.speed_segments.back());
    const SDL_Rect laser_bar = united(l.laser_segments.front(), l.laser_segments.back());
    SDL_Rect score = text_box(SDL_Point{0, l.score_top_centre.y}, l.score_font, "SCORE: 9.999.999");
    score.x = width / 2 - score.w / 2;
    score.w += l.score_shadow_offset;
    score.h += l.score_shadow_offset;
    const bool odometer_apart = !SDL_RectEquals(&p.odometer.face, &p.speed.face);
    return {
        {"hit counter", text_box(l.hit_counter, font, "COLPITI: 9999"), p.hit_counter},
        {"laser", united(text_box(l.laser_label, font, "LASER:"), laser_bar), p.laser},
        {"score", score, p.score},
        {"km/h and speed bar", united(text_box(l.kmh_text, font, "km/h 90.000"), speed_bar),
         p.speed},
        {"odometer",
         united(text_box(l.odometer_label, font, "DISTANZA:"),
                text_box(l.odometer_value, font, "m 1.651.493")),
         p.odometer, odometer_apart},
    };
}

// Every read-out lies on the glass of its own screen, and no other screen reaches over it.
TEST(CockpitLayout, ReadOutsLieOnTheirScreensAtEveryShape) {
    for (const DisplayShape& shape : SHAPES) {
        const Settings display = use_display(shape.width, shape.height);
        const InstrumentLayout instruments =
            InstrumentLayout::compute(shape.width, shape.height, display.UI_SCALE);
        const CockpitLayout cockpit(shape.width, shape.height, display.UI_SCALE);
        const std::vector<ReadOut> all = read_outs(instruments, cockpit.panels(), shape.width);
        for (const ReadOut& r : all) {
            const SDL_Rect screen{0, 0, shape.width, shape.height};
            EXPECT_TRUE(contains(screen, r.panel.face)) << r.name << " at " << name_of(shape);
            EXPECT_TRUE(contains(r.panel.glass, r.area))
                << r.name << " " << text_of(r.area) << " off its glass " << text_of(r.panel.glass)
                << " at " << name_of(shape);
            for (const ReadOut& other : all) {
                const bool same_screen = SDL_RectEquals(&other.panel.face, &r.panel.face);
                const bool covered = !r.screen_on_top && !same_screen &&
                                     SDL_HasIntersection(&other.panel.face, &r.area);
                EXPECT_FALSE(covered) << r.name << " under the screen of the " << other.name
                                      << " at " << name_of(shape);
            }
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
        for (const CockpitLayout::Panel* panel :
             {&p.hit_counter, &p.laser, &p.score, &p.speed, &p.odometer}) {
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
