/*
 * Writes small circles straight into a frame's 32-bit pixels, or hands them to a DotLayer when one
 * is in use. Pixel address, pitch, clip and colour shifts are taken once in the constructor, so
 * the target's surface and clip should stay as they are while the painter lives. The frame's
 * change record is brought up to date in the destructor.
 */
#include "platform/DotPainter.h"

#include "platform/CircleRows.h"
#include "platform/Draw.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quarlen {

namespace {

constexpr int LARGEST = DotPainter::LARGEST_RADIUS;

// A circle of radius R that lies wholly inside the clip rectangle: every row's width is known when
// compiling, so each row becomes a few wide stores.
template <int R>
void fill_circle_inside(Uint8* center, int pitch, Uint32 value) {
    // The fold calls row() once per row without a run-time loop: for R = 2, Dy runs 0..4 and dy
    // -2..2.
    [&]<std::size_t... Dy>(std::index_sequence<Dy...>) {
        const auto row = [&](int dy) {
            const int half = circle_half(R, dy);
            Uint32* pixels =
                reinterpret_cast<Uint32*>(center + static_cast<std::ptrdiff_t>(dy) * pitch);
            std::fill_n(pixels - half, 2 * half + 1, value);
        };
        (row(static_cast<int>(Dy) - R), ...);
    }
    (std::make_index_sequence<2 * R + 1>{});
}

template <std::size_t... Radius>
constexpr auto inside_fillers(std::index_sequence<Radius...>) {
    // Entry i fills radius i, and radius 0 needs an entry too, hence LARGEST + 1 of them.
    return std::array{&fill_circle_inside<static_cast<int>(Radius)>...};
}

}  // namespace

const std::array<DotPainter::InsideFiller, DotPainter::LARGEST_RADIUS + 1> DotPainter::INSIDE =
    inside_fillers(std::make_index_sequence<LARGEST + 1>{});

bool DotPainter::paints_directly(const SDL_Surface* target) {
    return target->format->BytesPerPixel == 4 && target->format->palette == nullptr &&
           !SDL_MUSTLOCK(target);
}

DotPainter::DotPainter(Canvas& target, DotLayer* layer)
    : target_(target),
      layer_(layer != nullptr && DotLayer::available(target.pixel_paths()) ? layer : nullptr),
      pixels_(static_cast<Uint8*>(target.surface()->pixels)),
      pitch_(target.surface()->pitch),
      clip_(PixelBox::of(target.clip())),
      r_loss_(target.surface()->format->Rloss),
      g_loss_(target.surface()->format->Gloss),
      b_loss_(target.surface()->format->Bloss),
      a_loss_(target.surface()->format->Aloss),
      r_shift_(target.surface()->format->Rshift),
      g_shift_(target.surface()->format->Gshift),
      b_shift_(target.surface()->format->Bshift),
      a_shift_(target.surface()->format->Ashift),
      a_mask_(target.surface()->format->Amask) {
    // A layer that is unavailable for the canvas's pixel paths was replaced by null above, and the
    // dots then go straight to the frame.
    if (layer_ != nullptr) {
        layer_->begin(target);
    }
}

DotPainter::~DotPainter() {
    if (layer_ != nullptr) {
        layer_->flush();
        return;
    }
    if (!painted_.empty()) {
        target_.mark(painted_.rect());
    }
}

void DotPainter::paint_large(SDL_Color color, int cx, int cy, int radius) const {
    if (radius >= 0) {
        // Drawn on the frame itself, so the dots before it must be there first.
        if (layer_ != nullptr) {
            layer_->flush();
        }
        // paint() sends larger radii here, which fill_circle() draws without a DotPainter, so the
        // two don't call each other endlessly. It also marks its own area, so painted_ stays as it
        // is.
        fill_circle(target_, color, cx, cy, radius);
    }
}

void DotPainter::paint_clipped(Uint32 value, int cx, int cy, int radius) const {
    for_each_clipped_circle_row(cx, cy, radius, clip_, [&](int y, int x0, int x1) {
        auto* row = reinterpret_cast<Uint32*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
        // x1 is the last pixel of the row, so the end pointer lies one past it.
        std::fill(row + x0, row + x1 + 1, value);
    });
}

}  // namespace quarlen
