/*
 * Keeps one process-wide folder name behind a mutex and joins relative asset paths to it.
 * Constructing a DataFolder swaps its name in and keeps the displaced one; destruction swaps that
 * back, so nested objects must end in reverse order of creation for the right name to return.
 */
#include "platform/DataFolder.h"

#include <mutex>
#include <utility>

namespace quarlen {

namespace {

// The folder named now, read by loaders on the asset store's worker as well.
struct NamedFolder {
    std::mutex lock;
    std::string folder;
};

NamedFolder& named_folder() {
    // Built on first use; C++ lets one thread construct it while others wait.
    static NamedFolder named;
    return named;
}

std::string exchange_folder(std::string folder) {
    NamedFolder& named = named_folder();
    const std::lock_guard<std::mutex> guard(named.lock);
    return std::exchange(named.folder, std::move(folder));
}

bool is_absolute(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        return true;
    }
    // A Windows drive, as in C:\games or C:/games.
    return path.size() >= 2 && path[1] == ':';
}

bool ends_with_separator(const std::string& folder) {
    // back() needs a non-empty string, so path_of() tests for an empty folder first.
    return folder.back() == '/' || folder.back() == '\\';
}

}  // namespace

DataFolder::DataFolder(std::string folder) : previous_(exchange_folder(std::move(folder))) {}

DataFolder::~DataFolder() {
    exchange_folder(std::move(previous_));
}

std::string DataFolder::path_of(const std::string& asset) {
    NamedFolder& named = named_folder();
    const std::lock_guard<std::mutex> guard(named.lock);
    if (named.folder.empty() || is_absolute(asset)) {
        return asset;
    }
    return ends_with_separator(named.folder) ? named.folder + asset : named.folder + '/' + asset;
}

}  // namespace quarlen
