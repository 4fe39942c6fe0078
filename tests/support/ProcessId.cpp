/*
 * Wraps the platform's process-id call, _getpid on Windows and getpid elsewhere, as an int.
 */
#include "tests/support/ProcessId.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quarlen::test {

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

}  // namespace quarlen::test
