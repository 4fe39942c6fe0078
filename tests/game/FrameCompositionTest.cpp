#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "tests/game/FlightFixture.h"

#include <algorithm>
#include <vector>

namespace quarlen {
namespace {

using FrameComposition = test::FlightFixture;

// The field drawn the straightforward way: every visible rock, far to near, as its whole
// rotozoomed sprite and then its label, each copied onto the frame.
void draw_field_straightforwardly(const std::vector<Asteroid>& field, SDL_Surface* frame) {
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
            rotozoom(a.image, a.rotation, static_cast<double>(a.size) / a.image->w);
        const int cx = static_cast<int>(a.sx);
        const int cy = static_cast<int>(a.sy);
        const int left = cx - sprite->w / 2;
        const int top = cy - sprite->h / 2;
        blit(sprite.get(), frame, left, top);
        const SurfacePtr label =
            render_text(Asteroid::label_font_size(sprite->w), a.name, SDL_Color{255, 255, 0, 255});
        blit(label.get(), frame, left + sprite->w + 5, top + sprite->h / 2 - label->h / 2);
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

// A flight some way in, its frame drawn, with the near rocks put in place.
void fly_to_near_rocks(TravelGame& flight) {
    for (int i = 0; i < 200; ++i) {
        flight.update();
    }
    flight.draw();
    ASSERT_GE(flight.asteroid_field.asteroids.size(), 3u);
    place_near_rocks(flight.asteroid_field.asteroids);
}

TEST_F(FrameComposition, NearRocksOverAFlightFrameMatchTheWholeSpritesCopied) {
    auto flight = make_flight();
    ASSERT_NO_FATAL_FAILURE(fly_to_near_rocks(*flight));
    std::vector<Asteroid>& rocks = flight->asteroid_field.asteroids;
    const SurfacePtr expected = convert(frame(), frame()->format->format);
    draw_field_straightforwardly(rocks, expected.get());
    const SurfacePtr drawn = convert(frame(), frame()->format->format);
    flight->asteroid_field.draw(drawn.get());
    EXPECT_EQ(test::first_colour_difference(expected.get(), drawn.get()), "");
    // The near rock really covers the frame: the flight's own frame shows through nowhere.
    EXPECT_NE(test::first_colour_difference(frame(), drawn.get()), "");
}

// Rock pixels that the opaque cockpit covers are never computed, yet once the cockpit is laid
// over, the frame is the one of whole sprites with the cockpit over them.
TEST_F(FrameComposition, RocksSkippedUnderTheCockpitLeaveTheSameFrameOnceItIsOver) {
    auto flight = make_flight();
    ASSERT_NO_FATAL_FAILURE(fly_to_near_rocks(*flight));
    std::vector<Asteroid>& rocks = flight->asteroid_field.asteroids;
    const SurfacePtr expected = convert(frame(), frame()->format->format);
    draw_field_straightforwardly(rocks, expected.get());
    const SurfacePtr drawn = convert(frame(), frame()->format->format);
    const VisibleColumns* visible = flight->cockpit.visible_columns(drawn.get());
    ASSERT_NE(visible, nullptr);
    flight->asteroid_field.draw(drawn.get(), visible);
    EXPECT_NE(test::first_colour_difference(expected.get(), drawn.get()), "")
        << "nothing was skipped";
    flight->cockpit.draw(expected.get());
    flight->cockpit.draw(drawn.get());
    EXPECT_EQ(test::first_colour_difference(expected.get(), drawn.get()), "");
}

}  // namespace
}  // namespace quarlen
