#pragma once

#include <SDL.h>

#include <cstddef>
#include <initializer_list>

namespace quarlen {

// SDL 2's blends of ARGB8888 pixels onto 32-bit frames whose channels sit in the same bytes
// (RGB888, ARGB8888), worked out by hand, so that what is blended here looks exactly like what
// SDL blends. Which blitter SDL picks, and so how it rounds, depends on its build and the
// processor: a caller blends by hand only where sdl_agreement() says SDL's own copies give this
// arithmetic, and copies through SDL elsewhere.
class BlendModel {
  public:
    // Which of the blends below SDL's own copies onto frames of one pixel format give, pixel for
    // pixel.
    struct Agreement {
        // A copy by per-pixel alpha writes opaque pixels unchanged and leaves the frame alone
        // under transparent ones.
        bool copies_opaque = false;
        // A copy by per-pixel alpha gives blend(), every byte, at every alpha.
        bool blends = false;
        // A copy with an alpha of its own gives the colour bytes of blend_with_copy_alpha().
        bool blends_with_copy_alpha = false;
        // A copy of opaque black with an alpha gives the colour bytes of darken_bytes().
        bool darkens = false;
    };

    // What SDL's copies onto frames of this format agree with: nothing for formats other than
    // RGB888 and ARGB8888 (the latter has no copy-alpha blend or darkening here). Found the first
    // time a format is asked by copying probes through SDL: every alpha over every value of every
    // byte. The answers are kept for the rest of the process in function-local statics: they are
    // worked out once and never change, as SDL's choice of blitter does not.
    static const Agreement& sdl_agreement(Uint32 frame_format);

    // A source pixel over `under` by its alpha a, as SDL 2's MMX blitter blends: alpha 0 leaves
    // `under`, alpha 255 gives the source, and otherwise every byte becomes
    // s a / 256 + d (255 - a) / 256, each part truncated, with 255 standing in for s in the alpha
    // byte.
    static Uint32 blend(Uint32 source, Uint32 under) {
        const Uint32 a = source >> 24;
        if (a == 0 || a == 255) {
            return a == 0 ? under : source;
        }
        return blend_translucent(source, under);
    }
    // As blend(), for a source alpha from 1 to 254.
    static Uint32 blend_translucent(Uint32 source, Uint32 under) {
        const Uint32 a = source >> 24;
        const Uint32 rest = 255 - a;
        Uint32 out = (((a * 255) >> 8) + (((under >> 24) * rest) >> 8)) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const Uint32 s = (source >> shift) & 0xFF;
            const Uint32 d = (under >> shift) & 0xFF;
            out |= (((s * a) >> 8) + ((d * rest) >> 8)) << shift;
        }
        return out;
    }

    // A source pixel over `under` with the copy's alpha (0 to 255) besides its own, as SDL 2's
    // generic blitter blends: a = source alpha x copy alpha / 255, and every colour byte becomes
    // s a / 255 + d (255 - a) / 255, each part truncated. The top byte of `under` stays.
    static Uint32 blend_with_copy_alpha(Uint32 source, Uint32 under, Uint32 copy_alpha) {
        const Uint32 a = (source >> 24) * copy_alpha / 255;
        if (a == 0) {
            return under;
        }
        const Uint32 keep = 255 - a;
        Uint32 out = under & 0xFF000000;
        for (const int shift : {16, 8, 0}) {
            const Uint32 s = (source >> shift) & 0xFF;
            const Uint32 d = (under >> shift) & 0xFF;
            out |= (s * a / 255 + d * keep / 255) << shift;
        }
        return out;
    }

    // A source pixel over `under` by its alpha as SDL 2's plain C blitter blends, the one it
    // picks where it has no MMX: every colour byte becomes d + (s - d) a / 256, floored. The top
    // byte of `under` stays. SDL's MMX blitter, which x86 processors get, rounds differently
    // (blend()), by one level at most: sdl_agreement() does not vouch for this one.
    static Uint32 blend_by_difference(Uint32 source, Uint32 under) {
        const int a = static_cast<int>(source >> 24);
        if (a == 0) {
            return under;
        }
        Uint32 out = under & 0xFF000000;
        for (const int shift : {16, 8, 0}) {
            const int s = static_cast<int>((source >> shift) & 0xFF);
            const int d = static_cast<int>((under >> shift) & 0xFF);
            out |= static_cast<Uint32>(d + (((s - d) * a) >> 8)) << shift;
        }
        return out;
    }

    // Moves `count` bytes toward black as SDL 2's blend of opaque black with a copy alpha
    // (0 to 255) moves each colour byte: d - ceil(alpha d / 256). Every byte is moved, so that
    // the work runs many bytes at a time.
    static void darken_bytes(Uint8* bytes, std::size_t count, int alpha);
};

}  // namespace quarlen
