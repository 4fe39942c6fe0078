#pragma once

#include <SDL.h>

#include <string>

namespace quarlen::test {

// A frame held against a PNG kept in the source tree, pixel for pixel. With QUARLEN_UPDATE_GOLDEN=1
// in the environment the first check of each stored name in a run writes that PNG from the frame
// instead; later checks of the name in the same run (other pixel paths) compare with it.
class GoldenImage {
  public:
    // stored_name: the PNG's file name in the folder of stored frames; run_name: the stem of the
    // files a mismatch leaves behind (the actual frame and the difference).
    GoldenImage(std::string stored_name, std::string run_name);

    // Empty when the frame matches; otherwise how many pixels differ, the first of them and where
    // the actual frame and the difference image were written.
    std::string check(SDL_Surface* frame) const;

  private:
    std::string stored_path() const;
    // Whether this check writes the stored PNG rather than comparing with it.
    bool writes_stored_frame() const;
    std::string describe_mismatch(SDL_Surface* frame, SDL_Surface* stored) const;

    std::string stored_name_;
    std::string run_name_;
};

}  // namespace quarlen::test
