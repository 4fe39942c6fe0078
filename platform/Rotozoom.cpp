#include "platform/Rotozoom.h"

#include "platform/BlendModel.h"
#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/PixelRows.h"
#include "platform/SurfaceLock.h"
#include "platform/WideSampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

// SSE2 where the compiler offers it; QUARLEN_PORTABLE_PIXELS builds the plain C++ that every
// other processor runs, so that it is tested too.
#if !defined(QUARLEN_PORTABLE_PIXELS) && \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define QUARLEN_SSE2 1
#include <emmintrin.h>
#else
#define QUARLEN_SSE2 0
#endif

namespace quarlen {

namespace {

// Four opaque neighbours (top left, top right, bottom left, bottom right): the alpha factor of
// the general sums cancels out, leaving the rounded weighted mean of each channel. Red and blue
// ride in one 64-bit sum, 32 bits apart: a weighted mean plus its rounding stays below 2^24, so
// neither spills into the other.
Uint32 opaque_mean(const Uint32* p, int fx, int fy) {
    const auto red_blue = [](Uint32 pixel) {
        return static_cast<Uint64>(pixel & 0xFF) | (static_cast<Uint64>(pixel & 0xFF0000) << 16);
    };
    const auto green = [](Uint32 pixel) { return (pixel >> 8) & 0xFF; };
    const auto gx = static_cast<Uint32>(fx);
    const auto gy = static_cast<Uint32>(fy);
    const Uint32 w[4] = {(256 - gx) * (256 - gy), gx * (256 - gy), (256 - gx) * gy, gx * gy};
    const Uint64 rb = red_blue(p[0]) * w[0] + red_blue(p[1]) * w[1] + red_blue(p[2]) * w[2] +
                      red_blue(p[3]) * w[3] + (Uint64{32768} << 32 | 32768u);
    const Uint32 g =
        green(p[0]) * w[0] + green(p[1]) * w[1] + green(p[2]) * w[2] + green(p[3]) * w[3] + 32768;
    return 0xFF000000u | static_cast<Uint32>((rb >> 16) & 0xFF) | ((g >> 8) & 0xFF00) |
           static_cast<Uint32>((rb >> 32) & 0xFF0000);
}

// Bilinear sampling with 8-bit fractions; pixels outside the image count as transparent.
class BilinearSampler {
  public:
    // Keeps the image's layout by value: copied into a local, the sampler cannot alias the pixels
    // it writes, so the compiler keeps the layout in registers.
    explicit BilinearSampler(const SDL_Surface* image)
        : pixels_(static_cast<const Uint8*>(image->pixels)),
          pitch_(image->pitch),
          w_(image->w),
          h_(image->h) {}

    // The pixel at source position (x, y) in 1/256 pixel units, pixel centres at whole numbers.
    Uint32 sample(int x_fixed, int y_fixed) const {
        const int x0 = x_fixed >> 8;
        const int y0 = y_fixed >> 8;
        if (x0 < -1 || y0 < -1 || x0 >= w_ || y0 >= h_) {
            return 0;
        }
        const int fx = x_fixed & 0xFF;
        const int fy = y_fixed & 0xFF;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < w_ && y0 + 1 < h_) {
            const Uint32* top = row(y0) + x0;
            const Uint32* bottom = row(y0 + 1) + x0;
            const Uint32 p[4] = {top[0], top[1], bottom[0], bottom[1]};
            if (((p[0] | p[1] | p[2] | p[3]) >> 24) == 0) {
                return 0;
            }
            if (((p[0] & p[1] & p[2] & p[3]) >> 24) == 0xFF) {
                return opaque_mean(p, fx, fy);
            }
        }
        // The four weights sum to exactly 65536, so an opaque area stays fully opaque.
        Accumulator acc;
        add(acc, x0, y0, (256 - fx) * (256 - fy));
        add(acc, x0 + 1, y0, fx * (256 - fy));
        add(acc, x0, y0 + 1, (256 - fx) * fy);
        add(acc, x0 + 1, y0 + 1, fx * fy);
        return weighted_mean(acc.alpha_weight, acc.r, acc.g, acc.b);
    }

    // The sample whose alpha weights (weight x alpha) sum to alpha_weight and whose colour sums,
    // weighted by weight x alpha, are r, g and b: alpha rounded from the weight, each colour the
    // rounded weighted mean.
    static Uint32 weighted_mean(Uint64 alpha_weight, Uint64 r, Uint64 g, Uint64 b) {
        const Uint64 a = (alpha_weight + 32768) >> 16;
        if (a == 0) {
            return 0;
        }
        // The sums stay below 2^33 and the weight below 2^24, so the quotient in double
        // precision, truncated, is exactly the integer quotient (a quotient can come no closer to
        // the next whole number than 1 / weight, far above the rounding error), and far cheaper
        // than a 64-bit integer division.
        const Uint64 half = alpha_weight / 2;
        const double weight = static_cast<double>(alpha_weight);
        const auto mean = [half, weight](Uint64 sum) {
            return static_cast<Uint64>(static_cast<double>(sum + half) / weight);
        };
        return static_cast<Uint32>((a << 24) | (mean(r) << 16) | (mean(g) << 8) | mean(b));
    }

  private:
    // Colour sums weighted by weight x alpha, so transparent neighbours do not darken the result.
    struct Accumulator {
        Uint64 alpha_weight = 0, r = 0, g = 0, b = 0;
    };

    void add(Accumulator& acc, int x, int y, int weight) const {
        if (weight == 0 || x < 0 || y < 0 || x >= w_ || y >= h_) {
            return;
        }
        const Uint32 pixel = row(y)[x];
        const Uint64 wa = static_cast<Uint64>(weight) * (pixel >> 24);
        acc.alpha_weight += wa;
        acc.r += wa * ((pixel >> 16) & 0xFF);
        acc.g += wa * ((pixel >> 8) & 0xFF);
        acc.b += wa * (pixel & 0xFF);
    }

    const Uint32* row(int y) const {
        return reinterpret_cast<const Uint32*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
    }

    const Uint8* pixels_;
    int pitch_;
    int w_;
    int h_;
};

// The opaque blend of four neighbours at fractions fx, fy (0..255), the same integer that
// opaque_mean() gives: weighting top left, top right, bottom left and bottom right by
// (256 - fx)(256 - fy), fx(256 - fy), (256 - fx)fy and fx fy, adding 32768 and dividing by 65536.
#if QUARLEN_SSE2
// Per channel that sum is 256 T + fy (B - T) + 32768, with T = 256 c0 + fx (c1 - c0) the top
// row's blend and B = 256 c2 + fx (c3 - c2) the bottom row's, worked out in four float lanes
// (blue, green, red, alpha). Every term and partial sum is a whole number whose exact value fits a
// float's 24-bit mantissa (the totals stay below 2^24, the larger terms are multiples of 256), so
// the float arithmetic is exact and equals the integer one.
class OpaqueBlend {
  public:
    OpaqueBlend() = default;

    OpaqueBlend(const Uint32* top, const Uint32* bottom) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i upper =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
        const __m128i lower =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
        const __m128 c0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(upper, zero));
        const __m128 c1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(upper, zero));
        const __m128 c2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lower, zero));
        const __m128 c3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lower, zero));
        const __m128 by_256 = _mm_set1_ps(256.0f);
        top_ = _mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(65536.0f)), _mm_set1_ps(32768.0f));
        across_ = _mm_mul_ps(_mm_sub_ps(c1, c0), by_256);
        down_ = _mm_mul_ps(_mm_sub_ps(c2, c0), by_256);
        twist_ = _mm_sub_ps(_mm_sub_ps(c0, c1), _mm_sub_ps(c2, c3));
    }

    Uint32 at(int fx, int fy) const {
        const __m128 x = _mm_load_ps(FRACTIONS.lanes[fx]);
        const __m128 y = _mm_load_ps(FRACTIONS.lanes[fy]);
        const __m128 upper = _mm_add_ps(top_, _mm_mul_ps(x, across_));
        const __m128 slope = _mm_add_ps(down_, _mm_mul_ps(x, twist_));
        const __m128 sum = _mm_add_ps(upper, _mm_mul_ps(y, slope));
        __m128i value = _mm_cvttps_epi32(_mm_mul_ps(sum, _mm_set1_ps(1.0f / 65536.0f)));
        value = _mm_packs_epi32(value, value);
        return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(value, value)));
    }

  private:
    // Each fraction 0..255 in all four lanes: a load instead of a conversion and a shuffle.
    struct Fractions {
        alignas(16) float lanes[256][4];
    };
    static constexpr Fractions FRACTIONS = [] {
        Fractions table{};
        for (int i = 0; i < 256; ++i) {
            for (float& lane : table.lanes[i]) {
                lane = static_cast<float>(i);
            }
        }
        return table;
    }();

    __m128 top_{}, across_{}, down_{}, twist_{};
};
#else
// Without SSE2, the neighbours are kept and blended as the general sampler blends them.
class OpaqueBlend {
  public:
    OpaqueBlend() = default;

    OpaqueBlend(const Uint32* top, const Uint32* bottom)
        : pixels_{top[0], top[1], bottom[0], bottom[1]} {}

    Uint32 at(int fx, int fy) const { return opaque_mean(pixels_.data(), fx, fy); }

  private:
    std::array<Uint32, 4> pixels_{};
};
#endif

// The general sampler's sums for four neighbours that are neither all opaque nor all
// transparent, worked out once for the many samples a magnified sprite takes between them. Each
// sum (of weight x alpha, and of weight x alpha x colour per channel) is bilinear in the
// fractions: 65536 v0 + 256 fx (v1 - v0) + 256 fy (v2 - v0) + fx fy (v0 - v1 - v2 + v3) for the
// neighbours' values v. The true sums stay below 2^32, so unsigned 32-bit arithmetic, which
// wraps, still ends on them exactly.
class GeneralBlend {
  public:
    GeneralBlend(const Uint32* top, const Uint32* bottom) {
        const Uint32 pixels[4] = {top[0], top[1], bottom[0], bottom[1]};
        Uint32 alpha[4];
        Uint32 red[4];
        Uint32 green[4];
        Uint32 blue[4];
        for (int i = 0; i < 4; ++i) {
            alpha[i] = pixels[i] >> 24;
            red[i] = alpha[i] * ((pixels[i] >> 16) & 0xFF);
            green[i] = alpha[i] * ((pixels[i] >> 8) & 0xFF);
            blue[i] = alpha[i] * (pixels[i] & 0xFF);
        }
        alpha_ = Terms(alpha);
        red_ = Terms(red);
        green_ = Terms(green);
        blue_ = Terms(blue);
    }

    // The sample at fractions fx, fy (0..255), as BilinearSampler::sample() gives it.
    Uint32 at(int fx, int fy) const {
        const auto x = static_cast<Uint32>(fx);
        const auto y = static_cast<Uint32>(fy);
        return BilinearSampler::weighted_mean(alpha_.at(x, y), red_.at(x, y), green_.at(x, y),
                                              blue_.at(x, y));
    }

  private:
    struct Terms {
        Terms() = default;
        explicit Terms(const Uint32* v)
            : base(v[0] << 16),
              across((v[1] - v[0]) << 8),
              down((v[2] - v[0]) << 8),
              twist(v[0] - v[1] - v[2] + v[3]) {}

        Uint32 at(Uint32 x, Uint32 y) const { return base + x * across + y * (down + x * twist); }

        Uint32 base = 0, across = 0, down = 0, twist = 0;
    };

    Terms alpha_, red_, green_, blue_;
};

// The 2 x 2 source neighbourhood that bilinear samples between source pixels (qx, qy) and
// (qx + 1, qy + 1) read. A magnified sprite samples each neighbourhood many times in a row, so
// what can be worked out once per neighbourhood is: whether it is wholly transparent, wholly
// opaque (then its blend terms), or neither, when the general sampler decides.
class SampleQuad {
  public:
    enum class Kind { TRANSPARENT, OPAQUE, GENERAL };

    SampleQuad(const SDL_Surface* image, int qx, int qy) {
        if (qx < 0 || qy < 0 || qx + 1 >= image->w || qy + 1 >= image->h) {
            return;
        }
        top_ = argb_row(image, qy) + qx;
        bottom_ = argb_row(image, qy + 1) + qx;
        if (((top_[0] | top_[1] | bottom_[0] | bottom_[1]) >> 24) == 0) {
            kind_ = Kind::TRANSPARENT;
        } else if (((top_[0] & top_[1] & bottom_[0] & bottom_[1]) >> 24) == 0xFF) {
            kind_ = Kind::OPAQUE;
            blend_ = OpaqueBlend(top_, bottom_);
        }
    }

    Kind kind() const { return kind_; }

    // Whether all four neighbours lie inside the image (the general sampler counts missing ones
    // as transparent), and if so their sums for the general case.
    bool inside() const { return top_ != nullptr; }
    GeneralBlend general_blend() const { return GeneralBlend(top_, bottom_); }

    // The sample at fractions fx, fy of an opaque neighbourhood.
    Uint32 opaque_blend(int fx, int fy) const { return blend_.at(fx, fy); }

  private:
    Kind kind_ = Kind::GENERAL;
    const Uint32* top_ = nullptr;
    const Uint32* bottom_ = nullptr;
    OpaqueBlend blend_;
};

constexpr double FIXED_ONE = 256.0;

// Source positions while rotozooming, in 1/2^24 pixels: whole numbers, so that a position reached
// by steps from any pixel is the very one computed for that pixel directly.
using FinePosition = Sint64;
constexpr double FINE_PER_FIXED = 65536.0;
constexpr FinePosition FINE_LIMIT = FinePosition{1} << 50;

FinePosition to_fine(double fixed_position) {
    const double fine =
        std::clamp(fixed_position * FINE_PER_FIXED, -static_cast<double>(FINE_LIMIT),
                   static_cast<double>(FINE_LIMIT));
    return static_cast<FinePosition>(std::llround(fine));
}

// A fine position rounded to 1/256 pixels; far-off positions are held where they still read as
// outside.
int to_fixed(FinePosition position) {
    return static_cast<int>(
        std::clamp<FinePosition>((position + 32768) >> 16, -1000000000, 1000000000));
}

// Where each pixel of a rotozoomed box samples its source. A pixel's position is exact integer
// arithmetic on its row and column, so any part of the box can be made on its own and still match
// the whole box pixel for pixel.
class RotozoomMapping {
  public:
    // wide: whether groups of pixels may be sampled wide where the processor can.
    RotozoomMapping(const SDL_Surface* source, double angle_degrees, double factor, SDL_Point box,
                    bool wide)
        : sampler_(source),
          wide_(source, wide),
          source_(source),
          source_w_(source->w),
          source_h_(source->h),
          half_w_(box.x / 2.0),
          half_h_(box.y / 2.0) {
        // A box pixel centre, relative to the box centre, turned back by the angle
        // (counter-clockwise on a y-down screen) and divided by the factor.
        const double radians = angle_degrees * std::numbers::pi / 180.0;
        cos_step_ = std::cos(radians) / factor * FIXED_ONE;
        sin_step_ = std::sin(radians) / factor * FIXED_ONE;
        source_cx_ = (source->w / 2.0 - 0.5) * FIXED_ONE;
        source_cy_ = (source->h / 2.0 - 0.5) * FIXED_ONE;
        step_x_ = to_fine(cos_step_);
        step_y_ = to_fine(sin_step_);
        inverse_step_x_ = step_x_ == 0 ? 0.0 : 1.0 / static_cast<double>(step_x_);
        inverse_step_y_ = step_y_ == 0 ? 0.0 : 1.0 / static_cast<double>(step_y_);
        // Only a magnified sprite crosses a block in enough steps to repay looking at it.
        skips_blocks_ = factor >= 2.0;
    }

    // Box pixels x_begin .. x_end - 1 of box row y: writes the columns that may hold some of the
    // sprite, cut to it by a generous margin, to out[column - x_begin]. Every other pixel of the
    // row is transparent. The plain reference that sample_row_cached() must match.
    void sample_row(int y, int x_begin, int x_end, Uint32* out) const {
        const auto [row_x, row_y] = row_start(y);
        int first = x_begin;
        int last = x_end;
        narrow_to_source(row_x, step_x_, source_w_, first, last);
        narrow_to_source(row_y, step_y_, source_h_, first, last);
        Uint32* to = out + (first - x_begin);
        FinePosition sx = row_x + static_cast<FinePosition>(first) * step_x_;
        FinePosition sy = row_y + static_cast<FinePosition>(first) * step_y_;
        const BilinearSampler sampler = sampler_;
        const FinePosition step_x = step_x_;
        const FinePosition step_y = step_y_;
        for (int x = first; x < last; ++x) {
            *to++ = sampler.sample(to_fixed(sx), to_fixed(sy));
            sx += step_x;
            sy += step_y;
        }
    }

    // As sample_row(), but cut to exactly the columns that read the source, and each pixel is
    // handed to the sink instead of stored: sink.opaque(column, pixel) for opaque pixels,
    // sink.other(column, pixel) for translucent ones, nothing for transparent ones (columns count
    // from `origin`). Each source neighbourhood is worked out once for the run of pixels that
    // sample it: the same pixels, several times faster on a magnified sprite. Where the sink
    // lends its rows (sink.wide_outputs()), groups of eight are sampled wide.
    template <typename Sink>
    void sample_row_cached(int y, int x_begin, int x_end, int origin, Sink& sink) const {
        const auto [row_x, row_y] = row_start(y);
        // The columns whose four neighbours all lie inside the image, where the wide sampler
        // may take them.
        int inner_first = x_begin;
        int inner_last = x_begin;
        constexpr bool WIDE_SINK = requires {
            sink.wide_outputs(0, nullptr);
        };
        if (WIDE_SINK && wide_.usable()) {
            inner_last = x_end;
            narrow_exactly(row_x, step_x_, inverse_step_x_, 0, source_w_ - 2, inner_first,
                           inner_last);
            narrow_exactly(row_y, step_y_, inverse_step_y_, 0, source_h_ - 2, inner_first,
                           inner_last);
        }
        // The exact cut holds the inner one; a row wholly inside the image is its own cut.
        int first = x_begin;
        int last = x_end;
        if (inner_first != x_begin || inner_last != x_end) {
            narrow_exactly(row_x, step_x_, inverse_step_x_, -1, source_w_ - 1, first, last);
            narrow_exactly(row_y, step_y_, inverse_step_y_, -1, source_h_ - 1, first, last);
        }
        // Inside the exact cut every position reads the source, so to_fixed() needs no clamp:
        // the rounding half is added once, up front.
        RowWalk walk{first, row_x + static_cast<FinePosition>(first) * step_x_ + 32768,
                     row_y + static_cast<FinePosition>(first) * step_y_ + 32768};
        if constexpr (WIDE_SINK) {
            const int groups = (inner_last - inner_first) / WideSampler::GROUP;
            if (groups > 0) {
                sample_quads(walk, inner_first, origin, sink);
                sample_wide(walk, groups, origin, sink);
            }
        }
        sample_quads(walk, last, origin, sink);
    }

  private:
    // A column of a box row and its fine source position, the rounding half added.
    struct RowWalk {
        int x;
        FinePosition sx;
        FinePosition sy;

        void advance(int columns, FinePosition step_x, FinePosition step_y) {
            x += columns;
            sx += static_cast<FinePosition>(columns) * step_x;
            sy += static_cast<FinePosition>(columns) * step_y;
        }
    };

    // `groups` groups of eight columns from walk.x, all inside the image, by the wide sampler:
    // opaque pixels straight into the sink's row, translucent ones into its band, whose columns
    // are then noted.
    template <typename Sink>
    void sample_wide(RowWalk& walk, int groups, int origin, Sink& sink) const {
        constexpr int BATCH = 64;
        std::array<int, BATCH> translucent{};
        for (int done = 0; done < groups; done += BATCH) {
            const int count = std::min(BATCH, groups - done);
            const int column = walk.x - origin;
            const int listed = wide_.sample(walk.sx, walk.sy, step_x_, step_y_, count,
                                            sink.wide_outputs(column, translucent.data()));
            for (int i = 0; i < listed; ++i) {
                const int entry = translucent[static_cast<std::size_t>(i)];
                const auto lanes = static_cast<unsigned>(entry & 0xFF);
                const int start = column + (entry >> 8) * WideSampler::GROUP;
                sink.note_others(start + std::countr_zero(lanes),
                                 start + 32 - std::countl_zero(lanes));
            }
            walk.advance(count * WideSampler::GROUP, step_x_, step_y_);
        }
    }

    // Columns walk.x .. end - 1 of a row inside the exact cut, one neighbourhood at a time.
    template <typename Sink>
    void sample_quads(RowWalk& walk, int end, int origin, Sink& sink) const {
        int x = walk.x;
        FinePosition sx = walk.sx;
        FinePosition sy = walk.sy;
        const FinePosition step_x = step_x_;
        const FinePosition step_y = step_y_;
        const auto fixed = [](FinePosition position) { return static_cast<int>(position >> 16); };
        const auto step = [&] {
            ++x;
            sx += step_x;
            sy += step_y;
        };
        while (x < end) {
            const int quad_x = fixed(sx) >> 8;
            const int quad_y = fixed(sy) >> 8;
            const auto same_quad = [&] {
                return x < end && (fixed(sx) >> 8) == quad_x && (fixed(sy) >> 8) == quad_y;
            };
            const SampleQuad quad(source_, quad_x, quad_y);
            switch (quad.kind()) {
                case SampleQuad::Kind::OPAQUE:
                    do {
                        sink.opaque(x - origin,
                                    quad.opaque_blend(fixed(sx) & 0xFF, fixed(sy) & 0xFF));
                        step();
                    } while (same_quad());
                    break;
                case SampleQuad::Kind::TRANSPARENT:
                    if (skips_blocks_ &&
                        empty_block(quad_x >> BLOCK_SHIFT, quad_y >> BLOCK_SHIFT)) {
                        // All of the block reads as transparent: skip to where the row leaves it.
                        constexpr int SHIFT = 24 + BLOCK_SHIFT;
                        const int run = std::min(
                            {end - x, steps_within(sx, step_x, quad_x >> BLOCK_SHIFT, SHIFT),
                             steps_within(sy, step_y, quad_y >> BLOCK_SHIFT, SHIFT)});
                        x += run;
                        sx += static_cast<FinePosition>(run) * step_x;
                        sy += static_cast<FinePosition>(run) * step_y;
                        break;
                    }
                    do {
                        step();
                    } while (same_quad());
                    break;
                case SampleQuad::Kind::GENERAL:
                    if (quad.inside()) {
                        const GeneralBlend blend = quad.general_blend();
                        do {
                            sink.other(x - origin, blend.at(fixed(sx) & 0xFF, fixed(sy) & 0xFF));
                            step();
                        } while (same_quad());
                        break;
                    }
                    do {
                        sink.other(x - origin, sampler_.sample(fixed(sx), fixed(sy)));
                        step();
                    } while (same_quad());
                    break;
            }
        }
        walk = RowWalk{x, sx, sy};
    }

    // Source blocks of 2^BLOCK_SHIFT x 2^BLOCK_SHIFT neighbourhoods: a magnified sprite's
    // transparent margins are crossed a block at a time rather than a pixel at a time.
    static constexpr int BLOCK_SHIFT = 3;

    // Whether every sample whose neighbourhood lies in block (bx, by) reads only transparent
    // pixels: the block's pixels and the row and column past it. Worked out once per block, when
    // first asked.
    bool empty_block(int bx, int by) const {
        const int blocks_w = ((source_w_ - 1) >> BLOCK_SHIFT) + 1;
        if (block_states_.empty()) {
            const int blocks_h = ((source_h_ - 1) >> BLOCK_SHIFT) + 1;
            block_states_.assign(static_cast<std::size_t>(blocks_w) * blocks_h,
                                 BlockState::UNKNOWN);
        }
        BlockState& state = block_states_[static_cast<std::size_t>(by) * blocks_w + bx];
        if (state == BlockState::UNKNOWN) {
            state = BlockState::EMPTY;
            const int size = 1 << BLOCK_SHIFT;
            const int x_end = std::min(source_w_, (bx + 1) * size + 1);
            const int y_end = std::min(source_h_, (by + 1) * size + 1);
            for (int y = by * size; y < y_end && state == BlockState::EMPTY; ++y) {
                const Uint32* row = argb_row(source_, y);
                for (int x = bx * size; x < x_end; ++x) {
                    if ((row[x] >> 24) != 0) {
                        state = BlockState::FILLED;
                        break;
                    }
                }
            }
        }
        return state == BlockState::EMPTY;
    }

    // Of the positions position, position + step, ... how many in a row, the first included,
    // keep position >> shift == index: at least 1, as the first one does.
    static int steps_within(FinePosition position, FinePosition step, int index, int shift) {
        if (step == 0) {
            return std::numeric_limits<int>::max();
        }
        // Room left before the position leaves, in the direction of travel.
        const FinePosition room =
            step > 0 ? ((static_cast<FinePosition>(index) + 1) << shift) - 1 - position
                     : position - (static_cast<FinePosition>(index) << shift);
        const FinePosition stride = step > 0 ? step : -step;
        return static_cast<int>(
            std::min<FinePosition>(room / stride + 1, std::numeric_limits<int>::max()));
    }

    // Source position of column 0 of box row y: a box pixel centre, relative to the box centre,
    // turned back by the angle and divided by the factor.
    std::pair<FinePosition, FinePosition> row_start(int y) const {
        const double dy = y + 0.5 - half_h_;
        const double dx0 = 0.5 - half_w_;
        return {to_fine(source_cx_ + dx0 * cos_step_ - dy * sin_step_),
                to_fine(source_cy_ + dx0 * sin_step_ + dy * cos_step_)};
    }

    // Narrows first .. last - 1 to the columns whose position along one source axis (start +
    // column * step) can reach the source, plus a margin: the sampler still checks every pixel,
    // so the narrowing only needs to be generous, never exact.
    static void narrow_to_source(FinePosition start, FinePosition step, int source_size, int& first,
                                 int& last) {
        const double low = -2.0 * FIXED_ONE * FINE_PER_FIXED;
        const double high = (source_size + 1.0) * FIXED_ONE * FINE_PER_FIXED;
        if (step == 0) {
            if (start < low || start > high) {
                last = first;
            }
            return;
        }
        const double a = (low - static_cast<double>(start)) / static_cast<double>(step);
        const double b = (high - static_cast<double>(start)) / static_cast<double>(step);
        const double from = std::floor(std::min(a, b)) - 2.0;
        const double to = std::ceil(std::max(a, b)) + 2.0;
        first = static_cast<int>(std::clamp<double>(from, first, last));
        last = static_cast<int>(std::clamp<double>(to, first, last));
    }

    // Narrows first .. last - 1 to exactly the columns whose whole source index along one axis
    // lies in low_index .. high_index: -1 .. size - 1 for those the sampler can read something
    // at, 0 .. size - 2 for those whose four neighbours all lie inside the image. The index only
    // grows (or only shrinks) along a row, so those columns are one run; the estimate from the
    // real bounds (with 1 / step, worked out once) is off by at most a column, which the stepping
    // then settles with the very integer arithmetic that sample_row() uses.
    static void narrow_exactly(FinePosition start, FinePosition step, double inverse_step,
                               int low_index, int high_index, int& first, int& last) {
        const auto reaches = [start, step, low_index, high_index](int column) {
            const int index = to_fixed(start + static_cast<FinePosition>(column) * step) >> 8;
            return index >= low_index && index <= high_index;
        };
        if (first >= last) {
            return;
        }
        if (step == 0) {
            if (!reaches(first)) {
                last = first;
            }
            return;
        }
        {
            // Positions p with low_index <= to_fixed(p) >> 8 <= high_index.
            const double low = low_index * FIXED_ONE * FINE_PER_FIXED - FINE_PER_FIXED / 2;
            const double high =
                (high_index + 1.0) * FIXED_ONE * FINE_PER_FIXED - FINE_PER_FIXED / 2;
            const double a = (low - static_cast<double>(start)) * inverse_step;
            const double b = (high - static_cast<double>(start)) * inverse_step;
            first =
                static_cast<int>(std::clamp<double>(std::floor(std::min(a, b)) - 1.0, first, last));
            last =
                static_cast<int>(std::clamp<double>(std::ceil(std::max(a, b)) + 1.0, first, last));
        }
        while (first < last && !reaches(first)) {
            ++first;
        }
        while (last > first && !reaches(last - 1)) {
            --last;
        }
    }

    enum class BlockState : Sint8 { UNKNOWN, EMPTY, FILLED };

    BilinearSampler sampler_;
    WideSampler wide_;
    const SDL_Surface* source_;
    mutable std::vector<BlockState> block_states_;
    bool skips_blocks_ = false;
    int source_w_;
    int source_h_;
    double half_w_;
    double half_h_;
    double cos_step_ = 0;
    double sin_step_ = 0;
    double source_cx_ = 0;
    double source_cy_ = 0;
    FinePosition step_x_ = 0;
    FinePosition step_y_ = 0;
    double inverse_step_x_ = 0;
    double inverse_step_y_ = 0;
};

// Rows sampled before each copy in rotozoom_blit(): a band stays in the cache while SDL blends it.
constexpr int BAND_ROWS = 32;

// Whether SDL's blend of an ARGB8888 image onto the target copies opaque pixels unchanged and
// leaves the target alone under transparent ones, so that such pixels may be written directly.
bool opaque_copy_matches_blend(SDL_Surface* target) {
    return !SDL_MUSTLOCK(target) && BlendModel::sdl_agreement(target->format->format).copies_opaque;
}

// Puts sampled bands of a sprite onto the target, pixel for pixel as SDL's blend of each whole
// band would. Opaque pixels go straight into the target where SDL's blend is known to copy them
// unchanged; only the column runs that hold translucent pixels go through SDL, so the inside of a
// near rock costs one store per pixel and the transparent rest costs nothing.
class BandCopier {
  public:
    // width: pixels of the widest band row, left: target column of band column 0. The band is
    // the canvas's scratch band.
    BandCopier(Canvas& canvas, int width, int left)
        : target_(canvas.surface()),
          band_(canvas.scratch_band(width, BAND_ROWS)),
          left_(left),
          direct_(opaque_copy_matches_blend(canvas.surface())) {}

    void begin_band(int top, int rows) {
        top_ = top;
        rows_ = rows;
        runs_.clear();
    }

    int rows() const { return rows_; }

    void begin_row(int row) {
        band_row_ = band_row(row);
        frame_row_ = direct_ ? argb_row(target_, top_ + row) + left_ : nullptr;
        run_ = Run{0, -1};
    }

    // Where a row's pixels go: opaque ones straight into the frame or, where SDL's blend is not
    // known to copy them, into the band like the rest.
    struct DirectSink {
        BandCopier& copier;
        void opaque(int x, Uint32 pixel) const { copier.frame_row_[x] = pixel; }
        void other(int x, Uint32 pixel) const { copier.put_in_band(x, pixel); }
        // Where a wide sampler puts the pixels from `column` on.
        WideSampler::Outputs wide_outputs(int column, int* translucent_groups) const {
            return {copier.frame_row_ + column, copier.band_row_ + column, translucent_groups};
        }
        // Columns first .. last - 1 now hold translucent pixels in the band.
        void note_others(int first, int last) const {
            copier.add_column(copier.run_, first);
            copier.add_column(copier.run_, last - 1);
        }
    };
    struct BandSink {
        BandCopier& copier;
        void opaque(int x, Uint32 pixel) const { copier.put_in_band(x, pixel); }
        void other(int x, Uint32 pixel) const { copier.put_in_band(x, pixel); }
    };

    bool direct() const { return direct_; }

    void end_row() {
        if (run_.end >= 0) {
            runs_.push_back(run_);
        }
    }

    // Blends the band's translucent runs through SDL and clears them again: between bands the
    // whole band is transparent.
    void finish_band() {
        if (runs_.empty()) {
            return;
        }
        std::sort(runs_.begin(), runs_.end(),
                  [](const Run& a, const Run& b) { return a.begin < b.begin; });
        Run merged = runs_.front();
        for (const Run& run : runs_) {
            if (run.begin > merged.end + RUN_GAP) {
                blend(merged);
                merged = run;
            } else {
                merged.end = std::max(merged.end, run.end);
            }
        }
        blend(merged);
    }

  private:
    struct Run {
        int begin;
        int end;
    };

    // Transparent columns a run may bridge: blending them through SDL is cheaper than another
    // copy call.
    static constexpr int RUN_GAP = 64;

    Uint32* band_row(int row) const { return argb_row(band_, row); }

    void put_in_band(int x, Uint32 pixel) {
        if (pixel != 0) {
            band_row_[x] = pixel;
            add_column(run_, x);
        }
    }

    void add_column(Run& run, int x) {
        if (run.end >= 0 && x - run.end <= RUN_GAP) {
            run.end = x + 1;
            return;
        }
        if (run.end >= 0) {
            runs_.push_back(run);
        }
        run = Run{x, x + 1};
    }

    void blend(const Run& run) const {
        SDL_Rect part{run.begin, 0, run.end - run.begin, rows_};
        SDL_Rect destination{left_ + run.begin, top_, 0, 0};
        const bool copied = SDL_BlitSurface(band_, &part, target_, &destination) == 0;
        for (int row = 0; row < rows_; ++row) {
            Uint32* pixels = band_row(row);
            std::fill(pixels + run.begin, pixels + run.end, 0u);
        }
        if (!copied) {
            throw sdl_failure("cannot copy image", "");
        }
    }

    SDL_Surface* target_;
    SDL_Surface* band_;
    int left_;
    bool direct_;
    int top_ = 0;
    int rows_ = 0;
    Uint32* band_row_ = nullptr;
    Uint32* frame_row_ = nullptr;
    Run run_{0, -1};
    std::vector<Run> runs_;
};

// Marks that drawing changed `area`: with visible columns, rows they list changed only inside
// them; rows past the list changed whole.
void mark_damage(Canvas& target, const SDL_Rect& area, const VisibleColumns* visible_columns) {
    if (visible_columns == nullptr) {
        target.mark(area);
        return;
    }
    const int listed = static_cast<int>(visible_columns->size());
    const int split = std::clamp(listed, area.y, area.y + area.h);
    if (split > area.y) {
        target.mark_in_visible_columns(SDL_Rect{area.x, area.y, area.w, split - area.y});
    }
    if (split < area.y + area.h) {
        target.mark(SDL_Rect{area.x, split, area.w, area.y + area.h - split});
    }
}

}  // namespace

SDL_Point rotozoom_size(int w, int h, double angle_degrees, double factor) {
    const double radians = angle_degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    // The epsilon keeps exact quarter turns from growing by a pixel through rounding noise.
    const auto side = [](double length) {
        if (!std::isfinite(length)) {
            return 0;
        }
        return std::max(0, static_cast<int>(std::ceil(std::min(length, 1e8) - 1e-6)));
    };
    return SDL_Point{side((w * c + h * s) * factor), side((w * s + h * c) * factor)};
}

std::pair<int, int> FrameDisc::row_span(int y) const {
    const double dy = y + 0.5 - center_y;
    if (std::abs(dy) >= radius) {
        return {0, 0};
    }
    // Column x is inside when |x + 0.5 - center_x| < half_width.
    const double half_width = std::sqrt(radius * radius - dy * dy);
    const double low = std::floor(center_x - half_width - 0.5) + 1;
    const double high = std::ceil(center_x + half_width - 0.5);
    const auto column = [](double x) { return static_cast<int>(std::clamp(x, -1e9, 1e9)); };
    return {column(low), column(high)};
}

SpriteShape sprite_shape(SDL_Surface* image) {
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(image, holder);
    const SurfaceLock lock(source);
    // Pixel centres at whole numbers, as the samplers count them.
    const double cx = source->w / 2.0 - 0.5;
    const double cy = source->h / 2.0 - 0.5;
    // The nearest pixels outside the image lie one past each edge.
    double nearest = std::min({cx + 1, cy + 1, source->w - cx, source->h - cy});
    double farthest = 0;
    for (int y = 0; y < source->h; ++y) {
        const Uint32* row = argb_row(source, y);
        for (int x = 0; x < source->w; ++x) {
            const Uint32 alpha = row[x] >> 24;
            const double distance = std::hypot(x - cx, y - cy);
            if (alpha != 0xFF) {
                nearest = std::min(nearest, distance);
            }
            if (alpha != 0) {
                farthest = std::max(farthest, distance);
            }
        }
    }
    return SpriteShape{std::max(0.0, nearest), farthest};
}

std::optional<FrameDisc> rotozoom_opaque_disc(SDL_Surface* image, const SpriteShape& shape,
                                              double angle_degrees, double factor,
                                              SDL_Surface* target, int box_x, int box_y) {
    // A sample reads the four pixels around its source position, each less than 1.5 pixels
    // from it; positions are rounded to 1/256 pixel. So samples nearer the centre than the opaque
    // radius less 1.5 read opaque pixels only, and go straight into the target; a pixel more is
    // kept off the edge in the target, for rounding.
    const double radius = (shape.opaque_radius - 1.5) * factor - 1.0;
    if (!(radius > 0) || !std::isfinite(radius) || !opaque_copy_matches_blend(target)) {
        return std::nullopt;
    }
    const SDL_Point size = rotozoom_size(image->w, image->h, angle_degrees, factor);
    return FrameDisc{box_x + size.x / 2.0, box_y + size.y / 2.0, radius};
}

SurfacePtr rotozoom(SDL_Surface* image, double angle_degrees, double factor) {
    const SDL_Point size = rotozoom_size(image->w, image->h, angle_degrees, factor);
    SurfacePtr result = create_transparent(size.x, size.y);
    if (result->w == 0 || result->h == 0 || image->w == 0 || image->h == 0) {
        return result;
    }
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(image, holder);
    const SurfaceLock lock_source(source);
    const SurfaceLock lock_result(result.get());
    // A whole image is sampled one pixel at a time (see sample_row()).
    const RotozoomMapping mapping(source, angle_degrees, factor, size, false);
    for (int y = 0; y < result->h; ++y) {
        // The image starts transparent, so only the part that holds the sprite is written.
        mapping.sample_row(y, 0, result->w, argb_row(result.get(), y));
    }
    return result;
}

void rotozoom_blit(SDL_Surface* image, double angle_degrees, double factor, Canvas& canvas,
                   int box_x, int box_y, const SpriteShape* shape) {
    SDL_Surface* target = canvas.surface();
    const VisibleColumns* visible_columns = canvas.overlay_columns();
    const SDL_Point size = rotozoom_size(image->w, image->h, angle_degrees, factor);
    const SDL_Rect clip = canvas.clip();
    const SDL_Rect box{box_x, box_y, size.x, size.y};
    SDL_Rect visible{};
    if (image->w == 0 || image->h == 0 || SDL_IntersectRect(&box, &clip, &visible) == SDL_FALSE) {
        return;
    }
    SurfacePtr holder;
    SDL_Surface* source = as_argb8888(image, holder);
    const SurfaceLock lock_source(source);
    const RotozoomMapping mapping(source, angle_degrees, factor, size,
                                  canvas.pixel_paths().wide_sampling);
    BandCopier copier(canvas, visible.w, visible.x);
    BandCopier::DirectSink direct{copier};
    BandCopier::BandSink band{copier};
    // Samples farther from the centre than the outer radius plus 1.5 source pixels (a sample
    // reads pixels less than that from its position, which is rounded to 1/256 pixel) read only
    // transparent pixels: with a pixel more for rounding in the box, that is the sprite's disc.
    const std::optional<FrameDisc> sprite_disc =
        shape == nullptr ? std::nullopt
                         : std::optional{FrameDisc{box_x + size.x / 2.0, box_y + size.y / 2.0,
                                                   (shape->outer_radius + 1.5) * factor + 1.0}};
    // Box columns of the visible part of a frame row.
    const auto columns = [&](int frame_y) {
        int from = visible.x;
        int to = visible.x + visible.w;
        if (visible_columns != nullptr && frame_y < static_cast<int>(visible_columns->size())) {
            const auto [first, last] = (*visible_columns)[static_cast<std::size_t>(frame_y)];
            from = std::max(from, first);
            to = std::min(to, last);
        }
        if (sprite_disc) {
            const auto [first, last] = sprite_disc->row_span(frame_y);
            from = std::max(from, first);
            to = std::min(to, last);
        }
        return std::pair{from - box_x, std::max(from, to) - box_x};
    };
    const int origin = visible.x - box_x;
    for (int top = visible.y; top < visible.y + visible.h; top += BAND_ROWS) {
        copier.begin_band(top, std::min(BAND_ROWS, visible.y + visible.h - top));
        // The columns the band's rows may write, noted as changed.
        int band_from = std::numeric_limits<int>::max();
        int band_to = std::numeric_limits<int>::min();
        for (int row = 0; row < copier.rows(); ++row) {
            copier.begin_row(row);
            const int y = top + row - box_y;
            const auto [from, to] = columns(top + row);
            if (from < to) {
                band_from = std::min(band_from, from);
                band_to = std::max(band_to, to);
            }
            if (copier.direct()) {
                // The frame rows below are asked for while this one is sampled: a near rock
                // writes a long stretch of each row, and each row starts on a new page.
                const int ahead = top + row + 2;
                if (ahead < visible.y + visible.h && from < to) {
                    const Uint32* start = argb_row(target, ahead) + box_x + from;
                    for (int line = 0; line < std::min(to - from, 64); line += 16) {
                        prefetch_line(start + line);
                    }
                }
                mapping.sample_row_cached(y, from, to, origin, direct);
            } else {
                mapping.sample_row_cached(y, from, to, origin, band);
            }
            copier.end_row();
        }
        copier.finish_band();
        if (band_from < band_to) {
            mark_damage(canvas,
                        SDL_Rect{box_x + band_from, top, band_to - band_from, copier.rows()},
                        visible_columns);
        }
    }
}

}  // namespace quarlen
