#include "platform/DotLayer.h"
#include "platform/DotPainter.h"
#include "platform/Draw.h"

#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quarlen {
namespace {

struct Dot {
    SDL_Color color;
    int cx;
    int cy;
    int radius;
};

// Dots all over a W x H frame and past its edges, piled on each other, in `colours` colours; a
// few are larger than the layer paints, or have no radius at all.
std::vector<Dot> scattered_dots(std::mt19937& rng, int w, int h, int colours, int count) {
    std::uniform_int_distribution<int> x(-8, w + 8);
    std::uniform_int_distribution<int> y(-8, h + 8);
    std::uniform_int_distribution<int> radius(0, DotLayer::LARGEST_RADIUS);
    std::uniform_int_distribution<int> colour(0, colours - 1);
    std::uniform_int_distribution<int> odd(0, 99);
    std::vector<Dot> dots;
    for (int i = 0; i < count; ++i) {
        const int c = colour(rng);
        const SDL_Color color{static_cast<Uint8>(40 + c * 5), static_cast<Uint8>(250 - c * 3),
                              static_cast<Uint8>(c * 7), static_cast<Uint8>(c % 2 ? 255 : 128)};
        const int roll = odd(rng);
        const int r = roll == 0 ? 7 : roll == 1 ? -1 : radius(rng);
        dots.push_back(Dot{color, x(rng), y(rng), r});
    }
    return dots;
}

class DotLayerTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }

    static SurfacePtr noise_in(Uint32 format, int w, int h, std::mt19937& rng) {
        const SurfacePtr noise = test::noise_frame(w, h, rng);
        SurfacePtr image(SDL_ConvertSurfaceFormat(noise.get(), format, 0));
        EXPECT_TRUE(image);
        return image;
    }

    // The dots drawn one by one with fill_circle(), as the frame must end up.
    static void draw_one_by_one(SDL_Surface* frame, const std::vector<Dot>& dots) {
        for (const Dot& dot : dots) {
            fill_circle(test::canvas(frame), dot.color, dot.cx, dot.cy, dot.radius);
        }
    }
};

// Through the layer, with its masked stores or plain ones, dots of up to 15 colours, and of more
// (the frame takes the dots each time the colours run out), come out as fill_circle() draws them
// one after another: the later dot on top, nothing outside the clip rectangle. Two passes in a
// row through one layer show that a pass leaves nothing behind for the next.
TEST_F(DotLayerTest, DotsComeOutAsCirclesDrawnOneByOne) {
    constexpr int W = 97;
    constexpr int H = 61;
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_ABGR8888};
    const SDL_Rect clips[] = {{0, 0, W, H}, {9, 5, 60, 41}, {30, 20, 0, 0}};
    std::mt19937 rng(11);
    for (const bool masked : {true, false}) {
        PixelPaths paths;
        paths.dot_layer = masked;
        DotLayer layer;
        for (const Uint32 format : formats) {
            for (const SDL_Rect& clip : clips) {
                for (const int colours : {3, 15, 40}) {
                    SCOPED_TRACE(testing::Message()
                                 << (masked ? "masked " : "plain ")
                                 << SDL_GetPixelFormatName(format) << " clip " << clip.w << "x"
                                 << clip.h << ", " << colours << " colours");
                    const SurfacePtr frame = noise_in(format, W, H, rng);
                    const SurfacePtr expected(SDL_DuplicateSurface(frame.get()));
                    ASSERT_TRUE(expected);
                    SDL_SetClipRect(frame.get(), &clip);
                    SDL_SetClipRect(expected.get(), &clip);
                    Canvas canvas(frame.get(), paths);
                    for (int pass = 0; pass < 2; ++pass) {
                        const std::vector<Dot> dots = scattered_dots(rng, W, H, colours, 600);
                        layer.begin(canvas);
                        for (const Dot& dot : dots) {
                            if (dot.radius >= 0 && dot.radius <= DotLayer::LARGEST_RADIUS) {
                                layer.paint(dot.color, dot.cx, dot.cy, dot.radius);
                            } else {
                                layer.flush();
                                fill_circle(canvas, dot.color, dot.cx, dot.cy, dot.radius);
                            }
                        }
                        layer.flush();
                        draw_one_by_one(expected.get(), dots);
                        ASSERT_EQ(test::first_colour_difference(frame.get(), expected.get()), "")
                            << "pass " << pass;
                    }
                }
            }
        }
    }
}

// A painter given a layer paints as fill_circle() does, larger circles among the dots included,
// and marks as changed every pixel a dot went to.
TEST_F(DotLayerTest, PainterThroughTheLayerPaintsAndNotesWhatItChanged) {
    constexpr int W = 200;
    constexpr int H = 120;
    std::mt19937 rng(3);
    DotLayer layer;
    for (const int colours : {11, 40}) {
        SCOPED_TRACE(testing::Message() << colours << " colours");
        const SurfacePtr frame = noise_in(SDL_PIXELFORMAT_RGB888, W, H, rng);
        const SurfacePtr expected(SDL_DuplicateSurface(frame.get()));
        ASSERT_TRUE(expected);
        const SDL_Rect clip{20, 10, 150, 90};
        SDL_SetClipRect(frame.get(), &clip);
        SDL_SetClipRect(expected.get(), &clip);
        const std::vector<Dot> dots = scattered_dots(rng, W, H, colours, 3000);
        Canvas canvas(frame.get());
        canvas.start_record();
        {
            const DotPainter painter(canvas, &layer);
            for (const Dot& dot : dots) {
                painter.paint(dot.color, dot.cx, dot.cy, dot.radius);
            }
        }
        const DamageRecord damage = canvas.take_record();
        draw_one_by_one(expected.get(), dots);
        ASSERT_EQ(test::first_colour_difference(frame.get(), expected.get()), "");
        // Where the dots went: white on black, drawn one by one.
        const SurfacePtr reached = test::make_frame(W, H);
        fill(test::canvas(reached.get()), SDL_Color{0, 0, 0, 255});
        SDL_SetClipRect(reached.get(), &clip);
        for (const Dot& dot : dots) {
            fill_circle(test::canvas(reached.get()), SDL_Color{255, 255, 255, 255}, dot.cx, dot.cy,
                        dot.radius);
        }
        int unmarked = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                unmarked += read_pixel(reached.get(), x, y).r == 255 && !damage.changed_at(x, y);
            }
        }
        EXPECT_EQ(unmarked, 0);
    }
}

}  // namespace
}  // namespace quarlen
