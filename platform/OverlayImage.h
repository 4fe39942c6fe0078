#pragma once

#include "platform/Sdl.h"

#include <vector>

namespace quarlen {

// An image with per-pixel alpha that is laid over whole frames many times, such as the cockpit.
// Blending every pixel costs a full pass over the frame, yet most pixels of such an image are
// either fully transparent or fully opaque: the opaque runs are copied, the transparent ones left
// alone, and only the tiles holding partly transparent pixels are blended. The result is pixel for
// pixel that of blending the whole image.
class OverlayImage {
  public:
    // Side of a blended tile, pixels.
    static constexpr int TILE = 32;

    // image: ARGB8888 with per-pixel alpha; frame_format: the pixel format of the frames drawn on.
    OverlayImage(SurfacePtr image, Uint32 frame_format);

    // Lays the image over the frame with its top-left corner at the frame's top-left corner. A
    // frame in another format, or clipped, gets a plain blend of the whole image.
    void draw(SDL_Surface* frame) const;

    // The image as given.
    SDL_Surface* image() const { return image_.get(); }

  private:
    // Pixels x .. x + length - 1 of row y.
    struct Run {
        int x;
        int y;
        int length;
    };

    void plan();

    SurfacePtr image_;
    // The image in the frames' format, the source of the copied runs.
    SurfacePtr opaque_;
    std::vector<Run> opaque_runs_;
    std::vector<SDL_Rect> blended_tiles_;
};

}  // namespace quarlen
