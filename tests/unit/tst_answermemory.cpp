// The memory of a large answer's lines stays in the process once they are freed.
#include "AnswerMemory.h"

#include <QTest>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ANSWER_MEMORY_OWN_ALLOCATOR 1 // the sanitizer's allocator stands in for the C library's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ANSWER_MEMORY_OWN_ALLOCATOR 1
#endif
#endif

class TestAnswerMemory : public QObject {
    Q_OBJECT
private slots:
    void freedLinesStayInTheProcess();
};

// As many blocks of a line's size as a 64 MiB answer brings, freed together: without the setting
// the C library hands all but a little of them back to the system.
void TestAnswerMemory::freedLinesStayInTheProcess() {
#if defined(ANSWER_MEMORY_OWN_ALLOCATOR)
    QSKIP("the sanitizer's allocator stands in for the C library's");
#elif defined(__GLIBC__)
    KeepMemoryForLargeAnswers();
    constexpr std::size_t Blocks = 1000000, BlockSize = 160;
    std::vector<void *> blocks(Blocks);
    for (void *&block : blocks)
        block = std::malloc(BlockSize);
    const std::size_t before = mallinfo2().fordblks;
    for (void *block : blocks)
        std::free(block);
    QCOMPARE_GE(mallinfo2().fordblks, before + Blocks * BlockSize);
#else
    QSKIP("the setting is made for the GNU C library only");
#endif
}

QTEST_APPLESS_MAIN(TestAnswerMemory)
#include "tst_answermemory.moc"
