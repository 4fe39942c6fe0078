/*
 * Looks for the asset folders in the working directory first, then in places worked out from the
 * executable's own location, and stops at the first folder that has them all. The working
 * directory belongs to the whole process, so entering the result changes how every later relative
 * path resolves.
 */
#include "app/DataFolderSearch.h"

#include <SDL.h>

#include <string>
#include <system_error>
#include <utility>

namespace quarlen {

namespace fs = std::filesystem;

namespace {
const char* const DATA_SUBFOLDERS[] = {"images", "sounds", "fonts"};
// From <prefix>/lib/games/quarlen-fps/, the installed data folder.
const char* const INSTALLED_DATA_FROM_EXECUTABLE = "../../../share/games/quarlen-fps";

bool is_folder(const fs::path& path) {
    // With an error code, a missing or unreadable path gives false instead of throwing, so the
    // search moves on to the next candidate.
    std::error_code error;
    return fs::is_directory(path, error);
}
}  // namespace

DataFolderSearch::DataFolderSearch(std::optional<fs::path> executable_folder)
    : executable_folder_(std::move(executable_folder)) {}

std::vector<fs::path> DataFolderSearch::candidates() const {
    std::vector<fs::path> folders = {fs::path(".")};
    if (executable_folder_) {
        folders.push_back(*executable_folder_);
        // The three ".." steps drop quarlen-fps, games and lib: /usr/lib/games/quarlen-fps becomes
        // /usr/share/games/quarlen-fps. This works on the text alone, so the folder need not
        // exist.
        folders.push_back(
            (*executable_folder_ / INSTALLED_DATA_FROM_EXECUTABLE).lexically_normal());
    }
    return folders;
}

std::optional<fs::path> DataFolderSearch::find() const {
    for (const fs::path& folder : candidates()) {
        if (holds_game_data(folder)) {
            return folder;
        }
    }
    return std::nullopt;
}

bool DataFolderSearch::holds_game_data(const fs::path& folder) {
    for (const char* subfolder : DATA_SUBFOLDERS) {
        if (!is_folder(folder / subfolder)) {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> DataFolderSearch::running_program_folder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::nullopt;
    }
    // SDL gives UTF-8 on every system; on Windows a plain char path would be read as the ANSI
    // code page and garble a folder name outside it.
    const std::string utf8 = base;
    // The string holds its own copy by now, so SDL's buffer can be freed.
    SDL_free(base);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

void DataFolderSearch::enter_for_running_program() {
    const std::optional<fs::path> folder = DataFolderSearch(running_program_folder()).find();
    if (folder && *folder != fs::path(".")) {
        std::error_code ignored;
        fs::current_path(*folder, ignored);
    }
}

}  // namespace quarlen
