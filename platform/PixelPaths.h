#pragma once

namespace quarlen {

// Which of the faster ways of computing pixels, where this build and the processor offer them,
// drawing may take. Every way gives the same pixels: by default drawing takes all that are
// offered, and tests take each set in turn.
struct PixelPaths {
    // Bilinear samples eight at a time with AVX2 (see WideSampler).
    bool wide_sampling = true;
    // Debris dots through a byte-a-pixel layer with AVX-512 stores (see DotLayer).
    bool dot_layer = true;

    // None of them: only what the build's compiler targets for every processor (SSE2 on x86-64,
    // or plain C++ in the portable build).
    static constexpr PixelPaths baseline() { return PixelPaths{false, false}; }
};

}  // namespace quarlen
