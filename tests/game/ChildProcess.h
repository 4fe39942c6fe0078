#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarlen::test {

// Runs a program as a child process and collects what it leaves behind: its exit status or the
// signal that ended it, and everything it wrote on standard output and standard error.
class ChildProcess {
  public:
    struct Options {
        std::string program;
        // Working directory of the child.
        std::string directory = ".";
        // Set in the child on top of this process's environment; an empty value unsets.
        std::map<std::string, std::string> environment;
        // Sent SIGTERM after this long, to end a run that is meant to go on (SDL turns it into a
        // window close).
        std::optional<std::chrono::milliseconds> terminate_after;
        // Killed outright after this long: a hang.
        std::chrono::milliseconds time_limit{20000};
    };

    struct Outcome {
        // Exit status when the child exited on its own.
        std::optional<int> exit_code;
        // The signal that killed it, when one did.
        std::optional<int> signal;
        bool timed_out = false;
        std::string out;
        std::string err;
        // The non-empty lines of standard error.
        std::vector<std::string> error_lines() const;
        // One line describing the outcome, for failure messages.
        std::string describe() const;
    };

    static Outcome run(const Options& options);
};

}  // namespace quarlen::test
