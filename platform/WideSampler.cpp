#include "platform/WideSampler.h"

// Built for AVX2 function by function and chosen at run time, so the game still runs on any
// x86-64; elsewhere, or in the plain C++ build, nothing is sampled wide.
#if !defined(QUARLEN_PORTABLE_PIXELS) && defined(__GNUC__) && \
    (defined(__x86_64__) || defined(__i386__))
#define QUARLEN_WIDE 1
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#define QUARLEN_AVX2 __attribute__((target("avx2")))
// Helpers are inlined into the loop: as calls they would pass vectors through memory.
#define QUARLEN_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#else
#define QUARLEN_WIDE 0
#endif

namespace quarlen {

namespace {

#if QUARLEN_WIDE
// Positions travel in unsigned 32-bit lanes, one source pixel up and left of the image's origin
// so that the farthest position a sampler reads from (index -1) is zero. Exact while the image
// is at most 255 pixels a side: then every position that reads the source stays below 2^32, and
// lanes that wrap in between still end on it.
constexpr Sint64 ONE_PIXEL = Sint64{1} << 24;
constexpr int MAX_SIDE = 255;

// The 16-bit pairs (left, right) of each channel of two neighbours, from the 64 bits that hold
// them: the first or the second 64 bits of each 128-bit half.
QUARLEN_AVX2_INLINE __m256i channel_pairs(__m256i neighbours, bool second) {
    const char o = second ? 8 : 0;
    const char z = -1;
    const __m256i order = _mm256_setr_epi8(
        static_cast<char>(o + 0), z, static_cast<char>(o + 4), z, static_cast<char>(o + 1), z,
        static_cast<char>(o + 5), z, static_cast<char>(o + 2), z, static_cast<char>(o + 6), z,
        static_cast<char>(o + 3), z, static_cast<char>(o + 7), z, static_cast<char>(o + 0), z,
        static_cast<char>(o + 4), z, static_cast<char>(o + 1), z, static_cast<char>(o + 5), z,
        static_cast<char>(o + 2), z, static_cast<char>(o + 6), z, static_cast<char>(o + 3), z,
        static_cast<char>(o + 7), z);
    return _mm256_shuffle_epi8(neighbours, order);
}

// Lane `first`'s value in the low half's four lanes, lane `first` + 2's in the high half's.
QUARLEN_AVX2_INLINE __m256i spread(__m256i lanes, int first) {
    const __m256i pick =
        _mm256_setr_epi32(first, first, first, first, first + 2, first + 2, first + 2, first + 2);
    return _mm256_permutevar8x32_epi32(lanes, pick);
}

// The opaque blend of two pixels' neighbourhoods, one per 128-bit half, as four 32-bit channel
// values each: per channel (256 - fy) T + fy B + 32768 over 65536, with T = (256 - fx) c0 + fx c1
// the top row's blend and B the bottom row's, which is exactly the four-weight sum. T and B fit
// 16 bits once 32768 is taken off, so the second stage is one more multiply-add.
QUARLEN_AVX2_INLINE __m256i blend_pair(__m256i top, __m256i bottom, __m256i weights_x,
                                       __m256i weights_y) {
    const __m256i upper = _mm256_madd_epi16(top, weights_x);
    const __m256i lower = _mm256_madd_epi16(bottom, weights_x);
    const __m256i centred = _mm256_xor_si256(_mm256_or_si256(upper, _mm256_slli_epi32(lower, 16)),
                                             _mm256_set1_epi32(static_cast<int>(0x80008000u)));
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(centred, weights_y),
                                         _mm256_set1_epi32(256 * 32768 + 32768));
    return _mm256_srli_epi32(sum, 16);
}

// Pixels of four lanes (0-3 or 4-7) as channel values: lanes 0 and 2 of the four, then 1 and 3.
struct FourBlends {
    __m256i even;
    __m256i odd;
};

QUARLEN_AVX2_INLINE FourBlends blend_four(__m256i top, __m256i bottom, __m256i weights_x,
                                          __m256i weights_y, int first_lane) {
    return FourBlends{
        blend_pair(channel_pairs(top, false), channel_pairs(bottom, false),
                   spread(weights_x, first_lane), spread(weights_y, first_lane)),
        blend_pair(channel_pairs(top, true), channel_pairs(bottom, true),
                   spread(weights_x, first_lane + 1), spread(weights_y, first_lane + 1))};
}

// Weights (256 - f, f) as the low and high 16 bits of each lane, f the fraction in the position.
QUARLEN_AVX2_INLINE __m256i fraction_weights(__m256i fixed) {
    const __m256i fraction = _mm256_and_si256(fixed, _mm256_set1_epi32(0xFF));
    return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), fraction),
                           _mm256_slli_epi32(fraction, 16));
}

// The alpha bytes of the two pixels in each 64-bit lane.
QUARLEN_AVX2_INLINE __m256i pair_alphas() {
    return _mm256_set1_epi64x(static_cast<long long>(0xFF000000FF000000u));
}

// Bits (lane i at bit i) of the lanes whose 64-bit neighbour pairs, cut down to their alphas,
// equal `wanted`.
QUARLEN_AVX2_INLINE int lanes_where(__m256i alphas03, __m256i alphas47, __m256i wanted) {
    const int low = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(alphas03, wanted)));
    const int high = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(alphas47, wanted)));
    return low | high << 4;
}

// The low 32 bits of a value in every lane: lanes wrap as positions may.
QUARLEN_AVX2_INLINE __m256i splat(Sint64 value) {
    return _mm256_set1_epi32(static_cast<int>(static_cast<Uint32>(value)));
}

// Lane i of eight at fine position start + i step, counted as the lanes count (see ONE_PIXEL).
QUARLEN_AVX2_INLINE __m256i lane_positions(Sint64 start, Sint64 step) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(splat(start + ONE_PIXEL), _mm256_mullo_epi32(lanes, splat(step)));
}

// Unsigned 32-bit lanes 0-3 or 4-7 as doubles, exactly.
QUARLEN_AVX2_INLINE __m256d unsigned_to_double(__m256i values, bool high) {
    const __m256i flipped = _mm256_xor_si256(values, _mm256_set1_epi32(INT32_MIN));
    const __m128i half =
        high ? _mm256_extracti128_si256(flipped, 1) : _mm256_castsi256_si128(flipped);
    return _mm256_add_pd(_mm256_cvtepi32_pd(half), _mm256_set1_pd(2147483648.0));
}

// The rounded weighted mean of one channel, (sum + weight / 2) / weight truncated, in double
// precision as the one-at-a-time sampler works it out, so that it is the same integer.
QUARLEN_AVX2_INLINE __m256i channel_mean(__m256i sum, __m256i alpha_weight) {
    const __m256i numerator = _mm256_add_epi32(sum, _mm256_srli_epi32(alpha_weight, 1));
    const __m256d weight_low = unsigned_to_double(alpha_weight, false);
    const __m256d weight_high = unsigned_to_double(alpha_weight, true);
    const __m128i low =
        _mm256_cvttpd_epi32(_mm256_div_pd(unsigned_to_double(numerator, false), weight_low));
    const __m128i high =
        _mm256_cvttpd_epi32(_mm256_div_pd(unsigned_to_double(numerator, true), weight_high));
    return _mm256_set_m128i(high, low);
}

// Colour sums weighted by weight x alpha over a sample's four neighbours.
struct AlphaWeightedSums {
    __m256i alpha_weight;
    __m256i red;
    __m256i green;
    __m256i blue;
};

QUARLEN_AVX2_INLINE void add_neighbour(AlphaWeightedSums& sums, __m256i pixels, __m256i weight) {
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i weighted = _mm256_mullo_epi32(weight, _mm256_srli_epi32(pixels, 24));
    sums.alpha_weight = _mm256_add_epi32(sums.alpha_weight, weighted);
    sums.red = _mm256_add_epi32(
        sums.red,
        _mm256_mullo_epi32(weighted, _mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte)));
    sums.green = _mm256_add_epi32(
        sums.green,
        _mm256_mullo_epi32(weighted, _mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte)));
    sums.blue =
        _mm256_add_epi32(sums.blue, _mm256_mullo_epi32(weighted, _mm256_and_si256(pixels, byte)));
}

// The left (second = false) or right pixels of eight lanes' neighbour pairs, in lane order.
QUARLEN_AVX2_INLINE __m256i pick_pixels(__m256i pairs03, __m256i pairs47, bool second) {
    const __m256 a = _mm256_castsi256_ps(pairs03);
    const __m256 b = _mm256_castsi256_ps(pairs47);
    // Lanes 0 1 4 5 | 2 3 6 7, then put in order.
    const __m256 picked = second ? _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))
                                 : _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(picked), _MM_SHUFFLE(3, 1, 2, 0));
}

// The four neighbours of eight samples: top left and right of lanes 0-3 and of lanes 4-7, then
// bottom left and right, each pair as 64 bits; and the samples' fixed positions.
struct Neighbourhoods {
    __m256i top03;
    __m256i top47;
    __m256i bottom03;
    __m256i bottom47;
    __m256i fixed_x;
    __m256i fixed_y;
};

// The general bilinear sample of eight lanes' neighbourhoods: each colour the mean weighted by
// weight x alpha, alpha the rounded weighted alpha; wholly transparent where that rounds to 0.
// Every sum stays below 2^32, so unsigned 32-bit lanes hold them exactly.
QUARLEN_AVX2_INLINE __m256i general_samples(const Neighbourhoods& n) {
    const __m256i fraction_x = _mm256_and_si256(n.fixed_x, _mm256_set1_epi32(0xFF));
    const __m256i fraction_y = _mm256_and_si256(n.fixed_y, _mm256_set1_epi32(0xFF));
    const __m256i whole = _mm256_set1_epi32(256);
    const __m256i rest_x = _mm256_sub_epi32(whole, fraction_x);
    const __m256i rest_y = _mm256_sub_epi32(whole, fraction_y);
    const __m256i zero = _mm256_setzero_si256();
    AlphaWeightedSums sums{zero, zero, zero, zero};
    add_neighbour(sums, pick_pixels(n.top03, n.top47, false), _mm256_mullo_epi32(rest_x, rest_y));
    add_neighbour(sums, pick_pixels(n.top03, n.top47, true),
                  _mm256_mullo_epi32(fraction_x, rest_y));
    add_neighbour(sums, pick_pixels(n.bottom03, n.bottom47, false),
                  _mm256_mullo_epi32(rest_x, fraction_y));
    add_neighbour(sums, pick_pixels(n.bottom03, n.bottom47, true),
                  _mm256_mullo_epi32(fraction_x, fraction_y));
    const __m256i alpha =
        _mm256_srli_epi32(_mm256_add_epi32(sums.alpha_weight, _mm256_set1_epi32(32768)), 16);
    const __m256i colour = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(channel_mean(sums.red, sums.alpha_weight), 16),
                        _mm256_slli_epi32(channel_mean(sums.green, sums.alpha_weight), 8)),
        channel_mean(sums.blue, sums.alpha_weight));
    const __m256i sample = _mm256_or_si256(_mm256_slli_epi32(alpha, 24), colour);
    return _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()), sample);
}

// Lanes whose bit is set in `bits`, as a mask for a masked store.
QUARLEN_AVX2_INLINE __m256i lane_mask(int bits) {
    const __m256i lane_bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), lane_bits), lane_bits);
}

// Opaque blends of all eight lanes, in lane order (meaningful where all four neighbours are
// opaque).
QUARLEN_AVX2_INLINE __m256i opaque_samples(const Neighbourhoods& n) {
    const __m256i weights_x = fraction_weights(n.fixed_x);
    const __m256i weights_y = fraction_weights(n.fixed_y);
    const FourBlends first = blend_four(n.top03, n.bottom03, weights_x, weights_y, 0);
    const FourBlends second = blend_four(n.top47, n.bottom47, weights_x, weights_y, 4);
    // Bytes come out as lanes 0 1 4 5 | 2 3 6 7.
    const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(first.even, first.odd),
                                               _mm256_packus_epi32(second.even, second.odd));
    return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
}

// Bits of the lanes whose four neighbours are all opaque.
QUARLEN_AVX2_INLINE int opaque_lanes(const Neighbourhoods& n) {
    const __m256i alpha = pair_alphas();
    return lanes_where(_mm256_and_si256(_mm256_and_si256(n.top03, n.bottom03), alpha),
                       _mm256_and_si256(_mm256_and_si256(n.top47, n.bottom47), alpha), alpha);
}

// Bits of the lanes whose four neighbours are all transparent.
QUARLEN_AVX2_INLINE int clear_lanes(const Neighbourhoods& n) {
    const __m256i alpha = pair_alphas();
    return lanes_where(_mm256_and_si256(_mm256_or_si256(n.top03, n.bottom03), alpha),
                       _mm256_and_si256(_mm256_or_si256(n.top47, n.bottom47), alpha),
                       _mm256_setzero_si256());
}

// Stores a group whose lanes are not all opaque: opaque ones to `opaque`, translucent ones to
// `translucent`; returns the translucent lanes' bits. Only a sprite's rim comes here, so it stays
// out of the loop.
__attribute__((target("avx2"), noinline)) int store_mixed(const Neighbourhoods& n, Uint32* opaque,
                                                          Uint32* translucent) {
    const int solid = opaque_lanes(n);
    const int other = ~(solid | clear_lanes(n)) & 0xFF;
    if (solid != 0) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(opaque), lane_mask(solid), opaque_samples(n));
    }
    if (other != 0) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(translucent), lane_mask(other),
                               general_samples(n));
    }
    return other;
}

// Stores a group of eight samples by kind; lists it when some went to `translucent`.
QUARLEN_AVX2_INLINE void store_group(const Neighbourhoods& n, int group,
                                     const WideSampler::Outputs& out, int& listed) {
    const __m256i alpha = pair_alphas();
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(group) * 8;
    const __m256i all = _mm256_and_si256(_mm256_and_si256(n.top03, n.bottom03),
                                         _mm256_and_si256(n.top47, n.bottom47));
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(n.top03, n.bottom03), _mm256_or_si256(n.top47, n.bottom47));
    // Inside a sprite every neighbour is opaque; outside it every one is transparent.
    if (_mm256_testc_si256(all, alpha)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.opaque + first), opaque_samples(n));
    } else if (!_mm256_testz_si256(any, alpha)) {
        const int lanes = store_mixed(n, out.opaque + first, out.translucent + first);
        if (lanes != 0) {
            out.translucent_groups[listed++] = group << 8 | lanes;
        }
    }
}

// Steps through a row's positions eight lanes at a time.
struct LaneWalk {
    __m256i x;
    __m256i y;
    __m256i group_step_x;
    __m256i group_step_y;

    QUARLEN_AVX2_INLINE LaneWalk(Sint64 start_x, Sint64 start_y, Sint64 step_x, Sint64 step_y)
        : x(lane_positions(start_x, step_x)),
          y(lane_positions(start_y, step_y)),
          group_step_x(splat(step_x * 8)),
          group_step_y(splat(step_y * 8)) {}

    // This group's fixed positions into `n`, then on to the next group.
    QUARLEN_AVX2_INLINE void next(Neighbourhoods& n) {
        n.fixed_x = _mm256_srli_epi32(x, 16);
        n.fixed_y = _mm256_srli_epi32(y, 16);
        x = _mm256_add_epi32(x, group_step_x);
        y = _mm256_add_epi32(y, group_step_y);
    }
};

// Each lane's neighbourhood gathered from the image: two pixel pairs, one from each row.
QUARLEN_AVX2_INLINE void gather_neighbourhoods(const Uint8* pixels, int pitch, Neighbourhoods& n) {
    const __m256i pitch_pixels = _mm256_set1_epi32(pitch / 4);
    // Index + 1 on both axes counts from the pixel up and left of the image.
    const __m256i origin = _mm256_set1_epi32(pitch / 4 + 1);
    const auto* top_row = reinterpret_cast<const long long*>(pixels);
    const auto* bottom_row = reinterpret_cast<const long long*>(pixels + pitch);
    const __m256i offsets = _mm256_sub_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(n.fixed_y, 8), pitch_pixels),
                         _mm256_srli_epi32(n.fixed_x, 8)),
        origin);
    const __m128i offsets03 = _mm256_castsi256_si128(offsets);
    const __m128i offsets47 = _mm256_extracti128_si256(offsets, 1);
    n.top03 = _mm256_i32gather_epi64(top_row, offsets03, 4);
    n.top47 = _mm256_i32gather_epi64(top_row, offsets47, 4);
    n.bottom03 = _mm256_i32gather_epi64(bottom_row, offsets03, 4);
    n.bottom47 = _mm256_i32gather_epi64(bottom_row, offsets47, 4);
}

QUARLEN_AVX2 int sample_wide(const Uint8* pixels, int pitch, Sint64 x, Sint64 y, Sint64 step_x,
                             Sint64 step_y, int groups, const WideSampler::Outputs& out) {
    LaneWalk walk(x, y, step_x, step_y);
    int listed = 0;
    for (int group = 0; group < groups; ++group) {
        Neighbourhoods n;
        walk.next(n);
        gather_neighbourhoods(pixels, pitch, n);
        store_group(n, group, out, listed);
    }
    return listed;
}

// Pixel pairs of each lane picked from a block of three rows of four pixels, the block's top left
// at the group's least whole position: in a sprite magnified more than seven times, the eight
// samples of a group lie within one pixel of each other on both axes, so the block holds all
// their neighbourhoods, and three loads replace four gathers.
QUARLEN_AVX2_INLINE void pick_from_block(const Uint8* corner, int pitch, int left, int top,
                                         Neighbourhoods& n) {
    // Lane's dword within two stacked rows: 4 x (row - top) + column - left, the columns
    // counted from the pixel up and left of the image as the positions are.
    const __m256i column =
        _mm256_sub_epi32(_mm256_srli_epi32(n.fixed_x, 8), _mm256_set1_epi32(left + 1));
    const __m256i row =
        _mm256_sub_epi32(_mm256_srli_epi32(n.fixed_y, 8), _mm256_set1_epi32(top + 1));
    const __m256i first = _mm256_add_epi32(_mm256_slli_epi32(row, 2), column);
    const __m256i pair_offset = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1);
    const __m256i pick03 = _mm256_add_epi32(
        _mm256_permutevar8x32_epi32(first, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)), pair_offset);
    const __m256i pick47 = _mm256_add_epi32(
        _mm256_permutevar8x32_epi32(first, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7)), pair_offset);
    const __m128i row0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner));
    const __m128i row1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + pitch));
    const __m128i row2 = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(corner + (2 * static_cast<std::ptrdiff_t>(pitch))));
    const __m256i upper = _mm256_inserti128_si256(_mm256_castsi128_si256(row0), row1, 1);
    const __m256i lower = _mm256_inserti128_si256(_mm256_castsi128_si256(row1), row2, 1);
    n.top03 = _mm256_permutevar8x32_epi32(upper, pick03);
    n.top47 = _mm256_permutevar8x32_epi32(upper, pick47);
    n.bottom03 = _mm256_permutevar8x32_epi32(lower, pick03);
    n.bottom47 = _mm256_permutevar8x32_epi32(lower, pick47);
}

// As sample_wide(), for steps under 1/7 pixel: groups whose block lies inside the image are
// picked from it, the others gathered.
QUARLEN_AVX2 int sample_magnified(const Uint8* pixels, int pitch, int w, int h, Sint64 x, Sint64 y,
                                  Sint64 step_x, Sint64 step_y, int groups,
                                  const WideSampler::Outputs& out) {
    LaneWalk walk(x, y, step_x, step_y);
    // The least position of a group, from its first lane's: the last lane's where steps go back.
    const Sint64 least_x = step_x < 0 ? 7 * step_x : 0;
    const Sint64 least_y = step_y < 0 ? 7 * step_y : 0;
    int listed = 0;
    for (int group = 0; group < groups; ++group) {
        Neighbourhoods n;
        walk.next(n);
        const Sint64 start_x = x + (static_cast<Sint64>(group) * 8 * step_x) + least_x;
        const Sint64 start_y = y + (static_cast<Sint64>(group) * 8 * step_y) + least_y;
        // Whole positions: the pixel left of and above each sample.
        const int left = static_cast<int>(start_x >> 24);
        const int top = static_cast<int>(start_y >> 24);
        if (left + 3 < w && top + 2 < h) {
            pick_from_block(pixels + (static_cast<std::ptrdiff_t>(top) * pitch) +
                                (static_cast<std::ptrdiff_t>(left) * 4),
                            pitch, left, top, n);
        } else {
            gather_neighbourhoods(pixels, pitch, n);
        }
        store_group(n, group, out, listed);
    }
    return listed;
}

bool processor_has_avx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

}  // namespace

WideSampler::WideSampler(const SDL_Surface* image, bool allowed)
    : pixels_(static_cast<const Uint8*>(image->pixels)),
      pitch_(image->pitch),
      w_(image->w),
      h_(image->h),
#if QUARLEN_WIDE
      usable_(allowed && processor_has_avx2() && w_ >= 2 && h_ >= 2 && w_ <= MAX_SIDE &&
              h_ <= MAX_SIDE && pitch_ % 4 == 0) {
}
#else
      usable_(false) {
    (void)allowed;
}
#endif

int WideSampler::sample(Sint64 x, Sint64 y, Sint64 step_x, Sint64 step_y, int groups,
                        const Outputs& out) const {
#if QUARLEN_WIDE
    if (usable_) {
        const Sint64 seventh = ONE_PIXEL / 7;
        if (step_x < seventh && step_x > -seventh && step_y < seventh && step_y > -seventh) {
            return sample_magnified(pixels_, pitch_, w_, h_, x, y, step_x, step_y, groups, out);
        }
        return sample_wide(pixels_, pitch_, x, y, step_x, step_y, groups, out);
    }
#else
    (void)x, (void)y, (void)step_x, (void)step_y, (void)groups, (void)out;
#endif
    return 0;
}

}  // namespace quarlen
