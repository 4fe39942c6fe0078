#include "platform/AssetStore.h"

#include "platform/GameError.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlen {
namespace {

// An entry is made on its first request only, and told apart by its name, its type and the
// frame's size and format.
TEST(AssetStore, MakesEachEntryOnceAndKeepsEntriesApart) {
    test::ensure_sdl();
    const SurfacePtr wide = test::make_frame(64, 32);
    const SurfacePtr tall = test::make_frame(32, 64);
    AssetStore store;
    int made = 0;
    const auto make = [&made] { return ++made; };
    int& first = store.get<int>("count", *wide, make);
    EXPECT_EQ(&store.get<int>("count", *wide, make), &first);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(store.get<int>("count", *tall, make), 2);
    EXPECT_EQ(store.get<int>("other", *wide, make), 3);
    EXPECT_EQ(store.get<long>("count", *wide, [] { return 7L; }), 7L);
    EXPECT_EQ(store.get<int>("count", 64, 32, SDL_PIXELFORMAT_ARGB8888, make), 4);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(store.size(), 5U);
}

// A failed load keeps nothing: the error reaches the first request, and the next one loads again.
TEST(AssetStore, AFailedMakeIsThrownAndTriedAgain) {
    AssetStore store;
    int attempts = 0;
    const auto failing = [&attempts]() -> std::string {
        ++attempts;
        throw GameError("cannot load image: images/missing.png");
    };
    EXPECT_THROW(store.get<std::string>("image", 0, 0, 0, failing), GameError);
    EXPECT_THROW(store.get<std::string>("image", 0, 0, 0, failing), GameError);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(store.size(), 0U);
}

}  // namespace
}  // namespace quarlen
