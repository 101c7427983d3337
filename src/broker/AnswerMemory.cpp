#include "AnswerMemory.h"

#include <cstdlib> // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepMemoryForLargeAnswers() {
#if defined(__GLIBC__)
    // Every block comes from the heap, and up to 256 MiB of freed heap stays in the process: a
    // 64 MiB answer in lines, with its list, needs about 180 MiB. The list of a large answer
    // outgrows the largest block the library would otherwise take from the heap, and a block of
    // its own would be mapped afresh, and faulted in afresh, for every answer as it grows. Fixing
    // both also stops the library adjusting them as large blocks come and go.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
