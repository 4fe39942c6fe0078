/*
 * Reads the process's resident memory from the Linux proc file system.
 */
#include "bench/ResidentMemory.h"

#ifdef __linux__
#include <unistd.h>

#include <fstream>
#endif

namespace quarlen::bench {

long resident_kb() {
#ifdef __linux__
    // statm: total and resident size, in pages.
    std::ifstream statm("/proc/self/statm");
    long total_pages = 0;
    long resident_pages = 0;
    if (!(statm >> total_pages >> resident_pages)) {
        return 0;
    }
    // The page size is taken in kilobytes: with 4096-byte pages, 1000 pages give 4000.
    return resident_pages * (sysconf(_SC_PAGESIZE) / 1024);
#else
    return 0;
#endif
}

}  // namespace quarlen::bench
