#include "hud/DirtyTiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarlen::test {
namespace {

bool same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(DirtyTiles, MergesMarkedTilesIntoRowRunsClippedToTheImage) {
    // 100 x 70: tiles of 32 give 4 columns (the last 4 wide) and 3 rows (the last 6 high).
    DirtyTiles tiles(100, 70);
    EXPECT_TRUE(tiles.runs().empty());
    tiles.mark(SDL_Rect{30, 10, 5, 5});     // tiles 0 and 1 of row 0
    tiles.mark(SDL_Rect{97, 65, 20, 20});   // the corner tile, partly outside
    tiles.mark(SDL_Rect{-50, 40, 10, 10});  // wholly outside: nothing
    tiles.mark(SDL_Rect{70, 40, 0, 10});    // empty: nothing
    const std::vector<SDL_Rect> runs = tiles.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(same(runs[0], SDL_Rect{0, 0, 64, 32}));
    EXPECT_TRUE(same(runs[1], SDL_Rect{96, 64, 4, 6}));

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

TEST(DirtyTiles, SmallerTilesFollowTheMarksMoreClosely) {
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
        DirtyTiles tiles(100, 70, c.tile);
        tiles.mark(c.mark);
        const std::vector<SDL_Rect> runs = tiles.runs();
        ASSERT_EQ(runs.size(), 1u) << "tile " << c.tile;
        EXPECT_TRUE(same(runs[0], c.run)) << "tile " << c.tile << " at " << c.mark.x;
    }
}

}  // namespace
}  // namespace quarlen::test
