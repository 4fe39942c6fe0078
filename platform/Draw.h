#pragma once

#include "platform/Sdl.h"

#include <utility>
#include <vector>

namespace quarlen {

// The 2-D drawing layer. Images made here are ARGB8888 with per-pixel alpha and blend mode BLEND.
//
// Shapes (fill, lines, circles, ellipses, rounded rectangles) write their colour and alpha straight
// into the target's pixels, without blending, clipped to the target's clip rectangle. Copies of
// images (blit, blit_alpha) blend onto the target.

// A fully transparent w x h image.
SurfacePtr create_transparent(int w, int h);
// An opaque w x h image in the given pixel format, filled black.
SurfacePtr create_opaque(int w, int h, Uint32 pixel_format);
// A copy of the image converted to the given pixel format (blend mode kept).
SurfacePtr convert(SDL_Surface* image, Uint32 pixel_format);

// Writes the colour into every pixel of the target, or of the rectangle.
void fill(SDL_Surface* target, SDL_Color color);
void fill_rect(SDL_Surface* target, const SDL_Rect& rect, SDL_Color color);

// Copies the image with its top-left corner at (x, y), blending by its per-pixel alpha.
void blit(SDL_Surface* image, SDL_Surface* target, int x, int y);
// Copies the image blended by one alpha for the whole image times its per-pixel alpha. An alpha
// above 255 counts as 255, below 0 as 0.
void blit_alpha(SDL_Surface* image, SDL_Surface* target, int x, int y, int alpha);

// Dims the whole target as blit_alpha() of an opaque black image of its size would, pixel for
// pixel, but in place and without the image.
void darken(SDL_Surface* target, int alpha);
// As darken(), but leaves the pixels inside `kept` as they are: for a part that an opaque image
// covers right after, so dimming it would be wasted.
void darken_around(SDL_Surface* target, int alpha, const SDL_Rect& kept);

// Unfiltered (nearest pixel) scaling to w x h. A size of 0 or less gives an empty (0-wide or
// 0-high) image, which SDL copies as nothing; the same holds for smooth_scale and rotozoom.
SurfacePtr scale(SDL_Surface* image, int w, int h);
// Filtered scaling to w x h: bilinear when enlarging, area averaging when shrinking.
SurfacePtr smooth_scale(SDL_Surface* image, int w, int h);
// Rotates by angle degrees counter-clockwise and scales by factor, filtered. The result is the
// rotated bounding box, padded with transparent pixels.
SurfacePtr rotozoom(SDL_Surface* image, double angle_degrees, double factor);
// Draws rotozoom(image, angle_degrees, factor) with its top-left corner at (box_x, box_y), pixel
// for pixel as blit() of that image would, but computes only the part inside the target's clip
// rectangle: a near sprite many times the screen's size costs no more than the screen.
// Columns [first, last) of each row of a frame (row y at index y) that stay visible once an
// opaque overlay is laid over the frame: what is drawn outside them before it is never seen.
using VisibleColumns = std::vector<std::pair<int, int>>;

void rotozoom_blit(SDL_Surface* image, double angle_degrees, double factor, SDL_Surface* target,
                   int box_x, int box_y);
// As above, but only the visible columns of each row are computed and drawn; the rest is left as
// it was, for the overlay to cover.
void rotozoom_blit(SDL_Surface* image, double angle_degrees, double factor, SDL_Surface* target,
                   int box_x, int box_y, const VisibleColumns* visible_columns);
// Size of the box rotozoom() returns for an image of w x h: the rotated, scaled extent rounded up.
SDL_Point rotozoom_size(int w, int h, double angle_degrees, double factor);

// A straight line of the given width between two real points: width 1 is a one-pixel line between
// the truncated points; a wider one covers the pixels within width / 2 of the segment. A width
// below 1 draws nothing.
void draw_line(SDL_Surface* target, SDL_Color color, double x1, double y1, double x2, double y2,
               int width);
// A filled circle of the given radius centred on (cx, cy); radius 0 sets one pixel.
void fill_circle(SDL_Surface* target, SDL_Color color, int cx, int cy, int radius);
// A filled ellipse inscribed in the rectangle.
void fill_ellipse(SDL_Surface* target, SDL_Color color, const SDL_Rect& rect);
// A rectangle with rounded corners: filled when border_width is 0, otherwise an outline of that
// width inside the rectangle. The radius is limited to half the shorter side.
void rounded_rect(SDL_Surface* target, SDL_Color color, const SDL_Rect& rect, int radius,
                  int border_width = 0);

// Reads one pixel as RGBA (tests and tools); alpha is 255 in formats without alpha. Throws
// GameError outside the image.
SDL_Color read_pixel(SDL_Surface* surface, int x, int y);

}  // namespace quarlen
