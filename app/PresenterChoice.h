#pragma once

#include "platform/Presenter.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace quarlen {

// How the stand-alone game shows its frames: through a renderer with vertical sync, or straight
// through the window's surface.
enum class PresentMode { vsync, surface };

// The mode the environment variable QUARLEN_PRESENT forces ("vsync" or "surface"); none when it
// is unset or empty. Throws GameError for any other value.
std::optional<PresentMode> forced_present_mode();

// Whether the window's display may draw with a graphics card at all: false on an X server without
// direct rendering (neither DRI3 nor DRI2: Xvfb, a display forwarded over ssh), where OpenGL can
// only run in software; true wherever that cannot be told without making a renderer.
bool may_render_in_hardware(SDL_Window* window);

// The presenter for the game's window: the forced mode; else vertical sync when SDL offers a
// hardware-accelerated renderer that does not rasterise in software (SDL's software renderer,
// Mesa's llvmpipe or softpipe), and the window's surface otherwise, which is cheaper than a
// renderer drawn by the processor. Throws GameError when the forced one cannot be made.
std::unique_ptr<Presenter> choose_presenter(SDL_Window* window, std::optional<PresentMode> forced);

}  // namespace quarlen
