#pragma once

#include "platform/Canvas.h"
#include "platform/DotLayer.h"
#include "platform/PixelBox.h"
#include "platform/Sdl.h"

#include <array>

namespace quarlen {

// Paints small filled circles, debris and sparks drawn by the ten thousand, onto one 32-bit frame
// that needs no lock: the same pixels as fill_circle(), with the format and clip set-up done once
// per frame instead of once per dot, and each circle wholly inside the clip rectangle written as
// a few wide stores per row.
class DotPainter {
  public:
    // Largest radius painted here; fill_circle() draws larger circles itself.
    static constexpr int LARGEST_RADIUS = DotLayer::LARGEST_RADIUS;

    // Whether the target is one this painter writes to directly: 32 bits a pixel, no palette,
    // no lock needed.
    static bool paints_directly(const SDL_Surface* target);

    // target's surface must be one that paints_directly() accepts. With a layer, kept by the
    // caller from pass to pass, the dots go through it where that is faster (see DotLayer).
    explicit DotPainter(Canvas& target, DotLayer* layer = nullptr);
    // Hands the layer's dots to the frame, or marks the box around everything painted as changed:
    // one mark for thousands of dots.
    ~DotPainter();
    DotPainter(const DotPainter&) = delete;
    DotPainter& operator=(const DotPainter&) = delete;

    // As fill_circle(target, color, cx, cy, radius).
    void paint(SDL_Color color, int cx, int cy, int radius) const {
        if (radius < 0 || radius > LARGEST_RADIUS) {
            paint_large(color, cx, cy, radius);
            return;
        }
        if (layer_ != nullptr) {
            layer_->paint(color, cx, cy, radius);
            return;
        }
        painted_.take_in(cx, cy, radius);
        if (clip_.holds(cx, cy, radius)) {
            INSIDE[static_cast<std::size_t>(radius)](pixels_ +
                                                         static_cast<std::ptrdiff_t>(cy) * pitch_ +
                                                         static_cast<std::ptrdiff_t>(cx) * 4,
                                                     pitch_, map(color));
            return;
        }
        paint_clipped(map(color), cx, cy, radius);
    }

  private:
    using InsideFiller = void (*)(Uint8* center, int pitch, Uint32 value);
    static const std::array<InsideFiller, LARGEST_RADIUS + 1> INSIDE;

    // The value SDL_MapRGBA() gives, without the call.
    Uint32 map(SDL_Color color) const {
        return static_cast<Uint32>(color.r >> r_loss_) << r_shift_ |
               static_cast<Uint32>(color.g >> g_loss_) << g_shift_ |
               static_cast<Uint32>(color.b >> b_loss_) << b_shift_ |
               ((static_cast<Uint32>(color.a >> a_loss_) << a_shift_) & a_mask_);
    }

    void paint_clipped(Uint32 value, int cx, int cy, int radius) const;
    void paint_large(SDL_Color color, int cx, int cy, int radius) const;

    Canvas& target_;
    DotLayer* layer_;
    Uint8* pixels_;
    int pitch_;
    // The clip rectangle.
    PixelBox clip_;
    Uint8 r_loss_, g_loss_, b_loss_, a_loss_;
    Uint8 r_shift_, g_shift_, b_shift_, a_shift_;
    Uint32 a_mask_;
    // The box around the dots painted so far; kept by the layer instead while there is one.
    mutable PixelBox painted_;
};

}  // namespace quarlen
