#include "tests/game/ChildProcess.h"

#include "core/Settings.h"
#include "platform/GameError.h"
#include "scene/EnergyRing.h"
#include "scene/Moon.h"
#include "tests/support/TestSdl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarlen::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path GAME_BINARY = QUARLEN_FPS_BINARY;
const fs::path GAME_FOLDER = QUARLEN_GAME_FOLDER;
const char* const ASSET_FOLDERS[] = {"images", "sounds", "fonts"};

enum class Fault { missing, empty, truncated, text, directory };

std::string fault_name(Fault fault) {
    switch (fault) {
        case Fault::missing:
            return "missing";
        case Fault::empty:
            return "empty";
        case Fault::truncated:
            return "truncated";
        case Fault::text:
            return "text";
        case Fault::directory:
            return "directory";
    }
    return "?";
}

// A throw-away game folder: links to the built assets, one of which can be spoiled.
class ScratchGameFolder {
  public:
    ScratchGameFolder() {
        std::string pattern = (fs::temp_directory_path() / "quarlen-assets-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        root_ = pattern;
        for (const char* folder : ASSET_FOLDERS) {
            fs::create_directory(root_ / folder);
            for (const auto& entry : fs::directory_iterator(GAME_FOLDER / folder)) {
                fs::create_symlink(fs::absolute(entry.path()),
                                   root_ / folder / entry.path().filename());
            }
        }
    }
    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;
    ~ScratchGameFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void spoil(const std::string& asset, Fault fault) const {
        const fs::path target = root_ / asset;
        const fs::path original = GAME_FOLDER / asset;
        fs::remove(target);
        switch (fault) {
            case Fault::missing:
                break;
            case Fault::empty:
                std::ofstream(target, std::ios::binary);
                break;
            case Fault::truncated: {
                // The first half: headers intact, data cut off.
                std::ifstream in(original, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
                bytes.resize(bytes.size() / 2);
                std::ofstream(target, std::ios::binary) << bytes;
                break;
            }
            case Fault::text:
                std::ofstream(target) << "This is a note about the game, not a game asset.\n"
                                      << "Nothing here decodes as an image, a sound or a font.\n";
                break;
            case Fault::directory:
                fs::create_directory(target);
                break;
        }
    }

    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

ChildProcess::Outcome run_game(const fs::path& folder,
                               std::map<std::string, std::string> environment,
                               std::optional<std::chrono::milliseconds> terminate_after = {}) {
    ChildProcess::Options options;
    options.program = GAME_BINARY.string();
    options.directory = folder.string();
    options.environment = std::move(environment);
    options.terminate_after = terminate_after;
    return ChildProcess::run(options);
}

const std::map<std::string, std::string> HEADLESS = {{"SDL_VIDEODRIVER", "dummy"},
                                                     {"SDL_AUDIODRIVER", "dummy"}};

// libpng and libmpg123 report damaged data on standard error themselves before SDL_image or
// SDL_mixer return the failure; that text is theirs, and the game's own line still follows it.
bool is_library_diagnostic(const std::string& line) {
    return line.starts_with("libpng error: ") || line.starts_with("libpng warning: ") ||
           line.starts_with("Note: ");
}

// A fatal start: a non-zero exit of its own, no result line, and one line of the game's on
// standard error, last, naming what failed.
void expect_clean_failure(const ChildProcess::Outcome& outcome, const std::string& must_name) {
    EXPECT_FALSE(outcome.timed_out) << outcome.describe();
    EXPECT_FALSE(outcome.signal.has_value()) << outcome.describe();
    ASSERT_TRUE(outcome.exit_code.has_value()) << outcome.describe();
    EXPECT_NE(*outcome.exit_code, 0) << outcome.describe();
    EXPECT_EQ(outcome.out, "") << outcome.describe();
    const auto lines = outcome.error_lines();
    ASSERT_FALSE(lines.empty()) << outcome.describe();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(is_library_diagnostic(lines[i])) << "unexpected line: " << lines[i];
    }
    EXPECT_TRUE(lines.back().starts_with("quarlen-fps: ")) << lines.back();
    EXPECT_NE(lines.back().find(must_name), std::string::npos)
        << "the error line should name '" << must_name << "': " << lines.back();
}

// Whether text is exactly one result line: {'duration': <seconds>} and a newline.
bool is_result_line(const std::string& text) {
    const std::string head = "{'duration': ";
    const std::string tail = "}\n";
    if (!text.starts_with(head) || !text.ends_with(tail) ||
        text.size() <= head.size() + tail.size()) {
        return false;
    }
    const std::string number = text.substr(head.size(), text.size() - head.size() - tail.size());
    char* end = nullptr;
    const double seconds = std::strtod(number.c_str(), &end);
    return end == number.c_str() + number.size() && seconds >= 0;
}

// A run ended from outside on the controls screen: a zero exit and the result line alone.
void expect_normal_run(const ChildProcess::Outcome& outcome) {
    ASSERT_EQ(outcome.exit_code, std::optional<int>(0)) << outcome.describe();
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(is_result_line(outcome.out)) << outcome.out;
}

struct AssetCase {
    std::string asset;
    Fault fault;
    // A cut WAV is a shorter sound and a cut font still holds the glyphs the game draws: both
    // load, and the game must simply play on.
    bool still_plays = false;
};

// Every asset the game loads before its first frame, with the faults that fit its kind.
std::vector<AssetCase> startup_asset_cases() {
    const std::vector<std::string> images = {
        "images/cockpit.png",     "images/background.png",  "images/logo_big.png",
        "images/moon.png",        "images/asteroid_01.png", "images/asteroid_02.png",
        "images/asteroid_03.png", "images/asteroid_04.png", "images/asteroid_05.png"};
    const std::vector<std::string> mp3s = {
        "sounds/explosion_space.mp3", "sounds/whoosh.mp3",       "sounds/ship_ambiance.mp3",
        "sounds/ship_low_amb.mp3",    "sounds/cannon.mp3",       "sounds/explode_asteroid.mp3",
        "sounds/recharge.mp3",        "sounds/empty_cannon.mp3", "sounds/background_music.mp3"};
    std::vector<AssetCase> cases;
    for (const auto& image : images) {
        for (Fault fault : {Fault::missing, Fault::empty, Fault::truncated, Fault::text}) {
            cases.push_back({image, fault});
        }
    }
    cases.push_back({"images/cockpit.png", Fault::directory});
    for (const auto& sound : mp3s) {
        // A cut MP3 is still a shorter MP3, so it has no truncated case.
        for (Fault fault : {Fault::missing, Fault::empty, Fault::text}) {
            cases.push_back({sound, fault});
        }
    }
    for (Fault fault :
         {Fault::missing, Fault::empty, Fault::truncated, Fault::text, Fault::directory}) {
        const bool loads = fault == Fault::truncated;
        cases.push_back({"sounds/eng_loop_matched.wav", fault, loads});
        cases.push_back({"fonts/orbitron_medium.ttf", fault, loads});
    }
    return cases;
}

class AssetFailureTest : public ::testing::TestWithParam<AssetCase> {};

TEST_P(AssetFailureTest, StopsWithOneLineNamingTheFile) {
    const ScratchGameFolder folder;
    folder.spoil(GetParam().asset, GetParam().fault);
    // Should a spoiled asset load after all, the run is ended from outside instead of hanging.
    const auto outcome = run_game(folder.root(), HEADLESS, GetParam().still_plays ? 3s : 8s);
    if (GetParam().still_plays) {
        expect_normal_run(outcome);
    } else {
        expect_clean_failure(outcome, GetParam().asset);
    }
}

INSTANTIATE_TEST_SUITE_P(AssetStartUp, AssetFailureTest, ::testing::ValuesIn(startup_asset_cases()),
                         [](const auto& info) {
                             std::string name =
                                 info.param.asset + "_" + fault_name(info.param.fault);
                             for (char& c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(AssetStartUpTest, IntactFolderRunsUntilClosedAndPrintsOnlyTheResult) {
    const ScratchGameFolder folder;
    // SDL turns SIGTERM into a window close, which ends the flight on the controls screen.
    expect_normal_run(run_game(folder.root(), HEADLESS, 3s));
}

struct PlatformCase {
    std::string name;
    std::map<std::string, std::string> environment;
    // What the error line must name: the driver that could not be started.
    std::string mentions;
};

class AssetPlatformTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(AssetPlatformTest, MissingDeviceStopsWithOneClearLine) {
    const auto outcome = run_game(GAME_FOLDER, GetParam().environment, 8s);
    expect_clean_failure(outcome, GetParam().mentions);
}

INSTANTIATE_TEST_SUITE_P(
    AssetDevices, AssetPlatformTest,
    ::testing::Values(
        PlatformCase{"NoAudioDriver",
                     {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "nonexistent"}},
                     "nonexistent"},
        PlatformCase{"NoVideoDriver",
                     {{"SDL_VIDEODRIVER", "nonexistent"}, {"SDL_AUDIODRIVER", "dummy"}},
                     "nonexistent"},
        PlatformCase{"X11WithoutDisplay",
                     {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", ""}},
                     "x11"}),
    [](const auto& info) { return info.param.name; });

// Images loaded only late in a flight (the first energy ring, half a minute in) or only with the
// other destination are checked in this process, where they can be reached at once.
class AssetLateLoadTest : public ::testing::TestWithParam<Fault> {
  protected:
    void SetUp() override {
        ensure_sdl();
        previous_ = fs::current_path();
        fs::current_path(folder_.root());
        saved_ring_image_ = std::move(EnergyRing::IMAGE_CACHE);
    }
    void TearDown() override {
        fs::current_path(previous_);
        EnergyRing::IMAGE_CACHE = std::move(saved_ring_image_);
    }

    ScratchGameFolder folder_;

  private:
    fs::path previous_;
    SurfacePtr saved_ring_image_;
};

TEST_P(AssetLateLoadTest, EnergyRingImage) {
    folder_.spoil("images/energy.png", GetParam());
    try {
        EnergyRing ring(1280, 720, make_settings(1280, 720));
        FAIL() << "a spoiled ring image was accepted";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("images/energy.png"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(EnergyRing::IMAGE_CACHE, nullptr)
        << "a failed load must leave the cache empty for a retry";
}

TEST_P(AssetLateLoadTest, MarsImage) {
    folder_.spoil("images/mars.png", GetParam());
    try {
        Moon mars(1280, 720, true);
        FAIL() << "a spoiled planet image was accepted";
    } catch (const GameError& error) {
        EXPECT_NE(std::string(error.what()).find("images/mars.png"), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(AssetFaults, AssetLateLoadTest,
                         ::testing::Values(Fault::missing, Fault::empty, Fault::truncated,
                                           Fault::text, Fault::directory),
                         [](const auto& info) { return fault_name(info.param); });

}  // namespace
}  // namespace quarlen::test
