#pragma once

#include "platform/Canvas.h"
#include "platform/CircleRows.h"
#include "platform/PixelBox.h"
#include "platform/Sdl.h"

#include <array>
#include <cstddef>
#include <vector>

namespace quarlen {

// Small dots on their way to a 32-bit frame, kept as one byte a pixel: an index into the few
// colours painted since the frame last took them. Each row of a dot is then a single masked
// store into a quarter of the memory, and the frame takes every dot in one sweep. For the
// debris of an explosion, tens of thousands of dots, that is about a quarter faster than writing
// the frame dot by dot. The masked stores need AVX-512; elsewhere callers paint the frame
// directly. Made once and kept: between passes every byte is zero.
class DotLayer {
  public:
    // Largest radius painted here.
    static constexpr int LARGEST_RADIUS = TABLED_CIRCLE_RADIUS;

    // Whether painting through the layer pays: the paths allow the layer, and this build and
    // processor have AVX-512. The layer paints the same pixels everywhere, only slower without it.
    static bool available(const PixelPaths& paths);

    // Starts a pass over target, 32 bits a pixel and needing no lock; dots are kept to its clip
    // rectangle as it is now. The layer stores with AVX-512 where available(target's paths) says
    // so, plainly elsewhere. The canvas must outlive the pass.
    void begin(Canvas& target);
    // As fill_circle(target, color, cx, cy, radius) for a radius from 0 to LARGEST_RADIUS, once
    // the frame takes the dots.
    void paint(SDL_Color color, int cx, int cy, int radius) {
        const Uint8 index = index_of(key_of(color));
        painted_.take_in(cx, cy, radius);
        if (clip_.holds(cx, cy, radius)) {
            fillers_[radius](indexes_.data() + static_cast<std::ptrdiff_t>(cy) * width_ + cx,
                             width_, index);
        } else {
            paint_clipped(index, cx, cy, radius);
        }
    }
    // Writes the dots painted so far into the frame, in the order they were painted, marks the
    // box they went to as changed, and clears the layer. The pass may go on.
    void flush();

    // Fills the rows of a dot wholly inside the clip rectangle, around its centre's byte.
    using Filler = void (*)(Uint8* centre, int width, Uint8 index);

  private:
    // Index 0 marks a pixel without a dot, so a pass holds up to 15 colours at once.
    static constexpr int COLOURS = 16;
    static constexpr int SLOTS = 64;

    // A colour as one number, its four bytes, to look up without mapping it first.
    static Uint32 key_of(SDL_Color color) {
        return static_cast<Uint32>(color.r) | static_cast<Uint32>(color.g) << 8U |
               static_cast<Uint32>(color.b) << 16U | static_cast<Uint32>(color.a) << 24U;
    }
    // Each key has two slots it may sit in, so that a few colours rarely push each other out.
    // Both are read without a branch: a slot holding another key or none gives index 0.
    static std::size_t first_slot(Uint32 key) { return (key * 0x9E3779B1U) >> 26U; }
    static std::size_t second_slot(Uint32 key) { return (key * 0x85EBCA77U) >> 26U; }
    Uint8 index_of(Uint32 key) {
        const std::size_t first = first_slot(key);
        const std::size_t second = second_slot(key);
        const Uint8 index = (slot_keys_[first] == key ? slot_indexes_[first] : Uint8{0}) |
                            (slot_keys_[second] == key ? slot_indexes_[second] : Uint8{0});
        return index != 0 ? index : add_colour(key);
    }
    Uint8 add_colour(Uint32 key);
    void paint_clipped(Uint8 index, int cx, int cy, int radius);
    void start_afresh();

    std::vector<Uint8> indexes_;
    Canvas* target_ = nullptr;
    // Masked stores where the processor has them, plain ones elsewhere: the same bytes.
    bool wide_ = false;
    const Filler* fillers_ = nullptr;
    int width_ = 0;
    // The clip rectangle.
    PixelBox clip_;
    // The box around the dots painted since the last flush.
    PixelBox painted_;
    // The colour key and pixel value of each index in use, from 1.
    std::array<Uint32, COLOURS> keys_{};
    std::array<Uint32, COLOURS> colours_{};
    int colour_count_ = 0;
    // Hashed slots from a key to its index, so that dots find theirs without a search; index 0
    // while a slot is empty.
    std::array<Uint32, SLOTS> slot_keys_{};
    std::array<Uint8, SLOTS> slot_indexes_{};
};

}  // namespace quarlen
