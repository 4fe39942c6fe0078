#include "platform/DotLayer.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Built for AVX-512 function by function and chosen at run time, so the game still runs on any
// x86-64; elsewhere, or in the plain C++ build, the layer paints the same bytes with plain stores.
#if !defined(QUARLEN_PORTABLE_PIXELS) && defined(__GNUC__) && \
    (defined(__x86_64__) || defined(__i386__))
#define QUARLEN_LAYER 1
#include <immintrin.h>
#define QUARLEN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#else
#define QUARLEN_LAYER 0
#endif

namespace quarlen {

namespace {

using Filler = DotLayer::Filler;

// A dot of radius R wholly inside the clip rectangle, row by row.
template <int R>
void fill_inside_plain(Uint8* centre, int width, Uint8 index) {
#pragma GCC unroll 9
    for (int dy = -R; dy <= R; ++dy) {
        const int half = circle_half(R, dy);
        std::memset(centre + static_cast<std::ptrdiff_t>(dy) * width - half, index,
                    (2 * static_cast<std::size_t>(half)) + 1);
    }
}

template <std::size_t... Radius>
constexpr std::array<Filler, sizeof...(Radius)> plain_fillers(std::index_sequence<Radius...>) {
    return {&fill_inside_plain<static_cast<int>(Radius)>...};
}

const auto PLAIN = plain_fillers(std::make_index_sequence<DotLayer::LARGEST_RADIUS + 1>{});

// Pixels of a row with a dot take their colour, and the layer's bytes go back to zero.
void hand_over_row_plain(Uint8* indexes, Uint32* pixels, int count, const Uint32* colours) {
    for (int x = 0; x < count; ++x) {
        if (indexes[x] != 0) {
            pixels[x] = colours[indexes[x]];
            indexes[x] = 0;
        }
    }
}

using RowHandOver = void (*)(Uint8* indexes, Uint32* pixels, int count, const Uint32* colours);

void hand_over(RowHandOver hand_over_row, Uint8* indexes, int width, SDL_Surface* target,
               const Uint32* colours, const SDL_Rect& box) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        auto* pixels = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target->pitch);
        hand_over_row(indexes + static_cast<std::ptrdiff_t>(y) * width + box.x, pixels + box.x,
                      box.w, colours);
    }
}

#if QUARLEN_LAYER
// A dot of radius R wholly inside the clip rectangle: each row one masked store of its bytes.
template <int R>
QUARLEN_AVX512 void fill_inside_wide(Uint8* centre, int width, Uint8 index) {
    const __m128i bytes = _mm_set1_epi8(static_cast<char>(index));
#pragma GCC unroll 9
    for (int dy = -R; dy <= R; ++dy) {
        const int half = circle_half(R, dy);
        _mm_mask_storeu_epi8(centre + static_cast<std::ptrdiff_t>(dy) * width - half,
                             static_cast<__mmask16>((1U << (2 * half + 1)) - 1), bytes);
    }
}

template <std::size_t... Radius>
constexpr std::array<Filler, sizeof...(Radius)> wide_fillers(std::index_sequence<Radius...>) {
    return {&fill_inside_wide<static_cast<int>(Radius)>...};
}

const auto WIDE = wide_fillers(std::make_index_sequence<DotLayer::LARGEST_RADIUS + 1>{});

// As hand_over_row_plain(), sixteen pixels at a time.
QUARLEN_AVX512 void hand_over_row_wide(Uint8* indexes, Uint32* pixels, int count,
                                       const Uint32* colours) {
    const __m512i table = _mm512_loadu_si512(colours);
    const __m128i none = _mm_setzero_si128();
    for (int x = 0; x < count; x += 16) {
        const int left = std::min(16, count - x);
        const auto within = static_cast<__mmask16>(left == 16 ? 0xFFFFU : (1U << left) - 1);
        const __m128i bytes = _mm_maskz_loadu_epi8(within, indexes + x);
        const __mmask16 dots = _mm_test_epi8_mask(bytes, bytes);
        if (dots == 0) {
            continue;
        }
        // The zeroing forms, as GCC 12 warns of the undefined vector inside the plain ones.
        const __m512i lanes = _mm512_maskz_cvtepu8_epi32(dots, bytes);
        const __m512i values = _mm512_maskz_permutexvar_epi32(dots, lanes, table);
        _mm512_mask_storeu_epi32(pixels + x, dots, values);
        _mm_mask_storeu_epi8(indexes + x, dots, none);
    }
}
#endif

bool processor_has_avx512() {
#if QUARLEN_LAYER
    static const bool has = __builtin_cpu_supports("avx512f") != 0 &&
                            __builtin_cpu_supports("avx512bw") != 0 &&
                            __builtin_cpu_supports("avx512vl") != 0;
    return has;
#else
    return false;
#endif
}

}  // namespace

bool DotLayer::available(const PixelPaths& paths) {
    return paths.dot_layer && processor_has_avx512();
}

void DotLayer::begin(Canvas& target) {
    const std::size_t size =
        static_cast<std::size_t>(target.width()) * static_cast<std::size_t>(target.height());
    if (indexes_.size() != size) {
        indexes_.assign(size, 0);
    }
    target_ = &target;
    width_ = target.width();
    clip_ = PixelBox::of(target.clip());
    wide_ = available(target.pixel_paths());
#if QUARLEN_LAYER
    fillers_ = wide_ ? WIDE.data() : PLAIN.data();
#else
    fillers_ = PLAIN.data();
#endif
    start_afresh();
}

void DotLayer::flush() {
    const PixelBox reached = painted_.cut_to(clip_);
    if (!reached.empty()) {
        const SDL_Rect box = reached.rect();
        target_->mark(box);
#if QUARLEN_LAYER
        const RowHandOver row = wide_ ? hand_over_row_wide : hand_over_row_plain;
#else
        const RowHandOver row = hand_over_row_plain;
#endif
        hand_over(row, indexes_.data(), width_, target_->surface(), colours_.data(), box);
    }
    start_afresh();
}

Uint8 DotLayer::add_colour(Uint32 key) {
    const auto first = keys_.begin() + 1;
    const auto last = keys_.begin() + 1 + colour_count_;
    auto found = std::find(first, last, key);
    if (found == last) {
        if (colour_count_ == COLOURS - 1) {
            // Every index is taken: the frame takes the dots so far, and the indexes start over.
            flush();
        }
        ++colour_count_;
        const auto index = static_cast<std::size_t>(colour_count_);
        keys_[index] = key;
        colours_[index] = SDL_MapRGBA(target_->surface()->format, key & 0xFFU, (key >> 8U) & 0xFFU,
                                      (key >> 16U) & 0xFFU, key >> 24U);
        found = keys_.begin() + colour_count_;
    }
    const auto index = static_cast<Uint8>(found - keys_.begin());
    // The second slot only if the first is taken and the second is free: a key sits in one.
    std::size_t slot = first_slot(key);
    if (slot_indexes_[slot] != 0 && slot_indexes_[second_slot(key)] == 0) {
        slot = second_slot(key);
    }
    slot_keys_[slot] = key;
    slot_indexes_[slot] = index;
    return index;
}

void DotLayer::paint_clipped(Uint8 index, int cx, int cy, int radius) {
    for_each_clipped_circle_row(cx, cy, radius, clip_, [&](int y, int x0, int x1) {
        std::memset(indexes_.data() + static_cast<std::ptrdiff_t>(y) * width_ + x0, index,
                    static_cast<std::size_t>(x1 - x0) + 1);
    });
}

void DotLayer::start_afresh() {
    colour_count_ = 0;
    slot_indexes_.fill(0);
    painted_ = PixelBox{};
}

}  // namespace quarlen
