#pragma once

#include "platform/Sdl.h"

#include <string>

namespace quarlen {

// Relative path of the game font.
inline constexpr const char* GAME_FONT_PATH = "fonts/orbitron_medium.ttf";

// The game font at a pixel size. Opened sizes are kept in a process-wide cache (opening a face is
// far too slow to do per frame); release_fonts() empties it before TTF_Quit. Throws GameError
// naming the file when the font cannot be opened. A size below 1 counts as 1.
TTF_Font* game_font(int pixel_size);
void release_fonts();

// Text rendered anti-aliased with the game font, as an ARGB8888 image with blend mode BLEND. An
// empty text gives an image 0 pixels wide and the font's height.
SurfacePtr render_text(int pixel_size, const std::string& text, SDL_Color color);
// Width and height the text would have.
SDL_Point text_size(int pixel_size, const std::string& text);

}  // namespace quarlen
