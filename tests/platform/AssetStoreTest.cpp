#include "platform/AssetStore.h"

#include "platform/Draw.h"
#include "platform/GameError.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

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

// An entry started on another thread is the one the next request gets, and a failure there is
// thrown by that request, as if it had loaded the entry itself.
TEST(AssetStore, PreparedEntriesComeFromTheirThread) {
    test::ensure_sdl();
    const SurfacePtr frame = test::make_frame(64, 32);
    AssetStore store;
    store.prepare<SurfacePtr>("made", *frame, [] { return create_transparent(8, 4); });
    store.prepare<int>("failing", *frame, []() -> int { throw GameError("cannot load image"); });
    bool made_here = false;
    const SurfacePtr& made = store.get<SurfacePtr>("made", *frame, [&made_here] {
        made_here = true;
        return SurfacePtr();
    });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->w, 8);
    EXPECT_FALSE(made_here);
    EXPECT_THROW(store.get<int>("failing", *frame, [] { return 0; }), GameError);
    EXPECT_EQ(store.get<int>("failing", *frame, [] { return 5; }), 5);
}

// ready() never waits: false while the entry is being made (or was never asked for), true once it
// is made, and a failure is thrown by the first ready() after it.
TEST(AssetStore, ReadyTakesAPreparedEntryOnlyOnceItIsMade) {
    test::ensure_sdl();
    const SurfacePtr frame = test::make_frame(64, 32);
    AssetStore store;
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    store.prepare<int>("slow", *frame, [released] {
        released.wait();
        return 42;
    });
    store.prepare<int>("failing", *frame, [released]() -> int {
        released.wait();
        throw GameError("cannot load image");
    });
    EXPECT_FALSE(store.ready<int>("slow", *frame));
    EXPECT_FALSE(store.ready<int>("failing", *frame));
    EXPECT_FALSE(store.ready<int>("never asked", *frame));
    EXPECT_EQ(store.size(), 2U);
    go.set_value();
    while (!store.ready<int>("slow", *frame)) {
        std::this_thread::yield();
    }
    EXPECT_EQ(store.size(), 2U);
    EXPECT_EQ(store.get<int>("slow", *frame, [] { return 0; }), 42);
    bool thrown = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!thrown && std::chrono::steady_clock::now() < give_up) {
        try {
            store.ready<int>("failing", *frame);
        } catch (const GameError&) {
            thrown = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(store.size(), 1U);
    EXPECT_FALSE(store.ready<int>("failing", *frame));
}

}  // namespace
}  // namespace quarlen
