#include "platform/DotPainter.h"

#include "platform/Draw.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quarlen {

namespace {

constexpr int LARGEST = DotPainter::LARGEST_RADIUS;

// Half widths of the rows of a filled circle, row dy from the centre: the pixel centres with
// dx^2 + dy^2 <= r^2 + r, as fill_circle() finds them for any radius.
using CircleHalves = std::array<std::array<int, LARGEST + 1>, LARGEST + 1>;

constexpr CircleHalves circle_halves() {
    CircleHalves table{};
    for (int radius = 0; radius <= LARGEST; ++radius) {
        const int limit = radius * radius + radius;
        int half = radius;
        for (int dy = 0; dy <= radius; ++dy) {
            while (half > 0 && half * half + dy * dy > limit) {
                --half;
            }
            table[static_cast<std::size_t>(radius)][static_cast<std::size_t>(dy)] = half;
        }
    }
    return table;
}

constexpr CircleHalves CIRCLE_HALVES = circle_halves();

// A circle of radius R that lies wholly inside the clip rectangle: every row's width is known when
// compiling, so each row becomes a few wide stores.
template <int R>
void fill_circle_inside(Uint8* center, int pitch, Uint32 value) {
    constexpr auto& halves = CIRCLE_HALVES[static_cast<std::size_t>(R)];
    [&]<std::size_t... Dy>(std::index_sequence<Dy...>) {
        const auto row = [&](int dy, int half) {
            Uint32* pixels =
                reinterpret_cast<Uint32*>(center + static_cast<std::ptrdiff_t>(dy) * pitch);
            std::fill_n(pixels - half, 2 * half + 1, value);
        };
        ((row(static_cast<int>(Dy) - R,
              halves[static_cast<std::size_t>(std::abs(static_cast<int>(Dy) - R))])),
         ...);
    }
    (std::make_index_sequence<2 * R + 1>{});
}

template <std::size_t... Radius>
constexpr auto inside_fillers(std::index_sequence<Radius...>) {
    return std::array{&fill_circle_inside<static_cast<int>(Radius)>...};
}

}  // namespace

const std::array<DotPainter::InsideFiller, DotPainter::LARGEST_RADIUS + 1> DotPainter::INSIDE =
    inside_fillers(std::make_index_sequence<LARGEST + 1>{});

bool DotPainter::paints_directly(const SDL_Surface* target) {
    return target->format->BytesPerPixel == 4 && target->format->palette == nullptr &&
           !SDL_MUSTLOCK(target);
}

DotPainter::DotPainter(SDL_Surface* target)
    : target_(target),
      pixels_(static_cast<Uint8*>(target->pixels)),
      pitch_(target->pitch),
      left_(target->clip_rect.x),
      top_(target->clip_rect.y),
      right_(target->clip_rect.x + target->clip_rect.w - 1),
      bottom_(target->clip_rect.y + target->clip_rect.h - 1),
      r_loss_(target->format->Rloss),
      g_loss_(target->format->Gloss),
      b_loss_(target->format->Bloss),
      a_loss_(target->format->Aloss),
      r_shift_(target->format->Rshift),
      g_shift_(target->format->Gshift),
      b_shift_(target->format->Bshift),
      a_shift_(target->format->Ashift),
      a_mask_(target->format->Amask) {}

DotPainter::~DotPainter() {
    if (painted_left_ <= painted_right_) {
        DamageLog::note(target_,
                        SDL_Rect{painted_left_, painted_top_, painted_right_ - painted_left_ + 1,
                                 painted_bottom_ - painted_top_ + 1});
    }
}

void DotPainter::paint_large(SDL_Color color, int cx, int cy, int radius) const {
    if (radius >= 0) {
        fill_circle(target_, color, cx, cy, radius);
    }
}

void DotPainter::paint_clipped(Uint32 value, int cx, int cy, int radius) const {
    if (cx < left_ - radius || cx > right_ + radius || cy < top_ - radius ||
        cy > bottom_ + radius) {
        return;
    }
    const auto& halves = CIRCLE_HALVES[static_cast<std::size_t>(radius)];
    const int first = std::max(cy - radius, top_);
    const int last = std::min(cy + radius, bottom_);
    for (int y = first; y <= last; ++y) {
        const int half = halves[static_cast<std::size_t>(std::abs(y - cy))];
        const int x0 = std::max(cx - half, left_);
        const int x1 = std::min(cx + half, right_);
        auto* row = reinterpret_cast<Uint32*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
        for (int x = x0; x <= x1; ++x) {
            row[x] = value;
        }
    }
}

}  // namespace quarlen
