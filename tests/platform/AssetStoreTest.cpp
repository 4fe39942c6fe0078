#include "platform/AssetStore.h"

#include "platform/Draw.h"
#include "platform/GameError.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace quarlen {
namespace {

constexpr FrameAssetKey<int> COUNT_KEY{"count"};
constexpr AssetKey<std::string> IMAGE_KEY{"image"};
constexpr FrameAssetKey<SurfacePtr> MADE_KEY{"made"};
constexpr FrameAssetKey<int> FAILING_KEY{"failing"};
constexpr FrameAssetKey<int> SLOW_KEY{"slow"};
constexpr FrameAssetKey<int> NEVER_ASKED_KEY{"never asked"};
constexpr FrameAssetKey<int> OTHER_KEY{"other"};
constexpr FrameAssetKey<long> LONG_COUNT_KEY{"count"};
constexpr AssetKey<int> RUN_COUNT_KEY{"count"};

// An entry is made on its first request only, and told apart by its key's name, type and scope
// and the frame's size and format.
TEST(AssetStore, MakesEachEntryOnceAndKeepsEntriesApart) {
    test::ensure_sdl();
    const SurfacePtr wide = test::make_frame(64, 32);
    const SurfacePtr tall = test::make_frame(32, 64);
    const SurfacePtr other_format(
        SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(other_format, nullptr);
    ASSERT_NE(other_format->format->format, wide->format->format);
    AssetStore store;
    int made = 0;
    const auto make = [&made] { return ++made; };
    int& first = store.get(COUNT_KEY, *wide, make);
    EXPECT_EQ(&store.get(COUNT_KEY, *wide, make), &first);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(store.get(COUNT_KEY, *tall, make), 2);
    EXPECT_EQ(store.get(OTHER_KEY, *wide, make), 3);
    EXPECT_EQ(store.get(LONG_COUNT_KEY, *wide, [] { return 7L; }), 7L);
    EXPECT_EQ(store.get(COUNT_KEY, *other_format, make), 4);
    EXPECT_EQ(store.get(RUN_COUNT_KEY, make), 5);
    EXPECT_EQ(&store.get(RUN_COUNT_KEY, make), &store.get(RUN_COUNT_KEY, [] { return 0; }));
    EXPECT_EQ(made, 5);
    EXPECT_EQ(store.size(), 6U);
}

// Two users of one key, one preparing the entry and one asking for it, share one entry: the one
// that asks waits for the one under way rather than making its own.
TEST(AssetStore, EveryUserOfAKeyGetsTheOneEntry) {
    test::ensure_sdl();
    const SurfacePtr frame = test::make_frame(64, 32);
    AssetStore store;
    int made = 0;
    store.prepare(COUNT_KEY, *frame, [&made] { return ++made; });
    store.prepare(RUN_COUNT_KEY, [] { return 40; });
    EXPECT_EQ(store.get(COUNT_KEY, *frame, [] { return -1; }), 1);
    EXPECT_EQ(store.get(RUN_COUNT_KEY, [] { return -1; }), 40);
    store.prepare(COUNT_KEY, *frame, [&made] { return ++made; });
    EXPECT_TRUE(store.ready(COUNT_KEY, *frame));
    EXPECT_TRUE(store.ready(RUN_COUNT_KEY));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store.size(), 2U);
}

// A failed load keeps nothing: the error reaches the first request, and the next one loads again.
TEST(AssetStore, AFailedMakeIsThrownAndTriedAgain) {
    AssetStore store;
    int attempts = 0;
    const auto failing = [&attempts]() -> std::string {
        ++attempts;
        throw GameError("cannot load image: images/missing.png");
    };
    EXPECT_THROW(store.get(IMAGE_KEY, failing), GameError);
    EXPECT_THROW(store.get(IMAGE_KEY, failing), GameError);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(store.size(), 0U);
}

// An entry started on another thread is the one the next request gets, and a failure there is
// thrown by that request, as if it had loaded the entry itself.
TEST(AssetStore, PreparedEntriesComeFromTheirThread) {
    test::ensure_sdl();
    const SurfacePtr frame = test::make_frame(64, 32);
    AssetStore store;
    store.prepare(MADE_KEY, *frame, [] { return create_transparent(8, 4); });
    store.prepare(FAILING_KEY, *frame, []() -> int { throw GameError("cannot load image"); });
    bool made_here = false;
    const SurfacePtr& made = store.get(MADE_KEY, *frame, [&made_here] {
        made_here = true;
        return SurfacePtr();
    });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->w, 8);
    EXPECT_FALSE(made_here);
    EXPECT_THROW(store.get(FAILING_KEY, *frame, [] { return 0; }), GameError);
    EXPECT_EQ(store.get(FAILING_KEY, *frame, [] { return 5; }), 5);
}

// ready() never waits: false while the entry is being made (or was never asked for), true once it
// is made, and a failure is thrown by the first ready() after it.
TEST(AssetStore, ReadyTakesAPreparedEntryOnlyOnceItIsMade) {
    test::ensure_sdl();
    const SurfacePtr frame = test::make_frame(64, 32);
    AssetStore store;
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    store.prepare(SLOW_KEY, *frame, [released] {
        released.wait();
        return 42;
    });
    store.prepare(FAILING_KEY, *frame, [released]() -> int {
        released.wait();
        throw GameError("cannot load image");
    });
    EXPECT_FALSE(store.ready(SLOW_KEY, *frame));
    EXPECT_FALSE(store.ready(FAILING_KEY, *frame));
    EXPECT_FALSE(store.ready(NEVER_ASKED_KEY, *frame));
    EXPECT_EQ(store.size(), 2U);
    go.set_value();
    while (!store.ready(SLOW_KEY, *frame)) {
        std::this_thread::yield();
    }
    EXPECT_EQ(store.size(), 2U);
    EXPECT_EQ(store.get(SLOW_KEY, *frame, [] { return 0; }), 42);
    bool thrown = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!thrown && std::chrono::steady_clock::now() < give_up) {
        try {
            store.ready(FAILING_KEY, *frame);
        } catch (const GameError&) {
            thrown = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(store.size(), 1U);
    EXPECT_FALSE(store.ready(FAILING_KEY, *frame));
}

constexpr AssetKey<int> SOURCE_KEY{"source"};
constexpr FrameAssetKey<int> DERIVED_KEY{"derived"};

// An entry made from another takes the source from the thread that makes it, whether the source
// was adopted from work begun before the store, prepared, or already held; the source's failure is
// its own, and a source nobody asked for is a mistake of the caller.
TEST(AssetStore, EntriesMadeFromOthersWaitForTheirSource) {
    test::ensure_sdl();
    const SurfacePtr frame = test::make_frame(64, 32);
    {
        AssetStore store;
        std::promise<int> early;
        store.adopt(SOURCE_KEY, early.get_future());
        store.prepare_from(DERIVED_KEY, *frame, SOURCE_KEY,
                           [](const int& source) { return source * 2; });
        early.set_value(21);
        EXPECT_EQ(store.get(DERIVED_KEY, *frame, [] { return -1; }), 42);
        EXPECT_EQ(store.get(SOURCE_KEY, [] { return -1; }), 21);
        // Held already: a second adoption is dropped, a second derivation not made.
        std::promise<int> late;
        late.set_value(5);
        store.adopt(SOURCE_KEY, late.get_future());
        EXPECT_EQ(store.get(SOURCE_KEY, [] { return -1; }), 21);
        EXPECT_EQ(store.size(), 2U);
    }
    {
        AssetStore store;
        EXPECT_EQ(store.get(SOURCE_KEY, [] { return 4; }), 4);
        store.prepare_from(DERIVED_KEY, *frame, SOURCE_KEY,
                           [](const int& source) { return source + 1; });
        EXPECT_EQ(store.get(DERIVED_KEY, *frame, [] { return -1; }), 5);
    }
    {
        AssetStore store;
        store.prepare(SOURCE_KEY, []() -> int { throw GameError("cannot load image: a.png"); });
        store.prepare_from(DERIVED_KEY, *frame, SOURCE_KEY,
                           [](const int& source) { return source; });
        EXPECT_THROW(store.get(DERIVED_KEY, *frame, [] { return -1; }), GameError);
        EXPECT_THROW(store.get(SOURCE_KEY, [] { return -1; }), GameError);
    }
    AssetStore store;
    EXPECT_THROW(store.prepare_from(DERIVED_KEY, *frame, SOURCE_KEY,
                                    [](const int& source) { return source; }),
                 std::logic_error);
    EXPECT_EQ(store.size(), 0U);
}

constexpr AssetKey<bool> WAITING_KEY{"waiting"};
constexpr AssetKey<bool> AWAITED_KEY{"awaited"};

// A slow entry does not hold up the entries prepared after it: they are made on other threads
// meanwhile (here the first waits, up to a bound, for the second to have been made).
TEST(AssetStore, PreparedEntriesAreMadeSideBySide) {
    AssetStore store;
    auto second_made = std::make_shared<std::promise<void>>();
    std::shared_future<void> second_done = second_made->get_future().share();
    store.prepare(WAITING_KEY, [second_done] {
        return second_done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    });
    store.prepare(AWAITED_KEY, [second_made] {
        second_made->set_value();
        return true;
    });
    EXPECT_TRUE(store.get(AWAITED_KEY, [] { return false; }));
    EXPECT_TRUE(store.get(WAITING_KEY, [] { return false; }));
}

}  // namespace
}  // namespace quarlen
