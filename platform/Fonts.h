#pragma once

#include "platform/Sdl.h"

#include <cstddef>
#include <string>

namespace quarlen {

// Relative path of the game font.
inline constexpr const char* GAME_FONT_PATH = "fonts/orbitron_medium.ttf";

// The game font at a pixel size, opened once (opening a face is far too slow to do per frame) and
// kept open until release_fonts(), which must run before TTF_Quit: the pointer may be kept. Throws
// GameError naming the file when the font cannot be opened. A size below 1 counts as 1.
TTF_Font* game_font(int pixel_size);
void release_fonts();
// Faces open now (tests and tools).
std::size_t open_font_count();

// Text is rendered and measured with faces that stay open only while among the few sizes
// most recently used (or pinned by game_font()), so text whose size changes every frame does not
// keep a face per size forever.

// Text rendered anti-aliased with the game font, as an ARGB8888 image with blend mode BLEND. An
// empty text gives an image 0 pixels wide and the font's height.
SurfacePtr render_text(int pixel_size, const std::string& text, SDL_Color color);
// Width and height the text would have.
SDL_Point text_size(int pixel_size, const std::string& text);
// The shortest start of the text whose rendering has the whole text's height and matches its
// rendering pixel for pixel in the first `width` columns; the whole text when no shorter start
// does. A label hundreds of pixels high that runs off the frame need not be rendered whole.
std::string visible_start(int pixel_size, const std::string& text, int width);

}  // namespace quarlen
