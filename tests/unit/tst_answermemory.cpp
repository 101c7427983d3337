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
    void freedLinesStayInTheProcess_data();
    void freedLinesStayInTheProcess();
};

// The list first: freed lines left in the heap would serve it there whatever the setting.
void TestAnswerMemory::freedLinesStayInTheProcess_data() {
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("blockSize");
    // The list of a 64 MiB answer's lines, larger than any block the library takes from the heap unasked:
    // without the setting it is a mapping of its own, gone when freed.
    QTest::newRow("the list") << 1 << 48 * 1024 * 1024;
    // Its lines: as many blocks of a line's size as it brings, freed together: without the
    // setting the C library hands all but a little of them back to the system.
    QTest::newRow("the lines") << 1000000 << 160;
}

void TestAnswerMemory::freedLinesStayInTheProcess() {
#if defined(ANSWER_MEMORY_OWN_ALLOCATOR)
    QSKIP("the sanitizer's allocator stands in for the C library's");
#elif defined(__GLIBC__)
    QFETCH(int, blocks);
    QFETCH(int, blockSize);
    KeepMemoryForLargeAnswers();
    std::vector<void *> allocated(static_cast<std::size_t>(blocks));
    for (void *&block : allocated)
        block = std::malloc(std::size_t(blockSize));
    const std::size_t before = mallinfo2().fordblks;
    for (void *block : allocated)
        std::free(block);
    QCOMPARE_GE(mallinfo2().fordblks, before + std::size_t(blocks) * std::size_t(blockSize));
#else
    QSKIP("the setting is made for the GNU C library only");
#endif
}

QTEST_APPLESS_MAIN(TestAnswerMemory)
#include "tst_answermemory.moc"
