/*
 * Turns the benchmark's command line into a BenchOptions value, then answers how long a scenario
 * runs and whether it runs at all. Parsing walks name and value pairs and hands list values to
 * small helpers that split and check them. An option that isn't given keeps its default, and a
 * repeated one takes its last value.
 */
#include "bench/BenchOptions.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace quarlen::bench {

namespace {

SDL_Point parse_size(const std::string& text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        throw std::invalid_argument("size without 'x': " + text);
    }
    std::size_t used_w = 0;
    std::size_t used_h = 0;
    const int w = std::stoi(text.substr(0, cross), &used_w);
    const int h = std::stoi(text.substr(cross + 1), &used_h);
    // The used counts reject trailing text: in "1280x720" they are 4 and 3, matching the lengths
    // on both sides of the 'x', while "1280x720p" leaves one character unread.
    if (used_w != cross || used_h != text.size() - cross - 1 || w < 16 || h < 16) {
        throw std::invalid_argument("bad size: " + text);
    }
    return SDL_Point{w, h};
}

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream stream(list);
    std::string item;
    // A trailing comma adds no item, but "a,,b" gives an empty middle one; only an empty string
    // leaves the list empty.
    while (std::getline(stream, item, ',')) {
        items.push_back(item);
    }
    if (items.empty()) {
        throw std::invalid_argument("empty list");
    }
    return items;
}

std::vector<SDL_Point> parse_sizes(const std::string& list) {
    std::vector<SDL_Point> sizes;
    for (const std::string& item : split(list)) {
        sizes.push_back(parse_size(item));
    }
    return sizes;
}

PixelPaths parse_pixel_paths(const std::string& name) {
    PixelPaths paths;
    if (name == "baseline") {
        paths = PixelPaths::baseline();
    } else if (name == "no-wide-sampling") {
        paths.wide_sampling = false;
    } else if (name == "no-dot-layer") {
        paths.dot_layer = false;
    } else if (name != "all") {
        throw std::invalid_argument("bad --pixel-paths: " + name);
    }
    return paths;
}

}  // namespace

BenchOptions BenchOptions::parse(const std::vector<std::string>& arguments) {
    BenchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Every option takes a value, so this check also keeps the increment below inside the
        // list.
        if (i + 1 >= arguments.size()) {
            throw std::invalid_argument("missing value after " + name);
        }
        const std::string& value = arguments[++i];
        if (name == "--frames-scale") {
            options.frames_scale = std::stod(value);
            // Written as a negated comparison so that NaN fails too.
            if (!(options.frames_scale > 0.0) || !std::isfinite(options.frames_scale)) {
                throw std::invalid_argument("bad --frames-scale: " + value);
            }
        } else if (name == "--sizes") {
            options.sizes = parse_sizes(value);
        } else if (name == "--scenarios") {
            options.scenarios = split(value);
        } else if (name == "--pixel-paths") {
            options.pixel_paths = parse_pixel_paths(value);
        } else {
            throw std::invalid_argument("unknown option: " + name);
        }
    }
    return options;
}

int BenchOptions::scaled_frames(int frames) const {
    // With a scale of 0.001, 120 frames round to 0 and are raised to 1, so a series is never
    // empty.
    return std::max(1, static_cast<int>(std::lround(frames * frames_scale)));
}

bool BenchOptions::wants(const std::string& scenario) const {
    return scenarios.empty() ||
           std::find(scenarios.begin(), scenarios.end(), scenario) != scenarios.end();
}

}  // namespace quarlen::bench
