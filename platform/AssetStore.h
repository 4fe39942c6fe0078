#pragma once

#include "platform/WorkQueue.h"

#include <SDL.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>

namespace quarlen {

// What flights load and derive for a frame of a given size and format (scaled images, laid-out
// screens, decoded sounds), kept from one flight to the next so that a restart rebuilds none of
// it. An object, not process-wide state: whoever runs the flights owns it and lends it to each, and
// everything in it goes when it does. Entries are built on first request, so a missing asset
// still fails at its first load. One store serves the flights of one run, with one set of
// settings: an entry is told apart only by its name, its type and the frame it was made for.
class AssetStore {
  public:
    AssetStore() = default;
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    AssetStore(AssetStore&&) = default;
    // Not assignable: entries under way on other threads would be dropped unwaited.
    AssetStore& operator=(AssetStore&&) = delete;
    ~AssetStore() = default;

    // The entry `name` for frames of width x height in `format` (0, 0, 0 for one that does not
    // depend on the frame), built by make() on the first request. make() returns a T; if it
    // throws, nothing is kept and the next request tries again. An entry prepare() started is
    // waited for, and its failure thrown here.
    template <typename T, typename Make>
    T& get(const std::string& name, int width, int height, Uint32 format, Make&& make) {
        const Key key{std::type_index(typeid(T)), name, width, height, format};
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            const auto pending = pending_.find(key);
            std::unique_ptr<Entry> entry =
                pending != pending_.end()
                    ? take_pending(pending)
                    : std::make_unique<Held<T>>(std::in_place, std::forward<Make>(make));
            found = entries_.emplace(key, std::move(entry)).first;
        }
        return static_cast<Held<T>&>(*found->second).value;
    }

    // Starts building the entry on the store's own thread, after the entries started before it,
    // unless it is held or under way, so that a later get() of it waits less or not at all.
    // make() must touch nothing that another thread uses meanwhile.
    template <typename T, typename Make>
    void prepare(const std::string& name, const SDL_Surface& frame, Make make) {
        const Key key = frame_key<T>(name, frame);
        if (entries_.count(key) != 0 || pending_.count(key) != 0) {
            return;
        }
        std::packaged_task<std::unique_ptr<Entry>()> build([make]() -> std::unique_ptr<Entry> {
            return std::make_unique<Held<T>>(std::in_place, make);
        });
        std::future<std::unique_ptr<Entry>> made = build.get_future();
        if (!worker_) {
            worker_ = std::make_unique<WorkQueue>();
        }
        worker_->post(
            std::packaged_task<void()>([build = std::move(build)]() mutable { build(); }));
        // Only once posted: an entry whose thread could not start is not left pending.
        pending_.emplace(key, std::move(made));
    }

    // Whether the entry is held, taking one that prepare() started once it has finished (and
    // throwing its failure, as get() would); never waits.
    template <typename T>
    bool ready(const std::string& name, const SDL_Surface& frame) {
        const Key key = frame_key<T>(name, frame);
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

    // As get(), for a frame surface's size and format.
    template <typename T, typename Make>
    T& get(const std::string& name, const SDL_Surface& frame, Make&& make) {
        return get<T>(name, frame.w, frame.h, frame.format->format, std::forward<Make>(make));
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
        std::string name;
        int width;
        int height;
        Uint32 format;
        bool operator<(const Key& other) const {
            return std::tie(type, name, width, height, format) <
                   std::tie(other.type, other.name, other.width, other.height, other.format);
        }
    };

    template <typename T>
    static Key frame_key(const std::string& name, const SDL_Surface& frame) {
        return Key{std::type_index(typeid(T)), name, frame.w, frame.h, frame.format->format};
    }

    using Pending = std::map<Key, std::future<std::unique_ptr<Entry>>>;
    // The finished entry, or its failure thrown; either way it is no longer pending.
    std::unique_ptr<Entry> take_pending(Pending::iterator pending) {
        std::future<std::unique_ptr<Entry>> made = std::move(pending->second);
        pending_.erase(pending);
        return made.get();
    }

    std::map<Key, std::unique_ptr<Entry>> entries_;
    // Entries under way or waiting their turn on the worker.
    Pending pending_;
    // Made on the first prepare(); declared last, so that the store's end first waits for the
    // entry under way and drops those not begun.
    std::unique_ptr<WorkQueue> worker_;
};

}  // namespace quarlen
