#pragma once

#include <SDL.h>

namespace quarlen {

// Size of the primary display in physical pixels. On Windows the process is declared DPI-aware
// first so that scaled desktops report their real size; elsewhere SDL's display bounds serve (the
// video subsystem must be initialised). Returns false when no display can be queried.
bool primary_display_size(int& width, int& height);

}  // namespace quarlen
