// Loaded into the real game with LD_PRELOAD by tools/measure-binary.sh: notes the time of every
// present of the window surface and how many pixels it showed, one line each, in the file named by
// QUARLEN_PRESENT_LOG. The game itself is unchanged; the probe only watches it from outside.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

FILE* log_file() {
    static FILE* const file = [] {
        const char* path = std::getenv("QUARLEN_PRESENT_LOG");
        return path != nullptr ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

// Wall-clock nanoseconds, so that the script can set them against the moment it started the game.
long long now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void note_present(long long pixels) {
    FILE* file = log_file();
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%lld %lld\n", now_ns(), pixels);
    std::fflush(file);
}

long long window_pixels(SDL_Window* window) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return static_cast<long long>(width) * height;
}

template <typename Function>
Function real_function(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Present = int (*)(SDL_Window*);
    static const Present real = real_function<Present>("SDL_UpdateWindowSurface");
    const int result = real(window);
    note_present(window_pixels(window));
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Present = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const Present real = real_function<Present>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    long long pixels = 0;
    for (int i = 0; i < count; ++i) {
        pixels += static_cast<long long>(rects[i].w) * rects[i].h;
    }
    note_present(pixels);
    return result;
}
