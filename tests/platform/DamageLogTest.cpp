#include "platform/DamageLog.h"
#include "platform/Draw.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quarlen {
namespace {

class DamageLogTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

// Thousands of small changes come back as a grid of tiles that holds every changed pixel, and no
// tile that nothing touched.
TEST_F(DamageLogTest, ChangesAnywhereComeBackAsTilesHoldingEveryChangedPixel) {
    constexpr int W = 150;
    constexpr int H = 70;
    const SurfacePtr frame = test::make_frame(W, H);
    const SurfacePtr other = test::make_frame(W, H);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(-20, W + 10);
    std::uniform_int_distribution<int> y(-20, H + 10);
    std::uniform_int_distribution<int> side(1, 6);
    std::vector<SDL_Rect> noted;
    DamageLog::start(frame.get());
    for (int i = 0; i < 3000; ++i) {
        // Most changes fall in the left half; the right half gets a single one.
        const SDL_Rect area{x(rng) / 2 - 10, y(rng), side(rng), side(rng)};
        DamageLog::note(frame.get(), area);
        noted.push_back(area);
    }
    DamageLog::note(frame.get(), SDL_Rect{120, 40, 3, 2});
    noted.push_back(SDL_Rect{120, 40, 3, 2});
    DamageLog::note(other.get(), SDL_Rect{130, 5, 10, 10});
    DamageLog::note_in_visible_columns(frame.get(), SDL_Rect{100, -5, 30, 20});
    const DamageRecord record = DamageLog::stop();
    DamageLog::note(frame.get(), SDL_Rect{140, 60, 5, 5});

    const SDL_Rect whole{0, 0, W, H};
    for (const SDL_Rect& area : noted) {
        SDL_Rect inside{};
        if (SDL_IntersectRect(&area, &whole, &inside) == SDL_FALSE) {
            continue;
        }
        for (int row = inside.y; row < inside.y + inside.h; ++row) {
            for (int column = inside.x; column < inside.x + inside.w; ++column) {
                ASSERT_TRUE(record.changed_at(column, row)) << column << "," << row;
            }
        }
    }
    // Untouched tiles, and the changes to another surface or after the record ended, are not in.
    EXPECT_FALSE(record.changed_at(135, 10));
    EXPECT_FALSE(record.changed_at(142, 62));
    EXPECT_TRUE(record.changed_at(121, 41));
    EXPECT_FALSE(record.changed_at(-1, 41));
    EXPECT_FALSE(record.changed_at(121, H + DamageLog::TILE));
    // Changes kept to the visible columns stay as noted, cut to the frame.
    ASSERT_EQ(record.in_visible_columns.size(), 1u);
    const SDL_Rect kept{100, 0, 30, 15};
    EXPECT_TRUE(SDL_RectEquals(&record.in_visible_columns[0], &kept));
}

// Two records of one frame merge into one that holds the changes of both.
TEST_F(DamageLogTest, MergedRecordsHoldTheChangesOfBoth) {
    const SurfacePtr frame = test::make_frame(100, 50);
    DamageLog::start(frame.get());
    DamageLog::note(frame.get(), SDL_Rect{3, 3, 2, 2});
    DamageRecord first = DamageLog::stop();
    DamageLog::start(frame.get());
    DamageLog::note(frame.get(), SDL_Rect{90, 40, 2, 2});
    DamageLog::note_in_visible_columns(frame.get(), SDL_Rect{50, 10, 5, 5});
    const DamageRecord second = DamageLog::stop();
    first.merge(second);
    EXPECT_TRUE(first.changed_at(4, 4));
    EXPECT_TRUE(first.changed_at(91, 41));
    EXPECT_FALSE(first.changed_at(50, 25));
    EXPECT_EQ(first.in_visible_columns.size(), 1u);
}

// Drawing calls report their changes while a record runs: a line and a filled circle.
TEST_F(DamageLogTest, DrawingCallsNoteWhatTheyChange) {
    const SurfacePtr frame = test::make_frame(120, 80);
    DamageLog::start(frame.get());
    draw_line(frame.get(), rgb(255, 255, 255), 10, 10, 60, 30, 1);
    fill_circle(frame.get(), rgb(200, 0, 0), 100, 60, 6);
    const DamageRecord record = DamageLog::stop();
    for (const SDL_Point& point : {SDL_Point{10, 10}, SDL_Point{60, 30}, SDL_Point{100, 60}}) {
        EXPECT_TRUE(record.changed_at(point.x, point.y)) << point.x << "," << point.y;
    }
    EXPECT_FALSE(record.changed_at(5, 70));
}

}  // namespace
}  // namespace quarlen
