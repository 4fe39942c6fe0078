#pragma once

#include <string>

struct SDL_Window;

namespace quarlen {

// Tells the player why the stand-alone game stopped: one line on standard error, and, when nobody
// reads standard error (a start from Explorer, a shortcut or a desktop launcher), the same line in
// a message box, so that a failed start never ends in silence.
class FatalErrorReport {
  public:
    // error_stream_read: whether standard error reaches a terminal, a console, or a file or pipe
    // the caller set up; only when it does not is the message box shown.
    explicit FatalErrorReport(bool error_stream_read);

    // Whether tell shows a message box besides writing the line.
    bool shows_dialog() const { return !error_stream_read_; }

    // Writes the line on standard error; shows it in a message box over window (or on its own when
    // window is null) if nobody reads standard error, and returns once the player closes it.
    void tell(const std::string& line, SDL_Window* window) const;

  private:
    bool error_stream_read_;
};

}  // namespace quarlen
