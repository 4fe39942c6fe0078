#pragma once

#include "platform/AssetKey.h"
#include "platform/WorkQueue.h"

#include <SDL.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

namespace quarlen {

// What flights load and derive for a frame of a given size and format (scaled images, laid-out
// screens, decoded sounds), kept from one flight to the next so that a restart rebuilds none of
// it. An object, not process-wide state: whoever runs the flights owns it and lends it to each, and
// everything in it goes when it does. Entries are built on first request, so a missing asset
// still fails at its first load. One store serves the flights of one run, with one set of
// settings: an entry is told apart only by its key (see AssetKey) and the frame it was made for.
class AssetStore {
  public:
    AssetStore() = default;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    AssetStore(AssetStore&&) = default;
    // Not assignable: entries under way on other threads would be dropped unwaited.
    AssetStore& operator=(AssetStore&&) = delete;
    ~AssetStore() = default;

    // The entry of `key`, built by make() on the first request. make() returns a T; if it throws,
    // nothing is kept and the next request tries again. An entry prepare() started is waited
    // for, and its failure thrown here.
    template <typename T, typename Make>
    T& get(const AssetKey<T>& key, Make&& make) {
        return get_entry<T>(run_key<T>(key), std::forward<Make>(make));
    }

    // As above, the entry for frames of the size and pixel format of `frame`.
    template <typename T, typename Make>
    T& get(const FrameAssetKey<T>& key, const SDL_Surface& frame, Make&& make) {
        return get_entry<T>(frame_key<T>(key, frame), std::forward<Make>(make));
    }

    // Starts building the entry on one of the store's own threads (the one with the least to do,
    // up to WORKERS of them), unless it is held or under way, so that a later get() of it waits
    // less or not at all. make() must touch nothing that another thread uses meanwhile.
    template <typename T, typename Make>
    void prepare(const AssetKey<T>& key, Make make) {
        prepare_entry<T>(run_key<T>(key), std::move(make));
    }
    template <typename T, typename Make>
    void prepare(const FrameAssetKey<T>& key, const SDL_Surface& frame, Make make) {
        prepare_entry<T>(frame_key<T>(key, frame), std::move(make));
    }

    // As prepare(), for an entry made from another entry, `source`, that is held or under way
    // (prepared or adopted before): make(const S&) runs once that is made, and the source's
    // failure is this entry's. Nothing may change the source meanwhile.
    template <typename T, typename S, typename Make>
    void prepare_from(const FrameAssetKey<T>& key, const SDL_Surface& frame,
                      const AssetKey<S>& source, Make make) {
        const Key own = frame_key<T>(key, frame);
        if (entries_.count(own) != 0 || pending_.count(own) != 0) {
            return;
        }
        const Made source_made = made_of(run_key<S>(source));
        post_entry(own, [source_made, make]() -> std::shared_ptr<Entry> {
            const S& made_source = static_cast<const Held<S>&>(*source_made.get()).value;
            return std::make_shared<Held<T>>(std::in_place, [&] { return make(made_source); });
        });
    }

    // Takes `made`, which another thread is making, as the entry of `key` under way, unless that
    // entry is held or under way already (and then `made` is dropped). For work begun before the
    // store could be.
    template <typename T>
    void adopt(const AssetKey<T>& key, std::future<T> made) {
        auto shared = std::make_shared<std::future<T>>(std::move(made));
        prepare(key, [shared] { return shared->get(); });
    }

    // Whether the entry is held, taking one that prepare() started once it has finished (and
    // throwing its failure, as get() would); never waits.
    template <typename T>
    bool ready(const AssetKey<T>& key) {
        return ready_entry(run_key<T>(key));
    }
    template <typename T>
    bool ready(const FrameAssetKey<T>& key, const SDL_Surface& frame) {
        return ready_entry(frame_key<T>(key, frame));
    }

    // Number of entries held or under way.
    std::size_t size() const { return entries_.size() + pending_.size(); }

  private:
    struct Entry {
        Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        virtual ~Entry() = default;
    };
    template <typename T>
    struct Held final : Entry {
        // Built in place from what make() returns: T need not be movable.
        template <typename Make>
        Held(std::in_place_t /*tag*/, Make&& make) : value(std::forward<Make>(make)()) {}
        T value;
    };
    struct Key {
        std::type_index type;
        AssetScope scope;
        std::string name;
        // The frame's size and format; 0 for an entry of the whole run.
        int width;
        int height;
        Uint32 format;
        bool operator<(const Key& other) const {
            return std::tie(type, scope, name, width, height, format) <
                   std::tie(other.type, other.scope, other.name, other.width, other.height,
                            other.format);
        }
    };

    template <typename T>
    static Key run_key(const AssetKey<T>& key) {
        return Key{std::type_index(typeid(T)), AssetScope::run, key.name, 0, 0, 0};
    }
    template <typename T>
    static Key frame_key(const FrameAssetKey<T>& key, const SDL_Surface& frame) {
        return Key{std::type_index(typeid(T)), AssetScope::frame, key.name, frame.w, frame.h,
                   frame.format->format};
    }

    // An entry being made, shared by the store and the entries made from it.
    using Made = std::shared_future<std::shared_ptr<Entry>>;

    template <typename T, typename Make>
    T& get_entry(const Key& key, Make&& make) {
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            const auto pending = pending_.find(key);
            std::shared_ptr<Entry> entry =
                pending != pending_.end()
                    ? take_pending(pending)
                    : std::make_shared<Held<T>>(std::in_place, std::forward<Make>(make));
            found = entries_.emplace(key, std::move(entry)).first;
        }
        return static_cast<Held<T>&>(*found->second).value;
    }

    template <typename T, typename Make>
    void prepare_entry(const Key& key, Make make) {
        if (entries_.count(key) != 0 || pending_.count(key) != 0) {
            return;
        }
        post_entry(key, [make]() -> std::shared_ptr<Entry> {
            return std::make_shared<Held<T>>(std::in_place, make);
        });
    }

    template <typename Build>
    void post_entry(const Key& key, Build build_entry) {
        std::packaged_task<std::shared_ptr<Entry>()> build(std::move(build_entry));
        Made made = build.get_future().share();
        idlest_worker().post(
            std::packaged_task<void()>([build = std::move(build)]() mutable { build(); }));
        // Only once posted: an entry whose thread could not start is not left pending.
        pending_.emplace(key, std::move(made));
    }

    // The entry held or under way; a logic error when there is none.
    Made made_of(const Key& key) const {
        if (const auto pending = pending_.find(key); pending != pending_.end()) {
            return pending->second;
        }
        const auto held = entries_.find(key);
        if (held == entries_.end()) {
            throw std::logic_error("asset entry made from one never asked for: " + key.name);
        }
        std::promise<std::shared_ptr<Entry>> made;
        made.set_value(held->second);
        return made.get_future().share();
    }

    bool ready_entry(const Key& key) {
        if (entries_.count(key) != 0) {
            return true;
        }
        const auto pending = pending_.find(key);
        if (pending == pending_.end() ||
            pending->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return false;
        }
        entries_.emplace(key, take_pending(pending));
        return true;
    }

    // The worker with the fewest jobs to do, a new one while there are fewer than WORKERS and
    // all are busy.
    WorkQueue& idlest_worker() {
        WorkQueue* idlest = nullptr;
        std::size_t fewest = 0;
        for (const std::unique_ptr<WorkQueue>& worker : workers_) {
            const std::size_t backlog = worker->backlog();
            if (idlest == nullptr || backlog < fewest) {
                idlest = worker.get();
                fewest = backlog;
            }
        }
        if (idlest == nullptr || (fewest > 0 && workers_.size() < WORKERS)) {
            workers_.push_back(std::make_unique<WorkQueue>());
            idlest = workers_.back().get();
        }
        return *idlest;
    }

    using Pending = std::map<Key, Made>;
    // The finished entry, or its failure thrown; either way it is no longer pending.
    std::shared_ptr<Entry> take_pending(Pending::iterator pending) {
        const Made made = std::move(pending->second);
        pending_.erase(pending);
        return made.get();
    }

    // Shared only with the entries being made from them, on the worker.
    std::map<Key, std::shared_ptr<Entry>> entries_;
    // Entries under way or waiting their turn on the worker.
    Pending pending_;
    // Threads that make the prepared entries, at most this many.
    static constexpr std::size_t WORKERS = 4;
    // Made as prepare() needs them; declared last, so that the store's end first waits for the
    // entries under way and drops those not begun.
    std::vector<std::unique_ptr<WorkQueue>> workers_;
};

}  // namespace quarlen
