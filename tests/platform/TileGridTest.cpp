#include "platform/TileGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarlen::test {
namespace {

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(TileGrid, MergesMarkedTilesIntoRowRunsCutToTheImage) {
    // 100 x 70: tiles of 32 give 4 columns (the last 4 wide) and 3 rows (the last 6 high).
    TileGrid tiles(100, 70, 32);
    EXPECT_EQ(tiles.columns(), 4);
    EXPECT_EQ(tiles.rows(), 3);
    EXPECT_TRUE(tiles.runs().empty());
    tiles.mark(SDL_Rect{30, 10, 5, 5});     // tiles 0 and 1 of row 0
    tiles.mark(SDL_Rect{97, 65, 20, 20});   // the corner tile, partly outside
    tiles.mark(SDL_Rect{-50, 40, 10, 10});  // wholly outside: nothing
    tiles.mark(SDL_Rect{70, 40, 0, 10});    // empty: nothing
    const std::vector<SDL_Rect> runs = tiles.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(same(runs[0], SDL_Rect{0, 0, 64, 32}));
    EXPECT_TRUE(same(runs[1], SDL_Rect{96, 64, 4, 6}));
    EXPECT_EQ(tiles.count(), 3u);

    tiles.clear();
    EXPECT_TRUE(tiles.runs().empty());
    // Separate tiles on one row stay separate runs; a rectangle's last pixel decides its tiles.
    tiles.mark(SDL_Rect{0, 0, 32, 1});
    tiles.mark(SDL_Rect{64, 0, 1, 1});
    const std::vector<SDL_Rect> apart = tiles.runs();
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_TRUE(same(apart[0], SDL_Rect{0, 0, 32, 32}));
    EXPECT_TRUE(same(apart[1], SDL_Rect{64, 0, 32, 32}));
}

TEST(TileGrid, SmallerTilesFollowTheMarksMoreClosely) {
    struct Case {
        int tile;
        SDL_Rect mark;
        SDL_Rect run;
    };
    // 100 x 70 again; a dot-sized mark takes one tile or, straddling an edge, the tiles it touches.
    const Case cases[] = {
        {8, SDL_Rect{9, 9, 5, 5}, SDL_Rect{8, 8, 8, 8}},
        {8, SDL_Rect{6, 9, 5, 5}, SDL_Rect{0, 8, 16, 8}},
        {8, SDL_Rect{98, 66, 5, 5}, SDL_Rect{96, 64, 4, 6}},
        {1, SDL_Rect{3, 4, 2, 1}, SDL_Rect{3, 4, 2, 1}},
        {0, SDL_Rect{3, 4, 1, 1}, SDL_Rect{3, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        TileGrid tiles(100, 70, c.tile);
        tiles.mark(c.mark);
        const std::vector<SDL_Rect> runs = tiles.runs();
        ASSERT_EQ(runs.size(), 1u) << "tile " << c.tile;
        EXPECT_TRUE(same(runs[0], c.run)) << "tile " << c.tile << " at " << c.mark.x;
    }
}

TEST(TileGrid, TellsTheTileOfAPixelAndOfAnArea) {
    TileGrid tiles(100, 70, 16);
    tiles.mark(SDL_Rect{20, 40, 1, 1});  // tile (1, 2): pixels 16..31 x 32..47
    struct Case {
        int x;
        int y;
        bool set;
    };
    const Case pixels[] = {{16, 32, true},  {31, 47, true},  {15, 32, false}, {32, 40, false},
                           {20, 48, false}, {-1, 40, false}, {20, -1, false}, {20, 200, false}};
    for (const Case& c : pixels) {
        EXPECT_EQ(tiles.test(c.x, c.y), c.set) << c.x << "," << c.y;
    }
    EXPECT_TRUE(tiles.any_in(SDL_Rect{0, 0, 17, 33}));
    EXPECT_FALSE(tiles.any_in(SDL_Rect{0, 0, 16, 70}));
    EXPECT_FALSE(tiles.any_in(SDL_Rect{-40, 40, 40, 5}));
    EXPECT_FALSE(tiles.any_in(SDL_Rect{20, 40, 0, 5}));
}

TEST(TileGrid, MergeAddsTheOtherGridsTilesOrSetsAllForAnotherShape) {
    TileGrid first(100, 70, 16);
    TileGrid second(100, 70, 16);
    first.mark(SDL_Rect{0, 0, 1, 1});
    second.mark(SDL_Rect{50, 50, 1, 1});
    first.merge(second);
    EXPECT_EQ(first.count(), 2u);
    EXPECT_TRUE(first.test(0, 0));
    EXPECT_TRUE(first.test(50, 50));
    EXPECT_FALSE(second.test(0, 0));

    // Of another image: everything counts as set, over the larger of the two.
    TileGrid wider(120, 40, 16);
    first.merge(wider);
    EXPECT_EQ(first.columns(), 8);
    EXPECT_EQ(first.rows(), 5);
    EXPECT_EQ(first.count(), 40u);
    TileGrid none;
    none.merge(TileGrid(40, 20, 16));
    EXPECT_EQ(none.count(), 6u);
}

}  // namespace
}  // namespace quarlen::test
