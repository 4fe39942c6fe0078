#include "platform/Draw.h"
#include "sound/ChannelMap.h"
#include "sound/MixerLevels.h"
#include "tests/flight/FlightFixture.h"

#include <ostream>

namespace quarlen::test {
namespace {

// A flight with the destination and its arrival switched on, whose wall clock only moves when
// the test says so.
class ArrivalSequenceTest : public FlightFixture {
  protected:
    void SetUp() override {
        FlightFixture::SetUp();
        if (!ENABLE_PLANET || !ENABLE_ARRIVAL_SEQUENCE) {
            GTEST_SKIP() << "needs ENABLE_PLANET and ENABLE_ARRIVAL_SEQUENCE";
        }
        flight_clock = WallClock([this] { return now_; });
    }

    void at(double seconds) { now_ = START + seconds; }

    static constexpr double START = 1000.0;
    double now_ = START;
};

TEST_F(ArrivalSequenceTest, FromTheStepAfterTheTriggerTheShipEasesToCruiseAndTheEngineRamps) {
    auto flight = make_flight();
    FlightSeam seam(*flight);
    seam.ship().cruise_speed = seam.ship().max_cruise_speed;
    seam.ship().speed = seam.ship().max_cruise_speed;
    seam.odometer().distance_m = 0;
    flight->update();
    ASSERT_TRUE(seam.arrival().running);
    EXPECT_DOUBLE_EQ(seam.ship().speed, 360.0) << "the trigger's own step does not slow the ship";
    EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), 0);

    // Each step: speed += (60 - speed) x 0.03, then with the new speed ratio r the engine eases
    // toward 0.45 + 0.55 r by 0.05: r = 0.97 after the first step, 0.9409 after the second.
    struct Step {
        double speed;
        double engine_volume;
    };
    const Step steps[] = {{351.0, 0.049175}, {342.27, 0.095091}};
    for (const Step& step : steps) {
        flight->update();
        EXPECT_DOUBLE_EQ(seam.ship().cruise_speed, 60.0);
        EXPECT_NEAR(seam.ship().speed, step.speed, 1e-9);
        EXPECT_NEAR(seam.engine_volume(), step.engine_volume, 1e-9);
        EXPECT_EQ(Mix_Volume(TRAVEL_ENGINE_CHANNEL, -1), mixer_volume(step.engine_volume));
    }
}

struct TriggerCase {
    const char* name;
    int screen_width;
    int screen_height;
    // Displayed height of the planet after the step, pixels.
    double planet_height;
    bool starts;
};

void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrivalTriggerTest : public ArrivalSequenceTest,
                           public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(ArrivalTriggerTest, StartsWhenThePlanetIsTallerThanItsShareOfTheScaledScreen) {
    const TriggerCase c = GetParam();
    const SurfacePtr screen = make_frame(c.screen_width, c.screen_height);
    auto flight =
        std::make_unique<TravelGame>(screen.get(), make_settings(c.screen_width, c.screen_height),
                                     false, false, flight_options());
    FlightSeam seam(*flight);
    // The planet comes 7700 units nearer over each PLANET_DISTANCE metres, down to a depth of
    // 100; the step takes the ship's speed off the distance before it places the planet.
    const double depth = seam.moon().image->h * 1500.0 / c.planet_height;
    seam.odometer().distance_m =
        (depth - Moon::NEAREST_DEPTH) / 7700 * PLANET_DISTANCE + seam.ship().speed;

    flight->update();

    ASSERT_NEAR(seam.moon().current_height, c.planet_height, 1e-6);
    EXPECT_EQ(seam.arrival().running, c.starts);
}

// The threshold is 0.55 x 720 = 396 pixels at the reference height, 594 on a 1080-pixel screen.
INSTANTIATE_TEST_SUITE_P(
    ScreenHeights, ArrivalTriggerTest,
    ::testing::Values(TriggerCase{"ShortOf396At720", 1280, 720, 395.5, false},
                      TriggerCase{"Past396At720", 1280, 720, 396.5, true},
                      TriggerCase{"ShortOf594At1080", 1920, 1080, 593.5, false},
                      TriggerCase{"Past594At1080", 1920, 1080, 594.5, true}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

struct FadeCase {
    const char* name;
    bool mars_on;
    // Seconds after the trigger at which the screen is wholly black.
    double black_at;
    bool logo;
};

void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.name;
}

class ArrivalFadeTest : public ArrivalSequenceTest,
                        public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ArrivalFadeTest, OnceBlackTheFrameShowsOnlyTheLogoAndTheCounter) {
    const FadeCase c = GetParam();
    auto flight = make_flight(false, c.mars_on);
    FlightSeam seam(*flight);
    seam.odometer().distance_m = 0;
    at(0);
    ASSERT_FALSE(flight->run_frame().has_value());
    ASSERT_TRUE(seam.arrival().running);
    at(c.black_at);
    ASSERT_FALSE(flight->run_frame().has_value());
    // The frame's interval is measured as it starts, so its counter shows the rate measured then.
    const double fps_shown = seam.clock().get_fps();
    ASSERT_EQ(seam.arrival().fade_alpha, 255);

    const SurfacePtr expected = convert(frame(), frame()->format->format);
    fill(test::canvas(expected.get()), SDL_Color{0, 0, 0, 255});
    if (c.logo) {
        SDL_Surface* logo = seam.flight_frame().logo().get();
        blit(logo, test::canvas(expected.get()), WIDTH / 2 - logo->w / 2, HEIGHT / 2 - logo->h / 2);
    }
    seam.flight_frame().instruments.draw_fps(test::canvas(expected.get()), fps_shown);
    EXPECT_EQ(differing_pixels(expected.get(), frame()), 0);
}

INSTANTIATE_TEST_SUITE_P(MoonAndMars, ArrivalFadeTest,
                         ::testing::Values(FadeCase{"MoonWithTheLogo", false, 11.0, true},
                                           FadeCase{"MarsWithoutALogo", true, 5.0, false}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quarlen::test
