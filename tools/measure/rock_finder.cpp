// Finds the largest asteroid in a screenshot of the flight, for tools/measure-mix.sh: prints the
// centre of the densest patch of rock-coloured pixels (dusty browns and greys, neither the white
// stars nor the yellow labels) inside the cockpit window, as "x y", or nothing when none shows.
// Given a second, later screenshot, it prints where that rock will be as far ahead again as
// AHEAD times the time between the two, so a shot can lead a moving rock.
//
//   rock_finder SCREENSHOT.png [LATER.png AHEAD]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int CELL = 16;        // pixels per side of the grid the rock pixels are counted in
constexpr int MIN_PIXELS = 60;  // fewer rock pixels than this around the best cell: no rock

bool rock_coloured(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const bool label = r > 180 && g > 160 && b < 110;
    const bool warm_grey = r >= 50 && r <= 230 && r >= b + 8 && r - b <= 90 && g >= b;
    return warm_grey && !label;
}

struct Spot {
    double x;
    double y;
};

// The centre of the densest patch of rock pixels: the centroid of the rock pixels in the 3 × 3
// cells around the cell with the most of them nearby.
std::optional<Spot> largest_rock(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        std::fprintf(stderr, "rock_finder: %s\n", IMG_GetError());
        std::exit(1);
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    const int columns = image->w / CELL, rows = image->h / CELL;
    std::vector<int> counts(static_cast<std::size_t>(columns * rows), 0);
    const auto rock_at = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
        const std::uint32_t p = row[x];
        return rock_coloured(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                             static_cast<std::uint8_t>(p));
    };
    // The cockpit frame and instruments are the lowest quarter and the outer tenth: not space.
    const int top = image->h / 20, bottom = image->h * 3 / 4;
    const int left = image->w / 10, right = image->w * 9 / 10;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (rock_at(x, y)) {
                ++counts[static_cast<std::size_t>((y / CELL) * columns + x / CELL)];
            }
        }
    }
    int best = -1, best_count = 0;
    for (int cy = 1; cy + 1 < rows; ++cy) {
        for (int cx = 1; cx + 1 < columns; ++cx) {
            int around = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    around += counts[static_cast<std::size_t>((cy + dy) * columns + cx + dx)];
                }
            }
            if (around > best_count) {
                best_count = around;
                best = cy * columns + cx;
            }
        }
    }
    std::optional<Spot> spot;
    if (best >= 0 && best_count >= MIN_PIXELS) {
        double sum_x = 0.0, sum_y = 0.0, count = 0.0;
        const int cx = best % columns, cy = best / columns;
        for (int y = std::max(top, (cy - 1) * CELL); y < std::min(bottom, (cy + 2) * CELL); ++y) {
            for (int x = std::max(left, (cx - 1) * CELL); x < std::min(right, (cx + 2) * CELL);
                 ++x) {
                if (rock_at(x, y)) {
                    sum_x += x;
                    sum_y += y;
                    count += 1.0;
                }
            }
        }
        spot = Spot{sum_x / count, sum_y / count};
    }
    SDL_FreeSurface(image);
    return spot;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: rock_finder SCREENSHOT.png [LATER.png AHEAD]\n");
        return 2;
    }
    const std::optional<Spot> first = largest_rock(argv[1]);
    if (!first) {
        return 0;
    }
    Spot aim = *first;
    if (argc == 4) {
        // The same rock a moment later: lead the shot by `AHEAD` times the motion between the two.
        const std::optional<Spot> later = largest_rock(argv[2]);
        if (!later) {
            return 0;
        }
        const double ahead = std::atof(argv[3]);
        const double dx = later->x - first->x, dy = later->y - first->y;
        aim = dx * dx + dy * dy < 80.0 * 80.0 ? Spot{later->x + ahead * dx, later->y + ahead * dy}
                                              : *later;
    }
    std::printf("%d %d\n", static_cast<int>(aim.x), static_cast<int>(aim.y));
    return 0;
}
