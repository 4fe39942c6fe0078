#include "platform/Canvas.h"

#include "platform/DotLayer.h"
#include "platform/DotPainter.h"
#include "platform/Draw.h"
#include "platform/OverlayImage.h"
#include "platform/PixelRows.h"
#include "platform/Rotozoom.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quarlen {
namespace {

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensure_sdl(); }
};

// Thousands of small changes come back as a grid of tiles that holds every changed pixel, and no
// tile that nothing touched.
TEST_F(CanvasTest, MarksComeBackAsTilesHoldingEveryMarkedPixel) {
    constexpr int W = 150;
    constexpr int H = 70;
    const SurfacePtr frame = test::make_frame(W, H);
    Canvas canvas(frame.get());
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(-20, W + 10);
    std::uniform_int_distribution<int> y(-20, H + 10);
    std::uniform_int_distribution<int> side(1, 6);
    std::vector<SDL_Rect> marked;
    canvas.start_record();
    for (int i = 0; i < 3000; ++i) {
        // Most changes fall in the left half; the right half gets a single one.
        const SDL_Rect area{x(rng) / 2 - 10, y(rng), side(rng), side(rng)};
        canvas.mark(area);
        marked.push_back(area);
    }
    canvas.mark(SDL_Rect{120, 40, 3, 2});
    marked.push_back(SDL_Rect{120, 40, 3, 2});
    canvas.mark_in_visible_columns(SDL_Rect{100, -5, 30, 20});
    const DamageRecord record = canvas.take_record();
    canvas.mark(SDL_Rect{140, 60, 5, 5});

    const SDL_Rect whole{0, 0, W, H};
    for (const SDL_Rect& area : marked) {
        SDL_Rect inside{};
        if (SDL_IntersectRect(&area, &whole, &inside) == SDL_FALSE) {
            continue;
        }
        for (int row = inside.y; row < inside.y + inside.h; ++row) {
            for (int column = inside.x; column < inside.x + inside.w; ++column) {
                ASSERT_TRUE(record.changed_at(column, row)) << column << "," << row;
            }
        }
    }
    // Untouched tiles, and marks after the record ended, are not in.
    EXPECT_FALSE(record.changed_at(135, 10));
    EXPECT_FALSE(record.changed_at(142, 62));
    EXPECT_TRUE(record.changed_at(121, 41));
    EXPECT_FALSE(record.changed_at(-1, 41));
    EXPECT_FALSE(record.changed_at(121, H + DamageRecord::TILE));
    // Marks kept to the visible columns stay as marked, cut to the frame.
    ASSERT_EQ(record.in_visible_columns.size(), 1u);
    const SDL_Rect kept{100, 0, 30, 15};
    EXPECT_TRUE(SDL_RectEquals(&record.in_visible_columns[0], &kept));
}

// A mark is cut to the clip rectangle of its moment; a canvas records only between start and
// take, and a new start drops what the last record held.
TEST_F(CanvasTest, RecordsOnlyWhileAskedAndWithinTheClip) {
    const SurfacePtr frame = test::make_frame(100, 60);
    Canvas canvas(frame.get());
    canvas.mark(SDL_Rect{0, 0, 100, 60});
    EXPECT_FALSE(canvas.recording());
    EXPECT_FALSE(canvas.take_record().changed_at(5, 5));

    canvas.start_record();
    canvas.mark(SDL_Rect{0, 0, 10, 10});
    canvas.start_record();
    canvas.set_clip(SDL_Rect{40, 20, 20, 20});
    canvas.mark(SDL_Rect{0, 0, 100, 60});
    canvas.mark_in_visible_columns(SDL_Rect{0, 0, 45, 25});
    canvas.set_clip(SDL_Rect{0, 0, 100, 60});
    const DamageRecord record = canvas.take_record();
    EXPECT_FALSE(canvas.recording());
    EXPECT_FALSE(record.changed_at(5, 5));
    EXPECT_TRUE(record.changed_at(50, 30));
    EXPECT_FALSE(record.changed_at(20, 30));
    EXPECT_FALSE(record.changed_at(80, 30));
    ASSERT_EQ(record.in_visible_columns.size(), 1u);
    const SDL_Rect cut{40, 20, 5, 5};
    EXPECT_TRUE(SDL_RectEquals(&record.in_visible_columns[0], &cut));
}

// Two records of one frame merge into one that holds the changes of both.
TEST_F(CanvasTest, MergedRecordsHoldTheChangesOfBoth) {
    const SurfacePtr frame = test::make_frame(100, 50);
    Canvas canvas(frame.get());
    canvas.start_record();
    canvas.mark(SDL_Rect{3, 3, 2, 2});
    DamageRecord first = canvas.take_record();
    canvas.start_record();
    canvas.mark(SDL_Rect{90, 40, 2, 2});
    canvas.mark_in_visible_columns(SDL_Rect{50, 10, 5, 5});
    const DamageRecord second = canvas.take_record();
    first.merge(second);
    EXPECT_TRUE(first.changed_at(4, 4));
    EXPECT_TRUE(first.changed_at(91, 41));
    EXPECT_FALSE(first.changed_at(50, 25));
    EXPECT_EQ(first.in_visible_columns.size(), 1u);
}

constexpr int W = 160;
constexpr int H = 120;

// An overlay of the frame's size: opaque all round a transparent window, with a band of partly
// transparent pixels along the window's left edge.
SurfacePtr overlay_image() {
    SurfacePtr image = create_transparent(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool window = x >= 30 && x < 130 && y >= 20 && y < 90;
            const Uint32 alpha = !window ? 255 : x < 34 ? 40 + static_cast<Uint32>(y) : 0;
            argb_row(image.get(), y)[x] = (alpha << 24) | (0x305070u + static_cast<Uint32>(x));
        }
    }
    return image;
}

// A sprite with soft edges, for the copies and the rotozoom.
SurfacePtr sprite(int w, int h) {
    SurfacePtr image = create_transparent(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = x > 2 && y > 2 && x < w - 3 && y < h - 3;
            const Uint32 alpha = inside ? 255 : static_cast<Uint32>(x * 9 % 256);
            argb_row(image.get(), y)[x] = (alpha << 24) | 0xC08040u;
        }
    }
    return image;
}

// Drawing used by the overlay's redraw and fill: a patch of the window and one of the frame.
DamageRecord patches_record(SDL_Surface* frame) {
    Canvas canvas(frame);
    canvas.start_record();
    canvas.mark(SDL_Rect{60, 40, 20, 20});
    canvas.mark(SDL_Rect{5, 100, 30, 10});
    canvas.mark_in_visible_columns(SDL_Rect{100, 10, 40, 20});
    return canvas.take_record();
}

// Whether the record holds pixel (x, y): in a set tile, or in an area kept to visible columns.
bool marked(const DamageRecord& record, int x, int y) {
    if (record.changed_at(x, y)) {
        return true;
    }
    const SDL_Point point{x, y};
    for (const SDL_Rect& area : record.in_visible_columns) {
        if (SDL_PointInRect(&point, &area) == SDL_TRUE) {
            return true;
        }
    }
    return false;
}

struct Primitive {
    const char* name;
    std::function<void(Canvas&)> draw;
    // The paths of the canvas drawn on.
    PixelPaths paths = {};
};

// Every call of the platform layer that draws on a frame. A new one belongs here: the test below
// then shows whether it marks what it changes.
std::vector<Primitive> primitives(Uint32 frame_format) {
    const auto image = std::make_shared<SurfacePtr>(sprite(40, 30));
    const auto overlay = std::make_shared<OverlayImage>(overlay_image(), frame_format);
    const auto shape = std::make_shared<SpriteShape>(sprite_shape(image->get()));
    const auto layer = std::make_shared<DotLayer>();
    const auto dots = [](const DotPainter& painter) {
        for (int i = 0; i < 60; ++i) {
            const SDL_Color color{static_cast<Uint8>(i * 4), 200, static_cast<Uint8>(i * 7), 255};
            painter.paint(color, 20 + (i * 37) % 130, 10 + (i * 23) % 100, i % 5);
        }
        painter.paint(rgb(9, 9, 9), 80, 60, DotPainter::LARGEST_RADIUS + 6);
    };
    return {
        {"fill", [](Canvas& c) { fill(c, rgb(1, 2, 3)); }},
        {"fill_rect",
         [](Canvas& c) {
             fill_rect(c, {25, 15, 50, 40}, rgb(1, 2, 3));
         }},
        {"blit", [image](Canvas& c) { blit(image->get(), c, 20, 70); }},
        {"blit_part",
         [image](Canvas& c) {
             blit_part(image->get(), {10, 5, 20, 20}, c, 120, 80);
         }},
        {"blit_alpha", [image](Canvas& c) { blit_alpha(image->get(), c, 100, 10, 130); }},
        {"darken", [](Canvas& c) { darken(c, 90); }},
        {"darken_around",
         [](Canvas& c) {
             darken_around(c, 90, {40, 30, 60, 40});
         }},
        {"draw_line thin", [](Canvas& c) { draw_line(c, rgb(250, 0, 0), 10, 5, 150, 110, 1); }},
        {"draw_line wide", [](Canvas& c) { draw_line(c, rgb(250, 0, 0), 140, 8, 20, 100, 6); }},
        {"draw_line point", [](Canvas& c) { draw_line(c, rgb(250, 0, 0), 35, 25, 35, 25, 5); }},
        {"fill_circle small", [](Canvas& c) { fill_circle(c, rgb(0, 250, 0), 31, 21, 3); }},
        {"fill_circle large", [](Canvas& c) { fill_circle(c, rgb(0, 250, 0), 70, 50, 33); }},
        {"fill_ellipse",
         [](Canvas& c) {
             fill_ellipse(c, rgb(0, 0, 250), {20, 60, 90, 45});
         }},
        {"rounded_rect filled",
         [](Canvas& c) {
             rounded_rect(c, rgb(9, 99, 9), {15, 10, 70, 50}, 12);
         }},
        {"rounded_rect outline",
         [](Canvas& c) {
             rounded_rect(c, rgb(9, 99, 9), {50, 30, 100, 80}, 12, 3);
         }},
        {"rotozoom_blit",
         [image, shape](Canvas& c) { rotozoom_blit(image->get(), 33, 2.5, c, 10, 0, &*shape); }},
        {"rotozoom_blit under an overlay",
         [image, overlay](Canvas& c) {
             c.set_overlay_columns(overlay->visible_columns(c));
             rotozoom_blit(image->get(), 120, 3.0, c, 20, 5);
             c.set_overlay_columns(nullptr);
         }},
        {"DotPainter", [dots](Canvas& c) { dots(DotPainter(c)); }},
        {"DotPainter through a layer", [dots, layer](Canvas& c) { dots(DotPainter(c, &*layer)); }},
        {"DotPainter through a layer of plain stores",
         [dots, layer](Canvas& c) { dots(DotPainter(c, &*layer)); }, PixelPaths::baseline()},
        {"DotLayer",
         [layer](Canvas& c) {
             layer->begin(c);
             for (int i = 0; i < 40; ++i) {
                 const SDL_Color color{static_cast<Uint8>(i * 6), 10, 10, 255};
                 layer->paint(color, 15 + i * 3, 12 + (i * 29) % 95, i % 4);
             }
             layer->flush();
         }},
        {"OverlayImage draw", [overlay](Canvas& c) { overlay->draw(c); }},
        {"OverlayImage redraw",
         [overlay](Canvas& c) { overlay->redraw(c, patches_record(c.surface())); }},
        {"OverlayImage fill_uncovered",
         [overlay](Canvas& c) { overlay->fill_uncovered(c, rgb(1, 2, 3)); }},
        {"OverlayImage fill_uncovered of what changed",
         [overlay](Canvas& c) {
             const FrameDisc kept{60, 50, 15};
             const DamageRecord changed = patches_record(c.surface());
             overlay->fill_uncovered(c, rgb(1, 2, 3), &kept, &changed);
         }},
    };
}

// Each drawing call, on a frame of noise, changes no pixel outside what it marks on a canvas that
// records: whole frames and clipped ones, in the window's format and in another.
TEST_F(CanvasTest, EveryDrawingCallMarksEveryPixelItChanges) {
    const SDL_Rect clips[] = {{0, 0, W, H}, {33, 21, 90, 64}};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const Primitive& primitive : primitives(format)) {
            for (const SDL_Rect& clip : clips) {
                SCOPED_TRACE(testing::Message()
                             << primitive.name << ", " << SDL_GetPixelFormatName(format)
                             << ", clip " << clip.w << "x" << clip.h);
                std::mt19937 rng(21);
                const SurfacePtr noise = test::noise_frame(W, H, rng);
                const SurfacePtr before = convert(noise.get(), format);
                const SurfacePtr frame = convert(noise.get(), format);
                Canvas canvas(frame.get(), primitive.paths);
                canvas.set_clip(clip);
                canvas.start_record();
                primitive.draw(canvas);
                const DamageRecord record = canvas.take_record();
                int changed = 0;
                int unmarked = 0;
                std::string first;
                for (int y = 0; y < H; ++y) {
                    for (int x = 0; x < W; ++x) {
                        const SDL_Color a = read_pixel(before.get(), x, y);
                        const SDL_Color b = read_pixel(frame.get(), x, y);
                        if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) {
                            continue;
                        }
                        ++changed;
                        if (!marked(record, x, y)) {
                            ++unmarked;
                            if (first.empty()) {
                                first = std::to_string(x) + "," + std::to_string(y);
                            }
                        }
                    }
                }
                EXPECT_GT(changed, 0) << "the call drew nothing to check";
                EXPECT_EQ(unmarked, 0) << "first unmarked change at " << first;
            }
        }
    }
}

}  // namespace
}  // namespace quarlen
