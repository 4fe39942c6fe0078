#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace quarlen {

// Finds the folder the game's images/, sounds/ and fonts/ are loaded from. The game loads them by
// relative path, so the stand-alone game makes this folder its working directory before it loads
// anything: a start from a shortcut, another folder or a launcher then finds them all the same.
class DataFolderSearch {
  public:
    // executable_folder: the folder that holds the running program, absent when it is unknown.
    explicit DataFolderSearch(std::optional<std::filesystem::path> executable_folder);

    // The folders tried, in order: the working directory, the executable's folder, and the
    // installed data folder (<prefix>/share/games/quarlen-fps beside
    // <prefix>/lib/games/quarlen-fps/quarlen-fps).
    std::vector<std::filesystem::path> candidates() const;

    // The first candidate that holds the data; absent when none does.
    std::optional<std::filesystem::path> find() const;

    // Whether the folder has the images/, sounds/ and fonts/ folders of the game. A folder with
    // one asset missing still counts, so that the load of that asset names it.
    static bool holds_game_data(const std::filesystem::path& folder);

    // The running program's folder, as SDL reports it; absent when SDL cannot tell.
    static std::optional<std::filesystem::path> running_program_folder();

    // Makes the data folder of the running program the working directory. When no folder holds
    // the data, or it cannot be entered, the working directory stays, and the first asset load
    // reports what is missing.
    static void enter_for_running_program();

  private:
    std::optional<std::filesystem::path> executable_folder_;
};

}  // namespace quarlen
