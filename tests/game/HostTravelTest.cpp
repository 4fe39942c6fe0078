#include "tests/flight/FlightFixture.h"

#include "quarlen/run_travel.h"
#include "quarlen/travel_counters.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What a host that embeds the flight through the public run_travel sees: its mistakes refused
// with a GameError, its data folder used, its mixer and its closing events handed back.

namespace quarlen::test {
namespace {

using WindowPtr = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;

class HostTravelTest : public FlightFixture {
  protected:
    // The host's own window, as a launcher opens it: hidden under the dummy driver.
    static WindowPtr host_window() {
        WindowPtr window(SDL_CreateWindow("host", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          WIDTH, HEIGHT, SDL_WINDOW_HIDDEN),
                         SDL_DestroyWindow);
        EXPECT_NE(window, nullptr) << SDL_GetError();
        return window;
    }

    // Leaves the controls screen, opens the exit confirmation (which pauses every sound) and
    // confirms it: the run ends with the flight's sounds paused.
    static void push_confirmed_exit() {
        push_key(SDLK_RETURN);
        push_key(SDLK_ESCAPE);
        push_key(SDLK_RETURN);
    }

    // An empty folder of the test's own, removed afterwards.
    std::filesystem::path empty_folder() {
        folders_.push_back(std::filesystem::temp_directory_path() /
                           ("quarlen-host-" + std::to_string(SDL_GetPerformanceCounter())));
        std::filesystem::create_directories(folders_.back());
        return folders_.back();
    }

    void TearDown() override {
        for (const std::filesystem::path& folder : folders_) {
            std::filesystem::remove_all(folder);
        }
        FlightFixture::TearDown();
    }

  private:
    std::vector<std::filesystem::path> folders_;
};

// The message of the GameError that run_travel throws; empty when it throws none.
std::string travel_error(SDL_Surface* screen, const TravelOptions& options) {
    try {
        run_travel(screen, false, options);
    } catch (const GameError& error) {
        return error.what();
    }
    return "";
}

// ---- Errors a host can catch ----

TEST_F(HostTravelTest, ANullSurfaceIsRefusedWithAGameError) {
    const std::string error = travel_error(nullptr, {});
    EXPECT_NE(error.find("null"), std::string::npos) << error;
}

TEST_F(HostTravelTest, TheSurfaceOfAWindowARendererDrawsIsRefusedBeforeAnythingIsLoaded) {
    // A launcher drew its screen with a renderer, then asked the same window for its surface.
    const WindowPtr window = host_window();
    SDL_Renderer* renderer = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    // With no data in the folder, building anything would fail on a missing file instead.
    TravelOptions options;
    options.data_dir = empty_folder().string();
    const std::string error = travel_error(screen, options);
    EXPECT_NE(error.find("renderer"), std::string::npos) << error;
    SDL_DestroyRenderer(renderer);
}

// ---- The data folder ----

TEST_F(HostTravelTest, AssetsAreLoadedFromTheNamedFolder) {
    const WindowPtr window = host_window();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    const std::filesystem::path data = std::filesystem::current_path();
    const std::filesystem::path empty = empty_folder();

    // A folder without the data: the first load fails, naming the file inside that folder.
    TravelOptions options;
    options.data_dir = empty.string();
    const std::string error = travel_error(screen, options);
    EXPECT_NE(error.find(empty.string() + "/"), std::string::npos) << error;

    // The data folder named, from a working directory without it: the flight runs.
    std::filesystem::current_path(empty);
    options.data_dir = data.string();
    push_confirmed_exit();
    const std::string run_error = travel_error(screen, options);
    std::filesystem::current_path(data);
    EXPECT_EQ(run_error, "");
}

// ---- The mixer as the host left it ----

// Volumes a host gave the music and its eight channels, all unlike the flight's own levels.
constexpr int HOST_MUSIC_VOLUME = 77;
constexpr std::array<int, MIXER_CHANNELS> HOST_CHANNEL_VOLUMES{120, 100, 90, 80, 70, 60, 50, 40};

TEST_F(HostTravelTest, TheRunLeavesTheMixerAsTheHostLeftItHoweverItEnds) {
    const WindowPtr window = host_window();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    struct Ending {
        const char* name;
        bool confirm_exit;
        bool data_missing;
    };
    // The exit confirmed with every sound paused, the window closed with the loops and the
    // music playing, and a flight that fails while it is built.
    for (const Ending ending :
         {Ending{"confirmed exit", true, false}, Ending{"window closed", false, false},
          Ending{"missing asset", false, true}}) {
        SCOPED_TRACE(ending.name);
        Mix_VolumeMusic(HOST_MUSIC_VOLUME);
        for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
            Mix_Volume(channel, HOST_CHANNEL_VOLUMES[static_cast<std::size_t>(channel)]);
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        TravelOptions options;
        if (ending.data_missing) {
            options.data_dir = empty_folder().string();
        } else if (ending.confirm_exit) {
            push_confirmed_exit();
        } else {
            push_window_close();
        }
        const std::string error = travel_error(screen, options);
        EXPECT_EQ(error.empty(), !ending.data_missing) << error;

        EXPECT_EQ(Mix_VolumeMusic(-1), HOST_MUSIC_VOLUME);
        for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
            EXPECT_EQ(Mix_Volume(channel, -1),
                      HOST_CHANNEL_VOLUMES[static_cast<std::size_t>(channel)])
                << "channel " << channel;
        }
        EXPECT_EQ(Mix_PausedMusic(), 0);
        EXPECT_EQ(Mix_Paused(-1), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << "the flight's music plays on";
        EXPECT_EQ(Mix_Playing(-1), 0) << "the flight's sounds play on";
    }
}

// ---- Closing events handed back ----

bool is_closing(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// The window closes and quit requests in SDL's queue, in order, as "close <id>" or "quit".
std::vector<std::string> queued_closing_events() {
    std::vector<std::string> found;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            found.emplace_back("quit");
        } else if (is_closing(event)) {
            found.push_back("close " + std::to_string(event.window.windowID));
        }
    }
    return found;
}

SDL_Event key_press(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.state = SDL_PRESSED;
    return event;
}

// Every close and quit the run took from the queue is there again after it, once each and in
// order, whether it ended the flight or the exit confirmation let it pass.
TEST_F(HostTravelTest, EveryCloseOrQuitTheRunTookIsInTheQueueAgainAfterIt) {
    const WindowPtr window = host_window();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window.get());
    const std::string close = "close " + std::to_string(id);
    SDL_Event window_close{};
    window_close.type = SDL_WINDOWEVENT;
    window_close.window.event = SDL_WINDOWEVENT_CLOSE;
    window_close.window.windowID = id;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const SDL_Event enter = key_press(SDLK_RETURN);
    const SDL_Event escape = key_press(SDLK_ESCAPE);

    struct Case {
        const char* name;
        std::vector<SDL_Event> pushed;
        std::vector<std::string> handed_back;
    };
    const std::vector<Case> cases = {
        // The host's last window closed: SDL queues the close and then the quit request.
        {"last window closed", {window_close, quit}, {close, "quit"}},
        {"quit requested", {quit}, {"quit"}},
        // Ended by the player: nothing to hand back.
        {"exit confirmed", {enter, escape, enter}, {}},
        // The confirmation ignores the close; the player's answer ends the run.
        {"closed under the confirmation, then exit confirmed",
         {enter, escape, window_close, quit, enter},
         {close, "quit"}},
        // The first quit is ignored, the second one, once the confirmation is gone, ends the run.
        {"quit ignored, then quit again",
         {enter, escape, window_close, quit, escape, window_close, quit},
         {close, "quit", close, "quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (const SDL_Event& event : c.pushed) {
            push(event);
        }
        EXPECT_EQ(travel_error(screen, {}), "");
        EXPECT_EQ(queued_closing_events(), c.handed_back);
    }
}

// ---- The counters ----

TEST_F(HostTravelTest, TheCountersAreReadBetweenTravelsAndCarryOver) {
    counters().asteroids_destroyed = 3;
    counters().points = 1250;
    counters().score = 410;
    const WindowPtr window = host_window();
    SDL_Surface* screen = SDL_GetWindowSurface(window.get());
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    push_confirmed_exit();
    ASSERT_EQ(travel_error(screen, {}), "");
    const TravelCounters read = travel_counters();
    EXPECT_EQ(read.asteroids_destroyed, 3);
    EXPECT_EQ(read.points, 1250);
    EXPECT_EQ(read.score, 410);
}

}  // namespace
}  // namespace quarlen::test
