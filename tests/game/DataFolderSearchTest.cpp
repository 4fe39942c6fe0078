/*
 * Checks how the game's data folder is chosen: which folders count as holding the data, which are
 * tried and in what order, and which one wins. The tests that need real folders build them in a
 * temporary tree that deletes itself, while the candidate list is compared as plain paths. One
 * test changes the process's working directory, which the tree puts back on destruction.
 */
#include "app/DataFolderSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace quarlen::data_folder_test {
namespace {

namespace fs = std::filesystem;

// A throw-away folder tree; the working directory is restored when it goes.
class FolderTree {
  public:
    // The working directory is recorded before anything is created, so the destructor can return
    // to it whatever a test changes in between.
    FolderTree() : previous_(fs::current_path()) {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("quarlen-data-" + std::to_string(seed()));
        fs::create_directories(root_);
    }
    // A copy would delete the same folder in its own destructor, while the other object still
    // relied on it.
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;
    ~FolderTree() {
        // Leave the tree before deleting it, as a test may have made one of its folders the
        // working directory. The error code overload keeps a failed removal from throwing out of
        // the destructor.
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // A folder under the root with the given asset folders in it.
    fs::path folder(const std::string& name, std::initializer_list<const char*> subfolders) const {
        const fs::path path = root_ / name;
        // Creates missing parents too, so a nested name such as "prefix/lib/games/quarlen-fps"
        // works, and an empty list gives a bare folder.
        fs::create_directories(path);
        for (const char* subfolder : subfolders) {
            fs::create_directories(path / subfolder);
        }
        return path;
    }
    const fs::path& root() const { return root_; }

  private:
    fs::path previous_;
    fs::path root_;
};

TEST(DataFolderSearch, HoldsGameDataOnlyWithAllThreeAssetFolders) {
    const FolderTree tree;
    EXPECT_TRUE(
        DataFolderSearch::holds_game_data(tree.folder("all", {"images", "sounds", "fonts"})));
    EXPECT_FALSE(DataFolderSearch::holds_game_data(tree.folder("no-fonts", {"images", "sounds"})));
    EXPECT_FALSE(DataFolderSearch::holds_game_data(tree.folder("empty", {})));
    EXPECT_FALSE(DataFolderSearch::holds_game_data(tree.root() / "does-not-exist"));
    // A file where a folder should be is no asset folder.
    const fs::path spoiled = tree.folder("file-for-folder", {"images", "sounds"});
    std::ofstream(spoiled / "fonts") << "not a folder";
    EXPECT_FALSE(DataFolderSearch::holds_game_data(spoiled));
}

TEST(DataFolderSearch, CandidatesAreWorkingDirectoryExecutableFolderThenInstalledData) {
    const fs::path executable = fs::path("/opt/games/lib/games/quarlen-fps/");
    const auto candidates = DataFolderSearch(executable).candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], fs::path("."));
    EXPECT_EQ(candidates[1], executable);
    // Three levels up from the executable's folder is /opt/games, then share/games/quarlen-fps is
    // added. Paths compare element by element, so a candidate still containing ".." would not
    // match.
    EXPECT_EQ(candidates[2], fs::path("/opt/games/share/games/quarlen-fps"));
    // Without the executable's folder only the working directory is left to try.
    EXPECT_EQ(DataFolderSearch(std::nullopt).candidates(), std::vector<fs::path>{fs::path(".")});
}

TEST(DataFolderSearch, FindTakesTheFirstFolderThatHoldsTheData) {
    const FolderTree tree;
    const char* const all[] = {"images", "sounds", "fonts"};
    const fs::path installed = tree.folder("prefix/share/games/quarlen-fps", {});
    const fs::path executable = tree.folder("prefix/lib/games/quarlen-fps", {});
    const fs::path working = tree.folder("elsewhere", {});
    // Start from an empty folder, so that "." cannot match assets lying wherever the tests were
    // launched.
    fs::current_path(working);
    const DataFolderSearch data(executable);

    EXPECT_EQ(data.find(), std::nullopt) << "no folder holds the data yet";
    // Folders are filled from lowest priority to highest and earlier ones stay complete, so each
    // new result proves precedence. The same object is asked each time, so find() must notice
    // folders filled after it was constructed.
    for (const char* subfolder : all) {
        fs::create_directories(installed / subfolder);
    }
    EXPECT_EQ(data.find(), (executable / "../../../share/games/quarlen-fps").lexically_normal());
    for (const char* subfolder : all) {
        fs::create_directories(executable / subfolder);
    }
    EXPECT_EQ(data.find(), executable);
    for (const char* subfolder : all) {
        fs::create_directories(working / subfolder);
    }
    EXPECT_EQ(data.find(), fs::path("."));
}

TEST(DataFolderSearch, RunningProgramFolderHoldsThisTestProgram) {
    const auto folder = DataFolderSearch::running_program_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(fs::is_directory(*folder)) << folder->string();
    EXPECT_TRUE(folder->is_absolute()) << folder->string();
}

}  // namespace
}  // namespace quarlen::data_folder_test
