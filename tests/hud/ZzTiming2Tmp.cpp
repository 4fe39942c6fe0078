/*
 * Times four surface operations at 1920x1080, among them a blend by per-pixel alpha against one by
 * a single alpha of 100, and prints the mean of each in milliseconds. It asserts nothing, so slow
 * results do not fail it.
 */
#include "tests/hud/HudTestSupport.h"
#include <chrono>
namespace quarlen::test {
TEST(ZzTiming2, Dim) {
    use_display(1920, 1080);
    SurfacePtr frame = filled_frame(1920, 1080, SDL_Color{200, 100, 50, 255});
    SurfacePtr argb = create_transparent(1920, 1080);
    fill(argb.get(), SDL_Color{0, 0, 0, 100});
    SurfacePtr opaque = create_opaque(1920, 1080, SDL_PIXELFORMAT_RGB888);
    // Runs f 30 times and divides the elapsed milliseconds by the same 30; the loop count and the
    // divisor have to change together.
    auto time = [&](auto f) { auto t0 = std::chrono::steady_clock::now(); for (int i = 0; i < 30; ++i) f(); return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 30; };
    double a = time([&] { blit(argb.get(), frame.get(), 0, 0); });
    double b = time([&] { blit_alpha(opaque.get(), frame.get(), 0, 0, 100); });
    double c = time([&] { fill(argb.get(), SDL_Color{0,0,0,0}); });
    double d = time([&] { blit(opaque.get(), frame.get(), 0, 0); });
    std::printf("argb %.2f  surface-alpha %.2f  clear-argb %.2f  copy %.2f\n", a, b, c, d);
    SurfacePtr f1 = filled_frame(4, 1, SDL_Color{200, 100, 50, 255});
    SurfacePtr f2 = filled_frame(4, 1, SDL_Color{200, 100, 50, 255});
    blit(argb.get(), f1.get(), 0, 0);
    blit_alpha(opaque.get(), f2.get(), 0, 0, 100);
    std::printf("%s vs %s\n", rgb_at(f1.get(), 0, 0).c_str(), rgb_at(f2.get(), 0, 0).c_str());
}
}
