#pragma once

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

    // Reads --frames-scale <f> and --sizes <WxH,WxH,...> and --scenarios <name,name,...>. Throws
    // std::invalid_argument naming the offending argument.
    static BenchOptions parse(const std::vector<std::string>& arguments);
    // Frames of a scenario of `frames` frames at full length, scaled, at least 1.
    int scaled_frames(int frames) const;
    // Whether the named scenario is to run.
    bool wants(const std::string& scenario) const;
};

}  // namespace quarlen::bench
