#pragma once

#include "platform/Canvas.h"
#include "platform/Rotozoom.h"
#include "platform/Sdl.h"

namespace quarlen {

// The 2-D drawing layer. Images made here are ARGB8888 with per-pixel alpha and blend mode BLEND.
//
// Shapes (fill, lines, circles, ellipses, rounded rectangles) write their colour and alpha straight
// into the target's pixels, without blending, clipped to the target's clip rectangle. Copies of
// images (blit, blit_alpha) blend onto the target. Every call that draws marks on its canvas what
// it may have changed.

// A fully transparent w x h image.
SurfacePtr create_transparent(int w, int h);
// An opaque w x h image in the given pixel format, filled black.
SurfacePtr create_opaque(int w, int h, Uint32 pixel_format);
// A copy of the image converted to the given pixel format (blend mode kept).
SurfacePtr convert(SDL_Surface* image, Uint32 pixel_format);
// The image as ARGB8888: the image itself when it already is, otherwise a converted copy that
// `holder` keeps.
SDL_Surface* as_argb8888(SDL_Surface* image, SurfacePtr& holder);

// Writes the colour into every pixel of the target, or of the rectangle.
void fill(Canvas& target, SDL_Color color);
void fill_rect(Canvas& target, const SDL_Rect& rect, SDL_Color color);

// Copies the image with its top-left corner at (x, y), blending by its per-pixel alpha.
void blit(SDL_Surface* image, Canvas& target, int x, int y);
// Copies the part of the image inside `part` with its top-left corner at (x, y), blending as
// blit() does.
void blit_part(SDL_Surface* image, const SDL_Rect& part, Canvas& target, int x, int y);
// Copies the image blended by one alpha for the whole image times its per-pixel alpha. An alpha
// above 255 counts as 255, below 0 as 0.
void blit_alpha(SDL_Surface* image, Canvas& target, int x, int y, int alpha);

// Dims the whole target as blit_alpha() of an opaque black image of its size would, pixel for
// pixel, but in place and without the image.
void darken(Canvas& target, int alpha);
// As darken(), but leaves the pixels inside `kept` as they are: for a part that an opaque image
// covers right after, so dimming it would be wasted.
void darken_around(Canvas& target, int alpha, const SDL_Rect& kept);

// Unfiltered (nearest pixel) scaling to w x h. A size of 0 or less gives an empty (0-wide or
// 0-high) image, which SDL copies as nothing; the same holds for smooth_scale and rotozoom.
SurfacePtr scale(SDL_Surface* image, int w, int h);
// Filtered scaling to w x h: bilinear when enlarging, area averaging when shrinking.
SurfacePtr smooth_scale(SDL_Surface* image, int w, int h);
// Filtered scaling, proportions kept, to the smallest size that covers w x h, of which the centred
// w x h part is returned: what overflows is cut evenly from both sides, or from top and bottom.
// An image of the target's proportions gives smooth_scale(image, w, h).
SurfacePtr cover_scale(SDL_Surface* image, int w, int h);
// A straight line of the given width between two real points: width 1 is a one-pixel line between
// the truncated points; a wider one covers the pixels within width / 2 of the segment. A width
// below 1 draws nothing.
void draw_line(Canvas& target, SDL_Color color, double x1, double y1, double x2, double y2,
               int width);
// A filled circle of the given radius centred on (cx, cy); radius 0 sets one pixel.
void fill_circle(Canvas& target, SDL_Color color, int cx, int cy, int radius);
// A filled ellipse inscribed in the rectangle.
void fill_ellipse(Canvas& target, SDL_Color color, const SDL_Rect& rect);
// A rectangle with rounded corners: filled when border_width is 0, otherwise an outline of that
// width inside the rectangle. The radius is limited to half the shorter side.
void rounded_rect(Canvas& target, SDL_Color color, const SDL_Rect& rect, int radius,
                  int border_width = 0);

// Reads one pixel as RGBA (tests and tools); alpha is 255 in formats without alpha. Throws
// GameError outside the image.
SDL_Color read_pixel(SDL_Surface* surface, int x, int y);

}  // namespace quarlen
