#include "platform/BlendModel.h"

#include "platform/Draw.h"
#include "platform/GameError.h"
#include "platform/PixelRows.h"

#include <cstring>

namespace quarlen {

namespace {

// Byte by byte, so the compiler can run it many bytes at a time; where the loader can pick a
// build for the running processor, wider vectors are used when present.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void darken_each_byte(Uint8* bytes, std::size_t count, int alpha) {
    const auto a = static_cast<unsigned>(alpha);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned d = bytes[i];
        bytes[i] = static_cast<Uint8>(d - ((a * d + 255U) >> 8));
    }
}

void copy_through_sdl(SDL_Surface* source, SDL_Surface* target) {
    if (SDL_BlitSurface(source, nullptr, target, nullptr) < 0) {
        throw sdl_failure("cannot copy image", "");
    }
}

// A steady run of pseudo-random numbers, so that a probe is the same on every run.
class ProbeNumbers {
  public:
    Uint32 next() {
        state_ = state_ * 1664525U + 1013904223U;
        return state_;
    }

  private:
    Uint32 state_ = 0x9E3779B9U;
};

// ---- copies by per-pixel alpha --------------------------------------------------------------

// Columns of the per-pixel probe: every alpha in each block of ALPHAS columns, moved along by a
// column from block to block so that opaque pixels meet every alignment, each pixel in a colour
// of its own.
constexpr int ALPHAS = 256;
constexpr int BLOCKS = 4;
// Rows with every value of the frame's bytes, then rows of runs: a blitter may treat a stretch of
// opaque or of transparent pixels apart from single ones.
constexpr int VALUE_ROWS = 256;
constexpr int RUN_ROWS = 16;

// Fills one row of runs: each run opaque, transparent or translucent, 1 to 16 pixels long.
void fill_run_row(Uint32* source, Uint32* under, int width, ProbeNumbers& numbers) {
    int x = 0;
    while (x < width) {
        const Uint32 kind = numbers.next() >> 30;
        const int length = std::min(width - x, 1 + static_cast<int>(numbers.next() >> 28));
        for (int end = x + length; x < end; ++x) {
            const Uint32 colour = numbers.next() & 0xFFFFFF;
            const Uint32 translucent = (1 + (numbers.next() >> 8) % 254) << 24;
            source[x] = kind == 0 ? 0xFF000000 | colour : kind == 1 ? 0 : translucent | colour;
            under[x] = numbers.next();
        }
    }
}

// Copies the probe by per-pixel alpha onto a frame of the format; sets copies_opaque and blends.
void probe_per_pixel_copies(Uint32 frame_format, BlendModel::Agreement& agreement) {
    constexpr int WIDTH = BLOCKS * ALPHAS;
    constexpr int HEIGHT = VALUE_ROWS + RUN_ROWS;
    ProbeNumbers numbers;
    std::vector<Uint32> value_row(static_cast<std::size_t>(WIDTH));
    for (int x = 0; x < WIDTH; ++x) {
        const auto alpha = static_cast<Uint32>((x % ALPHAS + x / ALPHAS) % ALPHAS);
        value_row[static_cast<std::size_t>(x)] = alpha << 24 | (numbers.next() >> 8);
    }
    const SurfacePtr source = create_transparent(WIDTH, HEIGHT);
    const SurfacePtr frame = create_opaque(WIDTH, HEIGHT, frame_format);
    std::vector<Uint32> under(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        Uint32* from = argb_row(source.get(), y);
        Uint32* below = under.data() + static_cast<std::ptrdiff_t>(y) * WIDTH;
        if (y < VALUE_ROWS) {
            std::copy(value_row.begin(), value_row.end(), from);
            std::fill_n(below, WIDTH, static_cast<Uint32>(y) * 0x01010101U);
        } else {
            fill_run_row(from, below, WIDTH, numbers);
        }
        std::memcpy(argb_row(frame.get(), y), below, static_cast<std::size_t>(WIDTH) * 4);
    }
    copy_through_sdl(source.get(), frame.get());
    bool copies = true;
    bool blends = true;
    for (int y = 0; y < HEIGHT; ++y) {
        const Uint32* from = argb_row(source.get(), y);
        const Uint32* below = under.data() + static_cast<std::ptrdiff_t>(y) * WIDTH;
        const Uint32* blended = argb_row(frame.get(), y);
        for (int x = 0; x < WIDTH; ++x) {
            if (blended[x] != BlendModel::blend(from[x], below[x])) {
                blends = false;
                const Uint32 alpha = from[x] >> 24;
                copies = copies && alpha != 0 && alpha != 255;
            }
        }
    }
    agreement.copies_opaque = copies;
    agreement.blends = blends;
}

// ---- copies with an alpha of their own ------------------------------------------------------

// Whether copies of the probe with every copy alpha from 1 to 254 give the colour bytes of
// blend_with_copy_alpha(): every source alpha, in colours of their own, over frame bytes across
// the range.
bool probe_copy_alpha(Uint32 frame_format) {
    constexpr int WIDTH = ALPHAS;
    constexpr int HEIGHT = 8;
    ProbeNumbers numbers;
    const SurfacePtr source = create_transparent(WIDTH, HEIGHT);
    const SurfacePtr frame = create_opaque(WIDTH, HEIGHT, frame_format);
    std::vector<Uint32> under(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        Uint32* from = argb_row(source.get(), y);
        for (int x = 0; x < WIDTH; ++x) {
            from[x] = static_cast<Uint32>(x) << 24 | (numbers.next() >> 8);
            under[(static_cast<std::size_t>(y) * WIDTH) + static_cast<std::size_t>(x)] =
                numbers.next();
        }
    }
    for (Uint32 copy_alpha = 1; copy_alpha < 255; ++copy_alpha) {
        for (int y = 0; y < HEIGHT; ++y) {
            std::memcpy(argb_row(frame.get(), y),
                        under.data() + static_cast<std::ptrdiff_t>(y) * WIDTH,
                        static_cast<std::size_t>(WIDTH) * 4);
        }
        if (SDL_SetSurfaceAlphaMod(source.get(), static_cast<Uint8>(copy_alpha)) != 0) {
            throw sdl_failure("cannot set the alpha of an image", "");
        }
        copy_through_sdl(source.get(), frame.get());
        for (int y = 0; y < HEIGHT; ++y) {
            const Uint32* from = argb_row(source.get(), y);
            const Uint32* blended = argb_row(frame.get(), y);
            for (int x = 0; x < WIDTH; ++x) {
                const Uint32 expected = BlendModel::blend_with_copy_alpha(
                    from[x],
                    under[(static_cast<std::size_t>(y) * WIDTH) + static_cast<std::size_t>(x)],
                    copy_alpha);
                if ((blended[x] & 0xFFFFFF) != (expected & 0xFFFFFF)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Whether copies of opaque black with every alpha from 1 to 254 move the colour bytes as
// darken_bytes() does, over every value of every colour byte. (At 255 both give black.)
bool probe_darkening(Uint32 frame_format) {
    const SurfacePtr black = create_opaque(256, 1, frame_format);
    if (SDL_SetSurfaceBlendMode(black.get(), SDL_BLENDMODE_BLEND) != 0) {
        throw sdl_failure("cannot set the blend mode of an image", "");
    }
    const SurfacePtr frame = create_opaque(256, 1, frame_format);
    Uint32 ramp[256];
    for (Uint32 v = 0; v < 256; ++v) {
        ramp[v] = 0xFF000000 | v << 16 | (255 - v) << 8 | v;
    }
    for (int alpha = 1; alpha < 255; ++alpha) {
        std::memcpy(argb_row(frame.get(), 0), ramp, sizeof ramp);
        if (SDL_SetSurfaceAlphaMod(black.get(), static_cast<Uint8>(alpha)) != 0) {
            throw sdl_failure("cannot set the alpha of an image", "");
        }
        copy_through_sdl(black.get(), frame.get());
        Uint32 expected[256];
        std::memcpy(expected, ramp, sizeof ramp);
        BlendModel::darken_bytes(reinterpret_cast<Uint8*>(expected), sizeof expected, alpha);
        const Uint32* darkened = argb_row(frame.get(), 0);
        for (int v = 0; v < 256; ++v) {
            if ((darkened[v] & 0xFFFFFF) != (expected[v] & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

BlendModel::Agreement probe_sdl(Uint32 frame_format) {
    BlendModel::Agreement agreement;
    probe_per_pixel_copies(frame_format, agreement);
    // The colour-byte blends are only vouched for where the frame has no alpha of its own.
    if (SDL_ISPIXELFORMAT_ALPHA(frame_format) == SDL_FALSE) {
        agreement.blends_with_copy_alpha = probe_copy_alpha(frame_format);
        agreement.darkens = probe_darkening(frame_format);
    }
    return agreement;
}

}  // namespace

const BlendModel::Agreement& BlendModel::sdl_agreement(Uint32 frame_format) {
    if (frame_format == SDL_PIXELFORMAT_RGB888) {
        static const Agreement xrgb = probe_sdl(SDL_PIXELFORMAT_RGB888);
        return xrgb;
    }
    if (frame_format == SDL_PIXELFORMAT_ARGB8888) {
        static const Agreement argb = probe_sdl(SDL_PIXELFORMAT_ARGB8888);
        return argb;
    }
    static const Agreement none{};
    return none;
}

void BlendModel::darken_bytes(Uint8* bytes, std::size_t count, int alpha) {
    darken_each_byte(bytes, count, alpha);
}

}  // namespace quarlen
