/*
 * Runs a program to its end under a time limit and gathers its output and its way of ending. The
 * run prepares the environment and arguments, forks, and execs in the child with standard output
 * and error sent into two pipes. The parent then alternates between draining the pipes and asking
 * whether the child has ended, sending SIGTERM or SIGKILL when a limit passes. Once the child is
 * reaped, what the pipes still hold is read and the wait status is decoded into the outcome.
 */
#include "tests/game/ChildProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace quarlen::test {

namespace {

using Clock = std::chrono::steady_clock;

class Pipe {
  public:
    Pipe() {
        if (pipe(fds_) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_read();
        close_write();
    }
    int read_end() const { return fds_[0]; }
    int write_end() const { return fds_[1]; }
    void close_read() { close_fd(fds_[0]); }
    void close_write() { close_fd(fds_[1]); }

  private:
    // Resets the descriptor to -1, so a write end closed early by the run is not closed again by
    // the destructor, when the number may already belong to another file.
    static void close_fd(int& fd) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    int fds_[2] = {-1, -1};
};

std::vector<std::string> merged_environment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // An entry without an equals sign gives npos, and the whole text is then its name.
        const std::string name = text.substr(0, text.find('='));
        if (!overrides.contains(name)) {
            result.push_back(text);
        }
    }
    for (const auto& [name, value] : overrides) {
        if (!value.empty()) {
            result.push_back(name + "=" + value);
        }
    }
    return result;
}

// Drains whatever is ready on the open pipes; closes a pipe at its end of file.
void drain(std::vector<pollfd>& polled, std::string* sinks[2], int timeout_ms) {
    if (poll(polled.data(), polled.size(), timeout_ms) <= 0) {
        return;
    }
    char buffer[4096];
    for (std::size_t i = 0; i < polled.size(); ++i) {
        if (polled[i].fd < 0 || (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const ssize_t count = read(polled[i].fd, buffer, sizeof buffer);
        if (count > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            // Zero is end of file. poll skips a negative descriptor, so this only retires the
            // entry; the Pipe still owns and closes the real one.
            polled[i].fd = -1;
        }
    }
}

}  // namespace

std::vector<std::string> ChildProcess::Outcome::error_lines() const {
    std::vector<std::string> lines;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string ChildProcess::Outcome::describe() const {
    std::ostringstream text;
    if (timed_out) {
        text << "timed out; ";
    }
    if (exit_code) {
        text << "exit " << *exit_code;
    }
    if (signal) {
        text << "signal " << *signal << " (" << strsignal(*signal) << ")";
    }
    text << "; stdout [" << out << "]; stderr [" << err << "]";
    return text.str();
}

ChildProcess::Outcome ChildProcess::run(const Options& options) {
    // Everything the child needs is prepared before fork: only async-signal-safe calls may run
    // between fork and exec in a process that has other threads (the audio mixer's).
    const std::vector<std::string> environment = merged_environment(options.environment);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        // These pointers reach into the strings of the environment vector, which must stay alive
        // and unchanged until the exec.
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(options.program.c_str()), nullptr};

    Pipe out_pipe;
    Pipe err_pipe;
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        if (chdir(options.directory.c_str()) != 0 ||
            dup2(out_pipe.write_end(), STDOUT_FILENO) < 0 ||
            dup2(err_pipe.write_end(), STDERR_FILENO) < 0) {
            _exit(126);
        }
        close(out_pipe.read_end());
        close(err_pipe.read_end());
        // execve searches no PATH and returns only on failure: a relative program path is resolved
        // from the new directory, and a failed start shows up as exit code 127.
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    // If the parent kept its write ends open, the pipes would never reach end of file.
    out_pipe.close_write();
    err_pipe.close_write();

    Outcome outcome;
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    std::vector<pollfd> polled = {{out_pipe.read_end(), POLLIN, 0},
                                  {err_pipe.read_end(), POLLIN, 0}};
    const auto start = Clock::now();
    bool terminated = false;
    int status = 0;
    while (true) {
        drain(polled, sinks, 10);
        // Draining comes first on each pass, so a child that fills a pipe is not left blocked on
        // its write.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        const auto elapsed = Clock::now() - start;
        if (!terminated && options.terminate_after && elapsed >= *options.terminate_after) {
            kill(pid, SIGTERM);
            terminated = true;
        }
        if (elapsed >= options.time_limit) {
            outcome.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
    }
    // Collect what is still buffered in the pipes after the child's end.
    while (polled[0].fd >= 0 || polled[1].fd >= 0) {
        const std::size_t before = outcome.out.size() + outcome.err.size();
        drain(polled, sinks, 100);
        // A process started by the child may still hold a write end, so end of file may never
        // come; a pass that adds nothing, with nothing ready after it, ends the loop.
        if (outcome.out.size() + outcome.err.size() == before && poll(polled.data(), 2, 0) <= 0) {
            break;
        }
    }
    if (WIFEXITED(status)) {
        outcome.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

}  // namespace quarlen::test
