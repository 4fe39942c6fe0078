#pragma once

#include <SDL.h>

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
    AssetStore& operator=(AssetStore&&) = delete;
    ~AssetStore() = default;

    // The entry `name` for frames of width x height in `format` (0, 0, 0 for one that does not
    // depend on the frame), built by make() on the first request. make() returns a T; if it
    // throws, nothing is kept and the next request tries again.
    // An entry prepare() started is waited for, and its failure thrown here.
    template <typename T, typename Make>
    T& get(const std::string& name, int width, int height, Uint32 format, Make&& make) {
        const Key key{std::type_index(typeid(T)), name, width, height, format};
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            std::unique_ptr<Entry> entry;
            const auto pending = pending_.find(key);
            if (pending != pending_.end()) {
                std::future<std::unique_ptr<Entry>> ready = std::move(pending->second);
                pending_.erase(pending);
                entry = ready.get();
            } else {
                entry = std::make_unique<Held<T>>(std::in_place, std::forward<Make>(make));
            }
            found = entries_.emplace(key, std::move(entry)).first;
        }
        return static_cast<Held<T>&>(*found->second).value;
    }

    // Starts building the entry on another thread, unless it is held or under way, so that the
    // next get() of it waits less. make() must touch nothing another thread uses meanwhile, and
    // what it reads must outlive the store, whose end waits for it.
    template <typename T, typename Make>
    void prepare(const std::string& name, const SDL_Surface& frame, Make make) {
        const Key key{std::type_index(typeid(T)), name, frame.w, frame.h, frame.format->format};
        if (entries_.count(key) != 0 || pending_.count(key) != 0) {
            return;
        }
        pending_.emplace(key, std::async(std::launch::async, [make]() -> std::unique_ptr<Entry> {
                             return std::make_unique<Held<T>>(std::in_place, make);
                         }));
    }

    // As get(), for a frame surface's size and format.
    template <typename T, typename Make>
    T& get(const std::string& name, const SDL_Surface& frame, Make&& make) {
        return get<T>(name, frame.w, frame.h, frame.format->format, std::forward<Make>(make));
    }

    // Number of entries held.
    std::size_t size() const { return entries_.size(); }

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

    std::map<Key, std::unique_ptr<Entry>> entries_;
    // Entries under way on other threads; declared last, so that the store waits for them first.
    std::map<Key, std::future<std::unique_ptr<Entry>>> pending_;
};

}  // namespace quarlen
