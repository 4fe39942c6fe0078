#include "app/ParentConsole.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quarlen {

#ifdef _WIN32
namespace {

// A handle the caller gave (a file, a pipe or a console), not an absent or dead one.
bool leads_somewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

bool reach_parent_console() {
    const bool output = leads_somewhere(STD_OUTPUT_HANDLE);
    const bool error = leads_somewhere(STD_ERROR_HANDLE);
    // Started from Explorer there is no console to attach to: nothing is shown, as for any game.
    if (output && error) {
        return true;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return error;
    }
    // A stream that cannot be reopened led nowhere before either: the game runs all the same.
    if (!output) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!error) {
        return std::freopen("CONOUT$", "w", stderr) != nullptr;
    }
    return true;
}
#else
bool descriptor_is_read(int descriptor) {
    if (isatty(descriptor) != 0) {
        return true;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return false;
    }
    return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode);
}

bool reach_parent_console() {
    return descriptor_is_read(STDERR_FILENO);
}
#endif

}  // namespace quarlen
