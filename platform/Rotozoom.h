#pragma once

#include "platform/Canvas.h"
#include "platform/Sdl.h"

#include <optional>
#include <utility>
#include <vector>

namespace quarlen {

// Turning and scaling sprites, filtered. Images made here are ARGB8888 with per-pixel alpha and
// blend mode BLEND, as those of the drawing layer.

// How far from its centre a sprite's pixels reach, found once per image by sprite_shape() so
// that drawing it need not look. Distances in the image's pixels, between pixel centres.
struct SpriteShape {
    // To the nearest pixel that is not opaque: within it every pixel is opaque.
    double opaque_radius = 0;
    // To the farthest pixel that is not transparent: beyond it every pixel is transparent.
    double outer_radius = 0;
};
// Pixels outside the image count as transparent.
SpriteShape sprite_shape(SDL_Surface* image);

// Rotates by angle degrees counter-clockwise and scales by factor, filtered. The result is the
// rotated bounding box, padded with transparent pixels.
SurfacePtr rotozoom(SDL_Surface* image, double angle_degrees, double factor);
// Draws rotozoom(image, angle_degrees, factor) with its top-left corner at (box_x, box_y), pixel
// for pixel as blit() of that image would, but computes only the part inside the target's clip
// rectangle: a near sprite many times the screen's size costs no more than the screen. Where the
// target will have an overlay laid over it, only the overlay's visible columns of each row are
// computed and drawn; the rest is left as it was, for the overlay to cover. Given the image's
// shape, the transparent corners of the box are not even looked at.
void rotozoom_blit(SDL_Surface* image, double angle_degrees, double factor, Canvas& target,
                   int box_x, int box_y, const SpriteShape* shape = nullptr);

// A disc of a frame: pixel (x, y) lies in it when its centre (x + 0.5, y + 0.5) is nearer than
// radius to (center_x, center_y).
struct FrameDisc {
    double center_x = 0;
    double center_y = 0;
    double radius = 0;

    // Columns [first, last) of row y inside the disc; first >= last when none.
    std::pair<int, int> row_span(int y) const;
};

// A disc that rotozoom_blit(image, angle_degrees, factor, target, box_x, box_y) is sure to cover
// with opaque pixels of the sprite, whatever lay under them, given the image's shape: what is
// drawn there before the sprite never shows. Nothing when the disc is empty, or when the target's
// pixels are not overwritten directly.
std::optional<FrameDisc> rotozoom_opaque_disc(SDL_Surface* image, const SpriteShape& shape,
                                              double angle_degrees, double factor,
                                              SDL_Surface* target, int box_x, int box_y);

// Size of the box rotozoom() returns for an image of w x h: the rotated, scaled extent rounded up.
SDL_Point rotozoom_size(int w, int h, double angle_degrees, double factor);

}  // namespace quarlen
