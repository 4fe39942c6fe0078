/*
 * Checks one asteroid through its cycle of reset, update and draw, then a field of them. A reset
 * draws new random values but leaves the screen state alone; an update moves the rock nearer and
 * projects it to a screen place and size; a draw paints sprite and label and sets the radius and
 * hit box from the rotated picture. Tests that need a hit box therefore draw first. The sprite
 * images are shared by all asteroids through a static cache, which outlives each test.
 */
#include "scene/Asteroid.h"

#include "core/Settings.h"
#include "platform/Draw.h"
#include "platform/Fonts.h"
#include "platform/GameError.h"
#include "platform/Random.h"
#include "scene/AsteroidField.h"
#include "tests/scene/FramePixels.h"
#include "tests/scene/SceneSettings.h"
#include "tests/support/ProcessId.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace quarlen {
namespace {

// The layout of a 1280 x 720 display.
using test::SETTINGS;

// Starts each test with SDL ready and the same random seed, so that the random draws repeat from
// run to run whichever tests ran before.
class AsteroidTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensure_sdl();
        Random::seed(3);
    }

    // An asteroid that moves exactly one unit per frame at speed 15.
    static Asteroid asteroid_at(double x, double y, double z) {
        // The constructor's random draws come first and the fixed values replace them. Scale and
        // rotation stay random here, so a test that depends on those sets them itself.
        Asteroid asteroid(1280, 720, SETTINGS);
        asteroid.x = x;
        asteroid.y = y;
        asteroid.z = z;
        asteroid.speed_factor = 1;
        return asteroid;
    }
};

TEST_F(AsteroidTest, FirstAsteroidFillsTheSpriteCacheOnce) {
    const Asteroid first(1280, 720, SETTINGS);
    ASSERT_EQ(Asteroid::IMAGE_CACHE.size(), 5u);
    for (const Asteroid::Sprite& sprite : Asteroid::IMAGE_CACHE) {
        EXPECT_EQ(sprite.image->w, Asteroid::BASE_SIZE);
        EXPECT_EQ(sprite.image->h, Asteroid::BASE_SIZE);
        // Each entry's shape is its own image's.
        const SpriteShape shape = sprite_shape(sprite.image.get());
        EXPECT_EQ(sprite.shape.opaque_radius, shape.opaque_radius);
        EXPECT_EQ(sprite.shape.outer_radius, shape.outer_radius);
    }
    // The cache's first image keeping its address shows that the second constructor reused the
    // cache instead of loading the files again.
    const SDL_Surface* cached = Asteroid::IMAGE_CACHE[0].image.get();
    const Asteroid second(1280, 720, SETTINGS);
    EXPECT_EQ(Asteroid::IMAGE_CACHE[0].image.get(), cached);
    for (const Asteroid* asteroid : {&first, &second}) {
        EXPECT_TRUE(std::any_of(
            Asteroid::IMAGE_CACHE.begin(), Asteroid::IMAGE_CACHE.end(),
            [&](const Asteroid::Sprite& s) { return s.image.get() == asteroid->image(); }));
    }
}

TEST_F(AsteroidTest, MissingSpritesStopTheBuildAndLeaveNoHalfCache) {
    // Fills the cache if no earlier test has, so that the sprites set aside below are real ones to
    // put back at the end.
    const Asteroid warm_up(1280, 720, SETTINGS);
    std::vector<Asteroid::Sprite> saved = std::move(Asteroid::IMAGE_CACHE);
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure that the
    // next constructor finds an empty cache and has to load.
    Asteroid::IMAGE_CACHE.clear();
    const std::filesystem::path game_dir = std::filesystem::current_path();
    // The process id keeps test programs that run at the same time out of each other's directory.
    const std::filesystem::path empty_dir =
        std::filesystem::temp_directory_path() /
        ("quarlen_no_assets_" + std::to_string(test::process_id()));
    std::filesystem::create_directories(empty_dir / "images");
    // Only the first sprite is present: the build must fail on the second one.
    std::filesystem::copy_file(game_dir / "images/asteroid_01.png",
                               empty_dir / "images/asteroid_01.png");
    // The sprites are looked up relative to the working directory, so changing it hides the real
    // ones. The change holds for the whole process and must be undone before other tests load
    // files.
    std::filesystem::current_path(empty_dir);
    try {
        const Asteroid asteroid(1280, 720, SETTINGS);
        ADD_FAILURE() << "built an asteroid without its sprites";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("images/asteroid_02.png"), std::string::npos)
            << error.what();
    }
    // The first sprite did load, so an empty cache shows that a failed build discards what it had
    // gathered. A partial cache would look filled to the next asteroid.
    EXPECT_TRUE(Asteroid::IMAGE_CACHE.empty());
    // Leave the directory before removing it, then restore the cache, since later tests share both
    // the working directory and the sprites.
    std::filesystem::current_path(game_dir);
    std::filesystem::remove_all(empty_dir);
    Asteroid::IMAGE_CACHE = std::move(saved);
}

// The hit box has no width or height until a draw sets it, so even its own corner (0, 0) lies
// outside.
TEST_F(AsteroidTest, AFreshAsteroidCannotBeHitOrCrashedInto) {
    const Asteroid asteroid(1280, 720, SETTINGS);
    EXPECT_FALSE(asteroid.visible);
    EXPECT_EQ(asteroid.size, 1);
    EXPECT_EQ(asteroid.sx, 0);
    EXPECT_EQ(asteroid.sy, 0);
    EXPECT_EQ(asteroid.real_radius, 0);
    EXPECT_EQ(asteroid.hitbox.w, 0);
    EXPECT_EQ(asteroid.hitbox.h, 0);
    EXPECT_FALSE(asteroid.hitbox_contains(0, 0));
}

TEST_F(AsteroidTest, ResetDrawsAFreshLookWithinItsRanges) {
    const std::regex label("([A-Za-z]+)-([0-9]{4})");
    const auto& names = asteroid_names();
    Asteroid asteroid(1280, 720, SETTINGS);
    int per_class[4] = {0, 0, 0, 0};
    constexpr int COUNT = 4000;
    for (int i = 0; i < COUNT; ++i) {
        // Set before each reset, so that the check below fails if the reset forgets to clear it.
        asteroid.whoosh_played = true;
        asteroid.reset();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(asteroid.name, match, label)) << asteroid.name;
        EXPECT_NE(std::find(names.begin(), names.end(), match[1].str()), names.end());
        // The pattern alone would also accept 0000 to 0999; together the two checks leave 1000 to
        // 9999.
        EXPECT_GE(std::stoi(match[2].str()), 1000);
        EXPECT_LE(std::abs(asteroid.x), 4000);
        EXPECT_LE(std::abs(asteroid.y), 4000);
        EXPECT_GE(asteroid.z, 800);
        EXPECT_LE(asteroid.z, 1600);
        EXPECT_GE(asteroid.rotation, 0);
        EXPECT_LE(asteroid.rotation, 360);
        EXPECT_GE(asteroid.speed_factor, 0.8);
        EXPECT_LE(asteroid.speed_factor, 1.2);
        EXPECT_GE(asteroid.asteroid_stop_distance, 95000);
        EXPECT_LE(asteroid.asteroid_stop_distance, 145000);
        EXPECT_FALSE(asteroid.whoosh_played);
        EXPECT_EQ(asteroid.last_z, asteroid.z);
        // Larger rocks spin more slowly.
        const double s = asteroid.scale_factor;
        ASSERT_GE(s, Asteroid::MIN_SCALE_FACTOR);
        ASSERT_LE(s, Asteroid::MAX_SCALE_FACTOR);
        const auto& limits = Asteroid::SIZE_CLASS_LIMITS;
        // Worked out here with strict comparisons rather than by calling size_class, so the test
        // does not lean on the code it checks. A scale of 1.8 is not below the second limit and
        // gives class 2.
        const int size_class = s < limits[0] ? 0 : s < limits[1] ? 1 : s < limits[2] ? 2 : 3;
        const double max_spin[] = {1.5, 1.0, 0.6, 0.25};
        EXPECT_LE(std::abs(asteroid.rotation_speed), max_spin[size_class]) << s;
        ++per_class[size_class];
    }
    // With 4000 draws the tolerance of 0.03 is 120 rocks: class 0 may hold 1080 to 1320, class 2
    // 680 to 920. That is about four standard deviations, wide enough for chance but narrow enough
    // to notice swapped weights.
    const double weights[] = {0.3, 0.3, 0.2, 0.2};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(static_cast<double>(per_class[c]) / COUNT, weights[c], 0.03) << "class " << c;
    }
}

// A limit belongs to the class above it: the spin of a rock drawn exactly at 1.8 is a large
// rock's. The limits themselves are the ones the classes' multipliers are drawn between.
TEST_F(AsteroidTest, SizeClassLimitsBelongToTheClassAbove) {
    const auto& limits = Asteroid::SIZE_CLASS_LIMITS;
    EXPECT_EQ(limits, (std::array<double, 3>{1.0, 1.8, 3.5}));
    struct ClassCase {
        double scale_factor;
        std::size_t size_class;
    };
    // Each limit is paired with the largest double below it, so a comparison that is off by
    // equality alone already fails.
    const ClassCase cases[] = {
        {Asteroid::MIN_SCALE_FACTOR, 0},
        {std::nextafter(limits[0], 0.0), 0},
        {limits[0], 1},
        {std::nextafter(limits[1], 0.0), 1},
        {limits[1], 2},
        {std::nextafter(limits[2], 0.0), 2},
        {limits[2], 3},
        {Asteroid::MAX_SCALE_FACTOR, 3},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(Asteroid::size_class(c.scale_factor), c.size_class) << c.scale_factor;
    }
    // The classes must join without gap or overlap: each one's upper end is the next one's lower
    // end, and that shared value counts as the upper class.
    for (std::size_t i = 0; i < Asteroid::SIZE_CLASSES.size(); ++i) {
        const Asteroid::SizeClass& size_class = Asteroid::SIZE_CLASSES[i];
        EXPECT_EQ(Asteroid::size_class(size_class.min_scale), i);
        if (i + 1 < Asteroid::SIZE_CLASSES.size()) {
            EXPECT_EQ(size_class.max_scale, Asteroid::SIZE_CLASSES[i + 1].min_scale);
        }
    }
}

TEST_F(AsteroidTest, UpdateApproachesSpinsAndBracketsTheStep) {
    Asteroid asteroid = asteroid_at(130, -65, 400);
    asteroid.speed_factor = 0.8;
    asteroid.scale_factor = 2;
    asteroid.rotation = 350;
    asteroid.rotation_speed = 20;
    // The step is speed / 15 * speed_factor, here 10 * 0.8 = 8, which takes the depth from 400 to
    // 392. The rotation grows by its own speed, 350 + 20.
    asteroid.update({.speed = 150, .turn_factor = TURN_FACTOR});
    EXPECT_DOUBLE_EQ(asteroid.z, 392);
    EXPECT_DOUBLE_EQ(asteroid.last_z, 400);
    // The projection divides by the new depth, not the old one: 640 + 43.1 across and 360 - 21.6
    // down, measured from the middle of the screen.
    EXPECT_DOUBLE_EQ(asteroid.sx, 640 + 130.0 / 392 * 130);
    EXPECT_DOUBLE_EQ(asteroid.sy, 360 - 65.0 / 392 * 130);
    EXPECT_TRUE(asteroid.visible);
    // 6000 / 392 * 2 is 30.6, and the fraction is cut off to give 30.
    EXPECT_EQ(asteroid.size, static_cast<int>(6000.0 / 392 * 2));
    // The angle accumulates without wrapping.
    EXPECT_DOUBLE_EQ(asteroid.rotation, 370);
}

TEST_F(AsteroidTest, SizeNeverFallsBelowEightPixels) {
    // At depth 1600 the size formula gives 6000 / 1600 * 0.6 = 2.25, so the floor decides the
    // result.
    Asteroid far = asteroid_at(0, 0, 1600);
    far.scale_factor = 0.6;
    far.update({.turn_factor = TURN_FACTOR});
    EXPECT_EQ(far.size, 8);

    // One step takes this rock from 16 to 15. Were it resized there, it would be 6000 / 15 * 7 =
    // 2800 pixels; instead it keeps the 1 from its constructor.
    Asteroid near = asteroid_at(0, 0, 16);
    near.scale_factor = 7.0;
    near.update({.speed = 15, .turn_factor = TURN_FACTOR}, false, 999999);
    // Exactly at the respawn depth: placed anew, not resized.
    EXPECT_EQ(near.size, 1);
}

TEST_F(AsteroidTest, RespawnsAtExactlyFifteenAndKeepsItsLastPicture) {
    Asteroid asteroid = asteroid_at(0, 0, 16);
    // These values could not come from projecting a rock at x = y = 0, so finding them unchanged
    // afterwards proves that the respawn did not touch the screen state.
    asteroid.sx = 321.5;
    asteroid.sy = 123.25;
    asteroid.size = 777;
    asteroid.visible = true;
    asteroid.real_radius = 400;
    asteroid.hitbox = SDL_Rect{10, 20, 30, 40};
    asteroid.whoosh_played = true;
    asteroid.update({.speed = 15, .turn_factor = TURN_FACTOR});
    EXPECT_GE(asteroid.z, 800);
    EXPECT_FALSE(asteroid.whoosh_played);
    EXPECT_EQ(asteroid.last_z, asteroid.z);
    EXPECT_EQ(asteroid.sx, 321.5);
    EXPECT_EQ(asteroid.sy, 123.25);
    EXPECT_EQ(asteroid.size, 777);
    EXPECT_TRUE(asteroid.visible);
    EXPECT_EQ(asteroid.real_radius, 400);
    EXPECT_TRUE(asteroid.hitbox_contains(10, 20));

    // This one ends its step at 15.001, just above the limit, and so is projected as usual instead
    // of being replaced.
    Asteroid just_above = asteroid_at(0, 0, 16.001);
    just_above.update({.speed = 15, .turn_factor = TURN_FACTOR});
    EXPECT_NEAR(just_above.z, 15.001, 1e-9);
    EXPECT_TRUE(just_above.visible);
}

TEST_F(AsteroidTest, AShotResetKeepsTheOldPlaceUntilTheNextUpdate) {
    Asteroid asteroid = asteroid_at(0, 0, 300);
    asteroid.update({.speed = 15, .turn_factor = TURN_FACTOR});
    SurfacePtr frame = test::make_frame(1280, 720);
    // The update sets place and size, but the radius and hit box come from this draw; without it
    // there would be nothing for the reset to keep.
    asteroid.draw(test::canvas(frame.get()));
    const SDL_Rect hitbox = asteroid.hitbox;
    const double radius = asteroid.real_radius;
    const int size = asteroid.size;
    asteroid.reset();
    EXPECT_TRUE(asteroid.visible);
    // With x and y at 0 the rock projects to the screen's middle, (640, 360), and it still stands
    // there although its depth has already been drawn anew.
    EXPECT_EQ(asteroid.sx, 640);
    EXPECT_EQ(asteroid.size, size);
    EXPECT_EQ(asteroid.real_radius, radius);
    EXPECT_TRUE(asteroid.hitbox_contains(640, 360));
    EXPECT_EQ(asteroid.hitbox.x, hitbox.x);
    EXPECT_EQ(asteroid.hitbox.w, hitbox.w);
    EXPECT_GE(asteroid.z, 800);
}

// The switch is a compile-time constant, so one build runs one branch; the expectations cover both
// settings.
TEST_F(AsteroidTest, ArrivalArgumentsOnlyMatterWithTheArrivalSwitch) {
    Asteroid asteroid = asteroid_at(0, 0, 16);
    asteroid.visible = true;
    // The remaining distance of 100000 is below this rock's stop distance of 120000, which is what
    // keeps it from coming back when the switch is on.
    asteroid.asteroid_stop_distance = 120000;
    asteroid.update({.speed = 15, .turn_factor = TURN_FACTOR}, false, 100000);
    if constexpr (ENABLE_ARRIVAL_SEQUENCE) {
        // Near the destination the rock stays out for good.
        EXPECT_FALSE(asteroid.visible);
        // The depth keeps falling past the respawn limit, 16 to 15 to 14, while the rock stays
        // hidden. Without the switch the same step draws a new depth of at least 800.
        EXPECT_DOUBLE_EQ(asteroid.z, 15);
        asteroid.update({.speed = 15, .turn_factor = TURN_FACTOR}, false, 100000);
        EXPECT_FALSE(asteroid.visible);
        EXPECT_DOUBLE_EQ(asteroid.z, 14);
    } else {
        EXPECT_TRUE(asteroid.visible);
        EXPECT_GE(asteroid.z, 800);
    }

    Asteroid arriving = asteroid_at(0, 0, 16);
    arriving.visible = true;
    // The distance of 999999 is far beyond any stop distance, so here the arrival flag alone has
    // to hide the rock.
    arriving.update({.speed = 15, .turn_factor = TURN_FACTOR}, true, 999999);
    EXPECT_EQ(arriving.visible, !ENABLE_ARRIVAL_SEQUENCE);

    // Far from the destination and before the arrival a passing rock is always replaced.
    Asteroid far_away = asteroid_at(0, 0, 16);
    // Distance and stop distance are equal on purpose: a rock stays out when the distance is below
    // its stop distance, so at equality it is still replaced.
    far_away.asteroid_stop_distance = 145000;
    far_away.update({.speed = 15, .turn_factor = TURN_FACTOR}, false, 145000);
    EXPECT_GE(far_away.z, 800);
}

TEST_F(AsteroidTest, HitboxCoversTheInnerPartOfTheBoxWithHalfOpenEdges) {
    SurfacePtr frame = test::make_frame(400, 300);
    Asteroid asteroid(400, 300, SETTINGS);
    asteroid.visible = true;
    // The fractions are cut off before drawing, which puts the centre at (200, 150); rounding
    // would give 201 across.
    asteroid.sx = 200.9;
    asteroid.sy = 150.4;
    asteroid.size = 100;
    asteroid.rotation = 0;
    asteroid.draw(test::canvas(frame.get()));
    // A 100 x 100 box centred on (200, 150): the hit box is 45 x 45 from (177, 127).
    EXPECT_DOUBLE_EQ(asteroid.real_radius, 50);
    EXPECT_EQ(asteroid.hitbox.x, 177);
    EXPECT_EQ(asteroid.hitbox.y, 127);
    EXPECT_EQ(asteroid.hitbox.w, 45);
    EXPECT_EQ(asteroid.hitbox.h, 45);
    struct Case {
        int x;
        int y;
        bool inside;
    };
    // The box spans 177 up to but not including 222 across, and 127 up to 172 down. Hence (221,
    // 171) is the last pixel inside, while 222 and 172 are already out.
    const Case cases[] = {
        {177, 127, true},  {221, 171, true},  {176, 150, false},
        {222, 150, false}, {200, 126, false}, {200, 172, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asteroid.hitbox_contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(AsteroidTest, ARotatedBoxGrowsAndStaysCentred) {
    SurfacePtr frame = test::make_frame(400, 300);
    Asteroid asteroid(400, 300, SETTINGS);
    asteroid.visible = true;
    asteroid.sx = 200;
    asteroid.sy = 150;
    asteroid.size = 100;
    // Three full turns on top of 45 degrees, as the angle is not wrapped during play; the draw
    // must cope with values beyond 360.
    asteroid.rotation = 45 + 360 * 3;
    asteroid.draw(test::canvas(frame.get()));
    // A square of side 100 turned by 45 degrees needs about 100 * 1.414 = 141 pixels each way. The
    // radius is half the longer side of that grown box, and the hit box is 0.45 of its width, cut
    // to 63.
    const SDL_Point box = rotozoom_size(192, 192, asteroid.rotation, 100.0 / 192);
    EXPECT_GT(box.x, 140);
    EXPECT_DOUBLE_EQ(asteroid.real_radius, std::max(box.x, box.y) / 2.0);
    EXPECT_EQ(asteroid.hitbox.w, static_cast<int>(box.x * 0.45));
    // Centred on the sprite: as much of it on each side of the centre, within a pixel.
    EXPECT_LE(std::abs((asteroid.hitbox.x + asteroid.hitbox.w / 2.0) - 200), 1.0);
    EXPECT_LE(std::abs((asteroid.hitbox.y + asteroid.hitbox.h / 2.0) - 150), 1.0);
}

// The size is 0.15 of the box width times the screen scale, cut to a whole number and at least 12.
// A width of 86 gives 12.9 and so 12, while 100 at scale 1.5 gives 22.5 and so 22.
TEST_F(AsteroidTest, LabelFontSizeHasAFloorAndScalesWithTheScreen) {
    EXPECT_EQ(Asteroid::label_font_size(8, 1.0), 12);
    EXPECT_EQ(Asteroid::label_font_size(86, 1.0), 12);
    EXPECT_EQ(Asteroid::label_font_size(100, 1.0), 15);
    EXPECT_EQ(Asteroid::label_font_size(1000, 1.0), 150);
    EXPECT_EQ(Asteroid::label_font_size(100, 1.5), 22);
}

// The sprite rotated and scaled into its box, and the yellow name to the right of the box.
SurfacePtr expected_drawing(const Asteroid& asteroid, int w, int h) {
    SurfacePtr frame = test::make_frame(w, h);
    // Built from the drawing helpers rather than from the asteroid's own draw, so that the two
    // pictures can be compared pixel by pixel.
    SurfacePtr sprite = rotozoom(asteroid.image(), asteroid.rotation, asteroid.size / 192.0);
    const int cx = static_cast<int>(asteroid.sx);
    const int cy = static_cast<int>(asteroid.sy);
    // The box is that of the rotated sprite, which is wider than the asteroid's size unless the
    // angle is a multiple of 90 degrees. The place, the font size and the label's offset all
    // follow from it.
    const int left = cx - sprite->w / 2;
    blit(sprite.get(), test::canvas(frame.get()), left, cy - sprite->h / 2);
    SurfacePtr label = render_text(Asteroid::label_font_size(sprite->w, SETTINGS.UI_SCALE),
                                   asteroid.name, rgb(255, 255, 0));
    blit(label.get(), test::canvas(frame.get()), left + sprite->w + 5, cy - label->h / 2);
    return frame;
}

TEST_F(AsteroidTest, DrawsItsSpriteAndAYellowLabelThatFollowsNameAndSize) {
    Asteroid asteroid(200, 150, SETTINGS);
    asteroid.visible = true;
    asteroid.sx = 60.8;
    asteroid.sy = 75.3;
    asteroid.size = 70;
    asteroid.rotation = 30;
    asteroid.name = "Vega-1234";

    SurfacePtr frame = test::make_frame(200, 150);
    asteroid.draw(test::canvas(frame.get()));
    EXPECT_TRUE(test::same_pixels(frame.get(), expected_drawing(asteroid, 200, 150).get()));
    // The sprite is opaque at its centre and the label has pure yellow pixels.
    EXPECT_FALSE(test::is_black(read_pixel(frame.get(), 60, 75)));
    // Comparing with the expected picture would also pass if both lacked a label, so its colour is
    // looked for directly. One pure yellow pixel is enough, since smoothed glyph edges may be
    // blended.
    bool yellow = false;
    for (int x = 0; x < 200 && !yellow; ++x) {
        for (int y = 0; y < 150 && !yellow; ++y) {
            yellow = test::same_color(read_pixel(frame.get(), x, y), rgb(255, 255, 0));
        }
    }
    EXPECT_TRUE(yellow);

    // A new name, then a larger sprite (a larger font): the label follows both.
    const std::pair<std::string, int> changes[] = {{"Orion-5555", 70}, {"Orion-5555", 180}};
    for (const auto& [name, size] : changes) {
        asteroid.name = name;
        asteroid.size = size;
        SurfacePtr again = test::make_frame(200, 150);
        asteroid.draw(test::canvas(again.get()));
        EXPECT_TRUE(test::same_pixels(again.get(), expected_drawing(asteroid, 200, 150).get()))
            << name << " at " << size;
    }
}

TEST_F(AsteroidTest, AnInvisibleAsteroidDrawsNothingAndKeepsItsHitbox) {
    Asteroid asteroid(200, 150, SETTINGS);
    // Place and size are valid and the sprite would land in the frame; the visible flag, still
    // false from the constructor, is what stops the draw.
    asteroid.sx = 100;
    asteroid.sy = 75;
    asteroid.size = 50;
    SurfacePtr frame = test::make_frame(200, 150);
    asteroid.draw(test::canvas(frame.get()));
    EXPECT_EQ(test::lit_bounds(frame.get()).w, 0);
    EXPECT_EQ(asteroid.hitbox.w, 0);
}

TEST_F(AsteroidTest, FieldDrawsFarToNearAndKeepsTheOrderOfEqualDepths) {
    AsteroidField field(1280, 720, SETTINGS);
    ASSERT_EQ(field.asteroids.size(), static_cast<std::size_t>(ASTEROID_COUNT));
    // Both this table and the expected one hold 15 entries, while the loop runs over the field's
    // own count. A change of ASTEROID_COUNT needs both tables changed with it.
    const double depths[] = {500, 900, 500, 300, 900, 500, 100, 300,
                             700, 500, 900, 200, 500, 300, 650};
    for (std::size_t i = 0; i < field.asteroids.size(); ++i) {
        field.asteroids[i].z = depths[i];
        field.asteroids[i].name = "tag-" + std::to_string(i);
        // Hidden rocks paint nothing, but the draw still has to sort them, and the order is what
        // this test reads.
        field.asteroids[i].visible = false;
    }
    SurfacePtr frame = test::make_frame(1280, 720);
    field.draw(test::canvas(frame.get()));
    // The draw reorders the field's own vector, deepest first. The rocks at 900 were entries 1, 4
    // and 10 and must stay in that order, which requires a stable sort.
    const std::vector<std::string> expected = {"tag-1", "tag-4", "tag-10", "tag-8",  "tag-14",
                                               "tag-0", "tag-2", "tag-5",  "tag-9",  "tag-12",
                                               "tag-3", "tag-7", "tag-13", "tag-11", "tag-6"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(field.asteroids[i].name, expected[i]) << i;
    }
}

TEST_F(AsteroidTest, FieldForwardsUpdatesAndNearerRocksCoverFartherOnes) {
    AsteroidField field(400, 300, SETTINGS);
    for (Asteroid& asteroid : field.asteroids) {
        asteroid.x = 0;
        asteroid.y = 0;
        asteroid.z = 1000;
        asteroid.speed_factor = 1;
        asteroid.scale_factor = 1;
    }
    // The step is 10 for every rock, so this one goes from 60 to 50 and the others from 1000 to
    // 990. Their sizes become 120 and, by the floor, 8.
    field.asteroids[0].z = 60;
    field.update({.speed = 150, .turn_factor = TURN_FACTOR});
    for (const Asteroid& asteroid : field.asteroids) {
        EXPECT_TRUE(asteroid.visible);
    }
    // The update leaves the order alone, so the near rock is still at index 0 here. After the draw
    // has sorted the field it is the last element.
    EXPECT_DOUBLE_EQ(field.asteroids[0].z, 50);
    EXPECT_DOUBLE_EQ(field.asteroids[14].z, 990);
    SurfacePtr frame = test::make_frame(400, 300);
    field.draw(test::canvas(frame.get()));
    // The near rock, drawn last, covers the centre with its own sprite.
    Asteroid& nearest = field.asteroids.back();
    EXPECT_DOUBLE_EQ(nearest.z, 50);
    // Drawn on a black frame of its own, the near rock gives the colour to expect at the centre,
    // where every rock of the field projects because x and y are 0.
    SurfacePtr alone = test::make_frame(400, 300);
    nearest.draw(test::canvas(alone.get()));
    EXPECT_TRUE(
        test::same_color(read_pixel(frame.get(), 200, 150), read_pixel(alone.get(), 200, 150)));
}

}  // namespace
}  // namespace quarlen
