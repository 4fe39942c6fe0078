#include "tests/game/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace quarlen::test::start_anywhere {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path GAME_BINARY = QUARLEN_FPS_BINARY;
const fs::path GAME_FOLDER = QUARLEN_GAME_FOLDER;
const char* const ASSET_FOLDERS[] = {"images", "sounds", "fonts"};

const std::map<std::string, std::string> HEADLESS = {{"SDL_VIDEODRIVER", "dummy"},
                                                     {"SDL_AUDIODRIVER", "dummy"}};

// A throw-away folder removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quarlen-start-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        root_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

    // A copy of the game binary at path (under the root): the running program's folder is where
    // the file really is, so a link would lead the game back to the build's own folder.
    fs::path copy_binary(const fs::path& path) const {
        fs::create_directories((root_ / path).parent_path());
        fs::copy_file(GAME_BINARY, root_ / path);
        return root_ / path;
    }
    // Links to the built asset folders in folder (under the root).
    void link_assets(const fs::path& folder) const {
        fs::create_directories(root_ / folder);
        for (const char* assets : ASSET_FOLDERS) {
            fs::create_directory_symlink(GAME_FOLDER / assets, root_ / folder / assets);
        }
    }

  private:
    fs::path root_;
};

ChildProcess::Outcome run(const fs::path& program, const fs::path& directory,
                          const std::map<std::string, std::string>& environment,
                          std::optional<std::chrono::milliseconds> terminate_after = 3s) {
    ChildProcess::Options options;
    options.program = program.string();
    options.directory = directory.string();
    options.environment = environment;
    options.terminate_after = terminate_after;
    return ChildProcess::run(options);
}

// A run that played until it was closed from outside: a zero exit and the result line alone.
void expect_played(const ChildProcess::Outcome& outcome) {
    ASSERT_EQ(outcome.exit_code, std::optional<int>(0)) << outcome.describe();
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(outcome.out.starts_with("{'duration': ")) << outcome.describe();
}

// A start that stopped on its own with a non-zero exit, no result line, and one error line.
void expect_stopped(const ChildProcess::Outcome& outcome, const std::string& must_name) {
    EXPECT_FALSE(outcome.timed_out) << outcome.describe();
    ASSERT_TRUE(outcome.exit_code.has_value()) << outcome.describe();
    EXPECT_NE(*outcome.exit_code, 0) << outcome.describe();
    EXPECT_EQ(outcome.out, "");
    const auto lines = outcome.error_lines();
    ASSERT_EQ(lines.size(), 1u) << outcome.describe();
    EXPECT_TRUE(lines[0].starts_with("quarlen-fps: ")) << lines[0];
    EXPECT_NE(lines[0].find(must_name), std::string::npos) << lines[0];
}

TEST(StartAnywhere, FromAnotherFolderTheGameFindsTheDataBesideIt) {
    const ScratchFolder elsewhere;
    expect_played(run(GAME_BINARY, elsewhere.root(), HEADLESS));
    expect_played(run(GAME_BINARY, "/", HEADLESS));
}

TEST(StartAnywhere, InstalledTheGameFindsItsSharedDataFolder) {
    const ScratchFolder prefix;
    const fs::path binary = prefix.copy_binary("lib/games/quarlen-fps/quarlen-fps");
    prefix.link_assets("share/games/quarlen-fps");
    expect_played(run(binary, "/", HEADLESS));
    // As the Debian package's launcher starts it: from the data folder itself.
    expect_played(run(binary, prefix.root() / "share/games/quarlen-fps", HEADLESS));
}

TEST(StartAnywhere, WithNoDataAnywhereTheFirstAssetIsNamed) {
    const ScratchFolder alone;
    const fs::path binary = alone.copy_binary("bin/quarlen-fps");
    const auto outcome = run(binary, alone.root(), HEADLESS, 8s);
    expect_stopped(outcome, "quarlen-fps: ");
    const std::string line = outcome.err;
    EXPECT_TRUE(line.find("'images/") != std::string::npos ||
                line.find("'sounds/") != std::string::npos ||
                line.find("'fonts/") != std::string::npos)
        << "the error should name the asset it could not load: " << line;
}

TEST(StartAnywhere, WithoutADisplayTheGameStopsAtOnce) {
    // No terminate_after: a game that ran on an invisible display would hit the time limit.
    const auto outcome = run(GAME_BINARY, GAME_FOLDER,
                             {{"SDL_VIDEODRIVER", ""},
                              {"DISPLAY", ""},
                              {"WAYLAND_DISPLAY", ""},
                              {"SDL_AUDIODRIVER", "dummy"}},
                             std::nullopt);
    expect_stopped(outcome, "cannot open the display");
}

}  // namespace
}  // namespace quarlen::test::start_anywhere
