#include "platform/core/heap_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace sl {
namespace {

// Where the heap began, from the process's map of its memory (0 when it cannot be told).
std::uintptr_t heapStart() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (!line.ends_with("[heap]")) continue;
        std::istringstream range(line);
        std::uintptr_t start = 0;
        range >> std::hex >> start;
        return start;
    }
    return 0;
}

}  // namespace

void preferHugeHeapPages() {
    static std::uintptr_t marked = 0;  // the heap below this is marked
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The heap grows in long steps, so that whole huge pages fit in what it adds.
        mallopt(M_TOP_PAD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        marked = heapStart();
    }
    if (marked == 0) return;
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (top <= marked) return;
    // Unsupported or refused: the heap keeps small pages, nothing else changes.
    madvise(reinterpret_cast<void*>(marked), top - marked, MADV_HUGEPAGE);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    marked = top & ~(page - 1);
}

}  // namespace sl
