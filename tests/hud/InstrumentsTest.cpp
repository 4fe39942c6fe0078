/*
 * Checks the cockpit instruments in two stages: the positions computed for a display, then the
 * pixels drawn from them. Expected numbers come from two worked layouts, 1280 x 720 and 1920 x
 * 1080, which serve both the direct layout check and the parameterised drawing tests. Each drawing
 * test sets up the display, builds the instruments, draws one set of readings on a fresh frame,
 * and compares text or samples single pixels. Between these stages, the lit-segment counts and
 * digit grouping are tested as plain functions, without a frame.
 */
#include "hud/Instruments.h"

#include "tests/hud/HudTestSupport.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace quarlen::test {
namespace {

// The first two colours are for the green and blue read-outs; LASER_TEXT has the same channels
// that a lit laser segment is expected to show.
constexpr SDL_Color COCKPIT_TEXT{3, 218, 64, 255};
constexpr SDL_Color LASER_TEXT{70, 180, 255, 255};
constexpr SDL_Color SHADOW{40, 40, 40, 255};

// Expected values for one display, in pixels. The two instances are filled by position, so a field
// added or moved here must be added or moved in both of them, or later numbers silently land in
// the wrong field.
struct WorkedLayout {
    int width, height;
    int instrument_font, score_font, fps_font;
    // speed_base is the first row below the bar: with 655, the segments' last row is 654. lowest
    // and tallest are the heights of the first and last segment, and radius is compared with the
    // layout's speed_radius.
    int speed_left, speed_base, segment_w, segment_gap, lowest, tallest, radius;
    // These points are top-left corners, laser_bar being that of the first laser segment.
    SDL_Point kmh, odometer_value, odometer_label, hit_counter, laser_label, laser_bar;
    int dist_x, dist_y;
    int laser_w, laser_h, laser_gap;
    // Unlike the other text anchors, x is the middle of the text, so the left edge depends on the
    // rendered width; y is still the top.
    SDL_Point score;
    // Also serves as the shadow offset of the FPS counter.
    int score_shadow;
};

const WorkedLayout LAYOUT_720{
    1280, 720, 14, 26,         18,         832,        655,        10,         2,
    2,    11,  3,  {832, 630}, {835, 684}, {835, 667}, {175, 655}, {320, 650}, {320, 665},
    280,  605, 7,  8,          2,          {640, 628}, 3};
const WorkedLayout LAYOUT_1080{
    1920,         1080,       21,         39,         27,  1248,        983,
    15,           3,          3,          12,         4,   {1248, 946}, {1252, 1025},
    {1252, 1000}, {263, 982}, {480, 974}, {480, 997}, 420, 907,         10,
    12,           3,          {960, 942}, 4};

// The name and height only label a failure, since one loop checks both layouts.
void expect_point(SDL_Point actual, SDL_Point expected, const char* what, int height) {
    EXPECT_EQ(actual.x, expected.x) << what << " at " << height;
    EXPECT_EQ(actual.y, expected.y) << what << " at " << height;
}

TEST(Instruments, LayoutMatchesTheWorkedLayouts) {
    for (const WorkedLayout& w : {LAYOUT_720, LAYOUT_1080}) {
        const Settings display = use_display(w.width, w.height);
        const InstrumentLayout l = InstrumentLayout::compute(w.width, w.height, display.UI_SCALE);
        EXPECT_EQ(l.instrument_font, w.instrument_font);
        EXPECT_EQ(l.score_font, w.score_font);
        EXPECT_EQ(l.fps_font, w.fps_font);
        EXPECT_EQ(l.speed_left, w.speed_left);
        EXPECT_EQ(l.speed_base, w.speed_base);
        EXPECT_EQ(l.speed_radius, w.radius);
        for (int i = 0; i < InstrumentLayout::SPEED_SEGMENTS; ++i) {
            const SDL_Rect& r = l.speed_segments[static_cast<std::size_t>(i)];
            // Segments follow each other at width plus gap: at 720, segment 3 starts at 832 + 3 *
            // (10 + 2) = 868.
            EXPECT_EQ(r.x, w.speed_left + i * (w.segment_w + w.segment_gap)) << i;
            EXPECT_EQ(r.w, w.segment_w) << i;
            // Tops differ as the segments grow, so the shared bottom edge is checked instead of y.
            EXPECT_EQ(r.y + r.h, w.speed_base) << i;
        }
        EXPECT_EQ(l.speed_segments.front().h, w.lowest);
        EXPECT_EQ(l.speed_segments.back().h, w.tallest);
        expect_point(l.kmh_text, w.kmh, "km/h", w.height);
        EXPECT_EQ(l.dist_x, w.dist_x);
        EXPECT_EQ(l.dist_y, w.dist_y);
        expect_point(l.odometer_value, w.odometer_value, "odometer value", w.height);
        expect_point(l.odometer_label, w.odometer_label, "odometer label", w.height);
        expect_point(l.hit_counter, w.hit_counter, "hit counter", w.height);
        expect_point(l.laser_label, w.laser_label, "laser label", w.height);
        for (int i = 0; i < InstrumentLayout::LASER_SEGMENTS; ++i) {
            const SDL_Rect& r = l.laser_segments[static_cast<std::size_t>(i)];
            // The laser bar steps the same way, but its segments share one top and one height: at
            // 720, segment 14 starts at 320 + 14 * (7 + 2) = 446.
            EXPECT_EQ(r.x, w.laser_bar.x + i * (w.laser_w + w.laser_gap)) << i;
            EXPECT_EQ(r.y, w.laser_bar.y) << i;
            EXPECT_EQ(r.w, w.laser_w);
            EXPECT_EQ(r.h, w.laser_h);
        }
        expect_point(l.score_top_centre, w.score, "score", w.height);
        EXPECT_EQ(l.score_shadow_offset, w.score_shadow);
    }
}

// Below 720 pixels high the speed segments all have the same height; a display at least that
// high keeps them growing, even where a narrow shape shrinks the bar below the 720-pixel layout.
TEST(Instruments, SpeedSegmentsGrowOnDisplaysAtLeast720High) {
    // The third number is the exact growth in pixels from one segment to the next. 1024 x 600 and
    // 1024 x 768 are equally wide, so only the height separates their steps of 0 and 1.
    for (const auto& [width, height, step] :
         std::vector<std::tuple<int, int, int>>{{1024, 600, 0}, {1024, 768, 1}, {960, 720, 1}}) {
        const Settings display = use_display(width, height);
        const InstrumentLayout l = InstrumentLayout::compute(width, height, display.UI_SCALE);
        for (std::size_t i = 1; i < l.speed_segments.size(); ++i) {
            EXPECT_EQ(l.speed_segments[i].h - l.speed_segments[i - 1].h, step)
                << width << "x" << height << " segment " << i;
        }
    }
}

// One expected count: the ratio may lie outside 0 to 1, and arrival selects the counting that can
// leave the whole bar dark.
struct LitCase {
    double ratio;
    bool arrival;
    int lit;
};

TEST(Instruments, LitSpeedSegmentsRoundHalvesToEven) {
    // Arriving, the counts match ten times the ratio with halves going to the even number: 0.25
    // gives 2.5 and 2 lit, 0.75 gives 7.5 and 8 lit. Flying, a ratio of 0 still lights one
    // segment. Ratios of 1.5 and -0.2 stay within 10 and 0.
    for (const LitCase c :
         {LitCase{0, false, 1}, LitCase{0.5, false, 6}, LitCase{1, false, 10},
          LitCase{0.05, false, 1}, LitCase{0.95, false, 10}, LitCase{0, true, 0},
          LitCase{0.25, true, 2}, LitCase{0.75, true, 8}, LitCase{0.35, true, 4},
          LitCase{1, true, 10}, LitCase{1.5, false, 10}, LitCase{-0.2, true, 0}}) {
        EXPECT_EQ(Instruments::lit_speed_segments(c.ratio, c.arrival), c.lit)
            << c.ratio << (c.arrival ? " arriving" : " flying");
    }
}

TEST(Instruments, LitLaserSegmentsTruncate) {
    // With 15 segments for a full charge of 100, 99.9 gives 14.985 and lights 14, so the last
    // segment lights only when the charge is full. 6.67 gives 1.0005 and just reaches the first;
    // -3 and 120 are held to 0 and 15.
    for (const auto& [charge, lit] : std::vector<std::pair<double, int>>{
             {100, 15}, {99.9, 14}, {2.5, 0}, {6.67, 1}, {50, 7}, {0, 0}, {-3, 0}, {120, 15}}) {
        EXPECT_EQ(Instruments::lit_laser_segments(charge, 100), lit) << charge;
    }
}

TEST(Instruments, GroupDigitsInThrees) {
    // The cases cover a short leading group, numbers too small for a separator, zero, and the
    // largest long long, whose 19 digits need six separators.
    for (const auto& [value, text] : std::vector<std::pair<long long, std::string>>{
             {30000, "30.000"},
             {1651493, "1.651.493"},
             {999, "999"},
             {0, "0"},
             {1000, "1.000"},
             {100000, "100.000"},
             {9223372036854775807LL, "9.223.372.036.854.775.807"}}) {
        EXPECT_EQ(Instruments::group_digits(value), text);
    }
}

// Carries no state of its own; it lets each TEST_P below run once per worked layout.
class InstrumentsFrame : public ::testing::TestWithParam<WorkedLayout> {};

// Where a text with its shadow lands, compared with the text placed independently.
void expect_text_at(SDL_Surface* frame, int width, int height, int size, const std::string& text,
                    SDL_Color color, SDL_Point top_left, int shadow_offset, const char* what) {
    // The comparison frame holds nothing but this text, so anything else the instruments draw
    // inside the compared area fails the check as well.
    SurfacePtr expected = make_frame(width, height);
    const SDL_Point extent = text_size(size, text);
    // The shadow goes down first so that the text covers it where they overlap; an offset of 0
    // means a text without shadow.
    if (shadow_offset > 0) {
        put_text(expected.get(), size, text, SHADOW, top_left.x + shadow_offset,
                 top_left.y + shadow_offset);
    }
    put_text(expected.get(), size, text, color, top_left.x, top_left.y);
    // The area grows by the offset to take in the shadow's right and bottom edges. Drawing outside
    // it is ignored, so other instruments do not disturb the check.
    const SDL_Rect area{top_left.x, top_left.y, extent.x + shadow_offset, extent.y + shadow_offset};
    EXPECT_EQ(differing_pixels(frame, expected.get(), area), 0) << what << " at " << height;
}

TEST_P(InstrumentsFrame, TextsAtTheirAnchors) {
    const WorkedLayout& w = GetParam();
    const Settings display = use_display(w.width, w.height);
    Instruments instruments(w.width, w.height, display);
    SurfacePtr frame = make_frame(w.width, w.height);
    InstrumentReadings readings;
    readings.speed_ratio = 0.5;
    // The fractions show that values are cut, not rounded: 30999.9 must read 30.999, and 1651493.7
    // must read 1.651.493.
    readings.display_kmh = 30999.9;
    readings.display_travelled = 1651493.7;
    readings.laser_charge = 50;
    // Hits and points get the same number on purpose: the hit counter prints 1000 ungrouped, the
    // score prints 1.000.
    readings.asteroids_destroyed = 1000;
    readings.points = 1000;
    instruments.draw(test::canvas(frame.get()), readings);

    expect_text_at(frame.get(), w.width, w.height, w.instrument_font, "km/h 30.999", COCKPIT_TEXT,
                   w.kmh, 0, "km/h");
    expect_text_at(frame.get(), w.width, w.height, w.instrument_font, "m 1.651.493", COCKPIT_TEXT,
                   w.odometer_value, 0, "odometer value");
    expect_text_at(frame.get(), w.width, w.height, w.instrument_font, "COLPITI: 1000", LASER_TEXT,
                   w.hit_counter, 0, "hit counter");
    const std::string score = "SCORE: 1.000";
    // Both halves are whole-number divisions, so a text of odd width sits half a pixel to the
    // right: 201 wide at 720 starts at 640 - 100 = 540.
    const SDL_Point score_left{w.width / 2 - text_size(w.score_font, score).x / 2, w.score.y};
    expect_text_at(frame.get(), w.width, w.height, w.score_font, score, COCKPIT_TEXT, score_left,
                   w.score_shadow, "score");

    // Each label's own rows, down to what is drawn below it: the odometer value under the
    // distance label, the laser bar under the laser label.
    const SDL_Point distance_label = text_size(w.instrument_font, "DISTANZA:");
    const SDL_Point laser_label = text_size(w.instrument_font, "LASER:");
    // One frame can hold both labels because each comparison reads only its own rectangle. At 720
    // that is 684 - 667 = 17 rows for the distance label and 665 - 650 = 15 for the laser label.
    SurfacePtr expected = make_frame(w.width, w.height);
    put_text(expected.get(), w.instrument_font, "DISTANZA:", COCKPIT_TEXT, w.odometer_label.x,
             w.odometer_label.y);
    put_text(expected.get(), w.instrument_font, "LASER:", LASER_TEXT, w.laser_label.x,
             w.laser_label.y);
    EXPECT_EQ(differing_pixels(frame.get(), expected.get(),
                               SDL_Rect{w.odometer_label.x, w.odometer_label.y, distance_label.x,
                                        w.odometer_value.y - w.odometer_label.y}),
              0)
        << "distance label at " << w.height;
    EXPECT_EQ(differing_pixels(frame.get(), expected.get(),
                               SDL_Rect{w.laser_label.x, w.laser_label.y, laser_label.x,
                                        w.laser_bar.y - w.laser_label.y}),
              0)
        << "laser label at " << w.height;
}

TEST_P(InstrumentsFrame, SpeedBarStandsOnItsBaseLine) {
    const WorkedLayout& w = GetParam();
    const Settings display = use_display(w.width, w.height);
    Instruments instruments(w.width, w.height, display);
    SurfacePtr frame = make_frame(w.width, w.height);
    InstrumentReadings readings;
    readings.speed_ratio = 0.5;  // 6 lit while flying
    instruments.draw(test::canvas(frame.get()), readings);

    const auto green = [&](int x, int y) { return read_pixel(frame.get(), x, y).g; };
    for (int i = 0; i < InstrumentLayout::SPEED_SEGMENTS; ++i) {
        const int left = w.speed_left + i * (w.segment_w + w.segment_gap);
        // Multiplying before dividing keeps the whole-number steps exact, and the divisor 9 brings
        // segment 9 to the tallest height. At 720, segment 5 is 2 + 5 * 9 / 9 = 7 high and fills
        // rows 648 to 654.
        const int h = w.lowest + i * (w.tallest - w.lowest) / 9;
        const int mid_x = left + w.segment_w / 2;
        const bool lit = i < 6;
        // Lit segments glow bright green; dark ones are faint but not black.
        EXPECT_EQ(green(mid_x, w.speed_base - 1) > 150, lit) << i;
        EXPECT_GT(green(mid_x, w.speed_base - 1), 5) << i;
        // The samples from here on bracket the segment: the row below the base, the rows on either
        // side of its top edge, and the columns on either side of its left edge must change
        // between drawn and black. For segment 5 at 720, row 648 is drawn and row 647 is black.
        EXPECT_EQ(rgb_at(frame.get(), mid_x, w.speed_base), rgb_text(0, 0, 0)) << i;
        EXPECT_GT(green(mid_x, w.speed_base - h), 5) << i;
        EXPECT_EQ(rgb_at(frame.get(), mid_x, w.speed_base - h - 1), rgb_text(0, 0, 0)) << i;
        EXPECT_GT(green(left, w.speed_base - 1 - h / 2), 5) << i;
        EXPECT_EQ(rgb_at(frame.get(), left - 1, w.speed_base - 1 - h / 2), rgb_text(0, 0, 0)) << i;
    }
}

TEST_P(InstrumentsFrame, LaserSegmentsShowTheCharge) {
    const WorkedLayout& w = GetParam();
    const Settings display = use_display(w.width, w.height);
    Instruments instruments(w.width, w.height, display);
    SurfacePtr frame = make_frame(w.width, w.height);
    InstrumentReadings readings;
    // Just short of full, so exactly one segment, the last, must be dark.
    readings.laser_charge = 99.9;
    instruments.draw(test::canvas(frame.get()), readings);
    for (int i = 0; i < InstrumentLayout::LASER_SEGMENTS; ++i) {
        // Sampling the middle of the segment keeps clear of its rounded corners.
        const int cx = w.laser_bar.x + i * (w.laser_w + w.laser_gap) + w.laser_w / 2;
        const int cy = w.laser_bar.y + w.laser_h / 2;
        EXPECT_EQ(rgb_at(frame.get(), cx, cy),
                  i < 14 ? rgb_text(70, 180, 255) : rgb_text(40, 60, 40))
            << i;
    }
    // Rounded corners: the outermost corner pixel of the first segment stays black.
    EXPECT_EQ(rgb_at(frame.get(), w.laser_bar.x, w.laser_bar.y), rgb_text(0, 0, 0));
}

TEST_P(InstrumentsFrame, FpsCounterKeepsItsMarginFromTheRightEdge) {
    const WorkedLayout& w = GetParam();
    const Settings display = use_display(w.width, w.height);
    Instruments instruments(w.width, w.height, display);
    SurfacePtr frame = make_frame(w.width, w.height);
    instruments.draw_fps(test::canvas(frame.get()), 59.97);
    // Any height other than 720 takes the 1080 margin, so a further worked layout needs its own
    // value here.
    const int margin = w.height == 720 ? 10 : 15;
    // The FPS shadow lies as far off as the score's.
    const SDL_Point extent = text_size(w.fps_font, "FPS: 59");
    expect_text_at(frame.get(), w.width, w.height, w.fps_font, "FPS: 59",
                   SDL_Color{0, 255, 120, 255}, SDL_Point{w.width - margin - extent.x, margin},
                   w.score_shadow, "fps");
    // A changed rate shows at once.
    SurfacePtr second = make_frame(w.width, w.height);
    // The same instruments draw again, so a text kept from the first call would show; the fresh
    // frame makes sure no earlier pixels remain.
    instruments.draw_fps(test::canvas(second.get()), 30.2);
    // Measured anew because the counter is aligned to the right: its left edge moves with the
    // width of the digits.
    const SDL_Point extent30 = text_size(w.fps_font, "FPS: 30");
    expect_text_at(second.get(), w.width, w.height, w.fps_font, "FPS: 30",
                   SDL_Color{0, 255, 120, 255}, SDL_Point{w.width - margin - extent30.x, margin},
                   w.score_shadow, "fps again");
}

// The height names each run, 720p and 1080p. Names must be unique within a suite, so two layouts
// of equal height would need a different naming rule.
INSTANTIATE_TEST_SUITE_P(WorkedLayouts, InstrumentsFrame,
                         ::testing::Values(LAYOUT_720, LAYOUT_1080),
                         [](const auto& info) { return std::to_string(info.param.height) + "p"; });

}  // namespace
}  // namespace quarlen::test
