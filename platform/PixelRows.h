#pragma once

#include <SDL.h>

#include <cstddef>

namespace quarlen {

// Row y of a 32-bit image as pixels: the pitch need not be width x 4, so rows are found by bytes.
inline const Uint32* argb_row(const SDL_Surface* image, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * image->pitch);
}

inline Uint32* argb_row(SDL_Surface* image, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * image->pitch);
}

// Asks for the cache line holding `address` ahead of its use; a hint, nothing more. As an
// instruction the compiler must keep: GCC counts the builtin free of effects, and drops calls to
// inline functions that do nothing else.
inline void prefetch_line(const void* address) {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

}  // namespace quarlen
