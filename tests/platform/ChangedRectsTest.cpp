#include "platform/ChangedRects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quarlen {
namespace {

// Whether every set tile of the grid lies inside one of the rectangles.
bool covers_every_tile(const TileGrid& changed, const std::vector<SDL_Rect>& rects) {
    bool covered = true;
    changed.for_each_run([&](const SDL_Rect& run) {
        for (int y = run.y; y < run.y + run.h; ++y) {
            for (int x = run.x; x < run.x + run.w; ++x) {
                const SDL_Point pixel{x, y};
                covered =
                    covered && std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) {
                        return SDL_PointInRect(&pixel, &r) == SDL_TRUE;
                    });
            }
        }
    });
    return covered;
}

// What a frame shows: the whole window first; then its changed tiles, joined down the rows; past
// MAX_RECTS pieces, bands of rows that hold them; nearly everything, the whole window again.
TEST(ChangedRects, JoinsTheChangedTilesIntoFewRectangles) {
    constexpr int W = 640;
    constexpr int H = 360;
    constexpr int TILE = 16;
    struct Case {
        const char* name;
        // Marks the frame's changes on the grid.
        void (*mark)(TileGrid&);
        // Rectangles expected, 0 for any number up to MAX_RECTS; whether the whole window.
        std::size_t rects;
        bool whole;
    };
    const Case cases[] = {
        {"nothing", [](TileGrid&) {}, 0, false},
        {"a counter",
         [](TileGrid& g) {
             g.mark(SDL_Rect{560, 8, 70, 20});
         },
         1, false},
        {"two columns",
         [](TileGrid& g) {
             g.mark(SDL_Rect{0, 0, 32, 360});
             g.mark(SDL_Rect{300, 100, 20, 40});
         },
         2, false},
        {"scattered dots",
         [](TileGrid& g) {
             for (int y = 0; y < H; y += 2 * TILE) {
                 for (int x = 40; x < W - 200; x += 3 * TILE) {
                     g.mark(SDL_Rect{x, y, 1, 1});
                 }
             }
         },
         0, false},
        {"everything", [](TileGrid& g) { g.set_all(); }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedRects rects;
        TileGrid changed(W, H, TILE);
        rects.join(changed);
        ASSERT_EQ(rects.rects().size(), 1U) << "the first frame is shown whole";
        ASSERT_TRUE(rects.whole());
        c.mark(changed);
        const std::vector<SDL_Rect>& shown = rects.join(changed);
        EXPECT_TRUE(covers_every_tile(changed, shown));
        EXPECT_LE(shown.size(), ChangedRects::MAX_RECTS);
        if (c.rects != 0 || c.whole) {
            EXPECT_EQ(shown.size(), c.rects);
        }
        const bool whole = shown.size() == 1 && shown[0].w == W && shown[0].h == H;
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(rects.whole(), c.whole);
    }
}

// Once shown whole, a frame shows only its changes; asked to, the next one is whole again.
TEST(ChangedRects, WholeNextShowsTheNextFrameWhole) {
    ChangedRects rects;
    TileGrid changed(320, 200, 16);
    rects.join(changed);
    EXPECT_TRUE(rects.join(changed).empty());
    rects.whole_next();
    ASSERT_EQ(rects.join(changed).size(), 1U);
    EXPECT_TRUE(rects.whole());
    EXPECT_TRUE(rects.join(changed).empty());
}

}  // namespace
}  // namespace quarlen
