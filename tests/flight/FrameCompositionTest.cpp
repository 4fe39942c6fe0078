#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "tests/flight/FlightFixture.h"

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace quarlen {
namespace {

using FrameComposition = test::FlightFixture;

// The field drawn the straightforward way: every visible rock, far to near, as its whole
// rotozoomed sprite and then its label, each copied onto the frame. ui_scale is the settings'
// UI_SCALE.
void draw_field_straightforwardly(const std::vector<Asteroid>& field, double ui_scale,
                                  SDL_Surface* frame) {
    std::vector<const Asteroid*> asteroids;
    for (const Asteroid& a : field) {
        asteroids.push_back(&a);
    }
    std::stable_sort(asteroids.begin(), asteroids.end(),
                     [](const Asteroid* a, const Asteroid* b) { return a->z > b->z; });
    for (const Asteroid* rock : asteroids) {
        const Asteroid& a = *rock;
        if (!a.visible) {
            continue;
        }
        const SurfacePtr sprite =
            rotozoom(a.image(), a.rotation, static_cast<double>(a.size) / a.image()->w);
        const int cx = static_cast<int>(a.sx);
        const int cy = static_cast<int>(a.sy);
        const int left = cx - sprite->w / 2;
        const int top = cy - sprite->h / 2;
        blit(sprite.get(), test::canvas(frame), left, top);
        const SurfacePtr label = render_text(Asteroid::label_font_size(sprite->w, ui_scale), a.name,
                                             SDL_Color{255, 255, 0, 255});
        blit(label.get(), test::canvas(frame), left + sprite->w + 5,
             top + sprite->h / 2 - label->h / 2);
    }
}

// One rock filling far more than the screen, one much larger than the screen but mostly off its
// left edge, and one half off the bottom; the rest as the flight left them.
void place_near_rocks(std::vector<Asteroid>& rocks) {
    struct Near {
        double sx, sy;
        int size;
        double rotation;
    };
    const Near near[] = {
        {640.3, 350.8, 5200, 237.5}, {-150.0, 200.0, 1900, 45}, {900, 700, 300, 90}};
    for (std::size_t i = 0; i < std::size(near); ++i) {
        Asteroid& rock = rocks[i];
        rock.visible = true;
        rock.sx = near[i].sx;
        rock.sy = near[i].sy;
        rock.size = near[i].size;
        rock.rotation = near[i].rotation;
        rock.z = Asteroid::RESPAWN_DEPTH + 1 + static_cast<double>(i);
    }
}

// A flight some way in with the near rocks put in place, and two copies of its last frame: one
// with the field drawn the straightforward way (`expected`), one for the flight's own drawing.
struct NearRockFrames {
    SurfacePtr expected;
    SurfacePtr drawn;
};

void fly_to_near_rocks(TravelGame& flight, SDL_Surface* frame, NearRockFrames& frames) {
    FlightSeam seam(flight);
    for (int i = 0; i < 200; ++i) {
        flight.update();
    }
    flight.draw();
    ASSERT_GE(seam.asteroid_field().asteroids.size(), 3u);
    place_near_rocks(seam.asteroid_field().asteroids);
    frames.expected = convert(frame, frame->format->format);
    frames.drawn = convert(frame, frame->format->format);
    draw_field_straightforwardly(seam.asteroid_field().asteroids, seam.settings().UI_SCALE,
                                 frames.expected.get());
}

TEST_F(FrameComposition, NearRocksOverAFlightFrameMatchTheWholeSpritesCopied) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    NearRockFrames frames;
    ASSERT_NO_FATAL_FAILURE(fly_to_near_rocks(*flight, frame(), frames));
    seam.asteroid_field().draw(test::canvas(frames.drawn.get()));
    EXPECT_EQ(test::first_colour_difference(frames.expected.get(), frames.drawn.get()), "");
    // The near rock really covers the frame: the flight's own frame shows through nowhere.
    EXPECT_NE(test::first_colour_difference(frame(), frames.drawn.get()), "");
}

// Rock pixels that the opaque cockpit covers are never computed, yet once the cockpit is laid
// over, the frame is the one of whole sprites with the cockpit over them.
TEST_F(FrameComposition, RocksSkippedUnderTheCockpitLeaveTheSameFrameOnceItIsOver) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    NearRockFrames frames;
    ASSERT_NO_FATAL_FAILURE(fly_to_near_rocks(*flight, frame(), frames));
    Canvas drawn(frames.drawn.get());
    drawn.set_overlay_columns(seam.flight_frame().cockpit().visible_columns(drawn));
    ASSERT_NE(drawn.overlay_columns(), nullptr);
    seam.asteroid_field().draw(drawn);
    EXPECT_NE(test::first_colour_difference(frames.expected.get(), frames.drawn.get()), "")
        << "nothing was skipped";
    seam.flight_frame().cockpit().draw(test::canvas(frames.expected.get()));
    seam.flight_frame().cockpit().draw(test::canvas(frames.drawn.get()));
    EXPECT_EQ(test::first_colour_difference(frames.expected.get(), frames.drawn.get()), "");
}

// The black fill leaves out the opaque core of the largest near rock, which the rock covers
// anyway: over a frame of noise, the composed frame is the one of a full fill.
TEST_F(FrameComposition, TheFillLeftOutUnderANearRockLeavesTheSameFrame) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    NearRockFrames frames;
    ASSERT_NO_FATAL_FAILURE(fly_to_near_rocks(*flight, frame(), frames));
    std::mt19937 rng(8);
    const SurfacePtr noise = test::noise_frame(frame()->w, frame()->h, rng);
    SurfacePtr expected = convert(noise.get(), noise->format->format);
    SurfacePtr drawn = convert(noise.get(), noise->format->format);
    const std::optional<FrameDisc> disc = seam.asteroid_field().widest_opaque_disc(drawn.get());
    ASSERT_TRUE(disc);
    seam.flight_frame().cockpit().fill_uncovered(test::canvas(expected.get()),
                                                 SDL_Color{0, 0, 0, 255});
    seam.flight_frame().cockpit().fill_uncovered(test::canvas(drawn.get()), SDL_Color{0, 0, 0, 255},
                                                 &*disc);
    EXPECT_GT(test::differing_pixels(expected.get(), drawn.get()), 10000) << "nothing was left out";
    for (SDL_Surface* composed : {expected.get(), drawn.get()}) {
        Canvas canvas(composed);
        canvas.set_overlay_columns(seam.flight_frame().cockpit().visible_columns(canvas));
        seam.asteroid_field().draw(canvas);
        canvas.set_overlay_columns(nullptr);
        seam.flight_frame().cockpit().draw(canvas);
    }
    EXPECT_EQ(test::first_colour_difference(expected.get(), drawn.get()), "");
}

}  // namespace
}  // namespace quarlen
