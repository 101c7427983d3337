#include "AnswerMemory.h"

#include <cstdint>
#include <cstdlib> // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__)
constexpr std::size_t MiB = 1024 * 1024;

// The heap grows by this much beyond what it needs at once, and what it grows by now is marked
// for huge pages: a first large answer otherwise faults its memory in one small page at a time,
// tens of thousands of faults that took half its time. Only address space is taken; memory comes
// as it is written.
constexpr std::size_t HeapReserve = 192 * MiB;
constexpr std::uintptr_t HugePage = 2 * MiB;

void reserveHugePageHeap() {
#if defined(MADV_HUGEPAGE)
    mallopt(M_TOP_PAD, int(HeapReserve));
    // A block bigger than any the heap can serve yet makes it grow now, by the reserve.
    void *const grown = std::malloc(4 * MiB);
    if (!grown)
        return;
    const auto from = (reinterpret_cast<std::uintptr_t>(grown) + HugePage - 1) & ~(HugePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(HugePage - 1);
    std::free(grown);
    // A heap the library had to place elsewhere than at the break is left as it is.
    if (from < to)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}
#endif

} // namespace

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
    reserveHugePageHeap();
#endif
}
