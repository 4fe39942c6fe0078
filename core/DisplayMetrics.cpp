/*
 * Asks the system for the primary display's size and rejects one that isn't positive.
 */
#include "core/DisplayMetrics.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quarlen {

bool primary_display_size(int& width, int& height) {
#ifdef _WIN32
    SetProcessDPIAware();
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    return width > 0 && height > 0;
#else
    SDL_Rect bounds;
    // On this failure width and height keep the caller's values.
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        return false;
    }
    width = bounds.w;
    height = bounds.h;
    return width > 0 && height > 0;
#endif
}

}  // namespace quarlen
