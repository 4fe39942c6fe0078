#pragma once

namespace quarlen {

// On Windows the game is a GUI program, so a start from Explorer opens no console window; started
// from a console it has none of its own either. When standard output or standard error leads
// nowhere, this attaches to the console of the program that started the game (if there is one)
// and points the stream there, so the result line and an error line still reach it. A redirected
// or piped stream is left as it is. Elsewhere the streams are left as they are.
//
// Returns whether standard error now reaches someone: a console or terminal, or a file or pipe the
// caller set up. It does not when the game was started from Explorer, a shortcut or a desktop
// launcher, whose output goes nowhere (Windows) or to a log the player never sees (Linux).
bool reach_parent_console();

#ifndef _WIN32
// Whether an open descriptor is a terminal, a regular file or a pipe: where a person or the caller
// reads. Closed descriptors, /dev/null and sockets (a desktop session's journal) are not.
bool descriptor_is_read(int descriptor);
#endif

}  // namespace quarlen
