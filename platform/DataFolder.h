#pragma once

#include <string>

namespace quarlen {

// The folder the game's asset files are read from. A run names it for its own length (a host's
// TravelOptions::data_dir) with a DataFolder; with none named, asset paths stay relative to the
// working directory. Process-wide, like the image caches the loads feed, because every loader
// (images, fonts, sounds, on the main thread and the asset store's worker) takes it; the current
// working directory, which a host would otherwise have to change, is just as process-wide.
class DataFolder {
  public:
    // Names `folder` until this object is dropped; the folder named before comes back then. An
    // empty folder keeps paths relative to the working directory.
    explicit DataFolder(std::string folder);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The path a loader opens for an asset's relative path: under the named folder, if any. An
    // absolute path is kept as it is.
    static std::string path_of(const std::string& asset);

  private:
    std::string previous_;
};

}  // namespace quarlen
