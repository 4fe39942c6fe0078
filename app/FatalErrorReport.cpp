#include "app/FatalErrorReport.h"

#include <SDL.h>

#include <iostream>

namespace quarlen {

namespace {
constexpr const char* DIALOG_TITLE = "Quarlen FPS";
}  // namespace

FatalErrorReport::FatalErrorReport(bool error_stream_read)
    : error_stream_read_(error_stream_read) {}

void FatalErrorReport::tell(const std::string& line, SDL_Window* window) const {
    std::cerr << line << std::endl;
    if (!shows_dialog()) {
        return;
    }
    // Without a display to show it on, the dialog fails at once: the line above is all there is.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, DIALOG_TITLE, line.c_str(), window);
}

}  // namespace quarlen
