#pragma once

#include "platform/PixelPaths.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace quarlen::bench {

// What one run of the benchmark measures.
struct BenchOptions {
    // Multiplier of every frame count; a scenario keeps at least one frame (or one round).
    double frames_scale = 1.0;
    // Frame sizes, pixels (x = width, y = height).
    std::vector<SDL_Point> sizes{{1280, 720}, {1920, 1080}, {3840, 2160}};
    // Names of the scenarios to run; empty runs them all (and the memory line).
    std::vector<std::string> scenarios;
    // The SIMD paths the flights may draw with: all that the processor offers unless narrowed, to
    // measure what each one earns.
    PixelPaths pixel_paths;

    // Reads --frames-scale <f>, --sizes <WxH,WxH,...>, --scenarios <name,name,...> and
    // --pixel-paths <all|baseline|no-wide-sampling|no-dot-layer>. Throws
    // std::invalid_argument naming the offending argument.
    static BenchOptions parse(const std::vector<std::string>& arguments);
    // Frames of a scenario of `frames` frames at full length, scaled, at least 1.
    int scaled_frames(int frames) const;
    // Whether the named scenario is to run.
    bool wants(const std::string& scenario) const;
};

}  // namespace quarlen::bench
