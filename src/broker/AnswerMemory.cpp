#include "AnswerMemory.h"

#include <cstdlib> // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepMemoryForLargeAnswers() {
#if defined(__GLIBC__)
    // Blocks up to the largest size the heap serves come from it, and up to 256 MiB of freed heap
    // stays in the process: a 64 MiB answer in lines, with its list, needs about 180 MiB. Fixing
    // both also stops the library adjusting them as large blocks come and go.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
