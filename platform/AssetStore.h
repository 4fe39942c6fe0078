#pragma once

#include <SDL.h>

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
    AssetStore& operator=(AssetStore&&) = default;
    ~AssetStore() = default;

    // The entry `name` for frames of width x height in `format` (0, 0, 0 for one that does not
    // depend on the frame), built by make() on the first request. make() returns a T; if it
    // throws, nothing is kept and the next request tries again.
    template <typename T, typename Make>
    T& get(const std::string& name, int width, int height, Uint32 format, Make&& make) {
        const Key key{std::type_index(typeid(T)), name, width, height, format};
        auto found = entries_.find(key);
        if (found == entries_.end()) {
            found = entries_
                        .emplace(key,
                                 std::make_unique<Held<T>>(std::in_place, std::forward<Make>(make)))
                        .first;
        }
        return static_cast<Held<T>&>(*found->second).value;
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
};

}  // namespace quarlen
