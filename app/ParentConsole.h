#pragma once

namespace quarlen {

// On Windows the game is a GUI program, so a start from Explorer opens no console window; started
// from a console it has none of its own either. When standard output or standard error leads
// nowhere, this attaches to the console of the program that started the game (if there is one)
// and points the stream there, so the result line and an error line still reach it. A redirected
// or piped stream is left as it is. Does nothing elsewhere.
void reach_parent_console();

}  // namespace quarlen
