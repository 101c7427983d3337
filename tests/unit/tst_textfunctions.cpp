/*
 * Runs tables of inputs and expected results through free text, number and file functions: server
 * dates, numbers with a fallback, text made fit for display, substring counts, line lists, CRC-32
 * checksums and version information. The text tests share nothing. The file tests write into one
 * temporary folder that lasts as long as the test object, so their file names must differ. One
 * test reads the running test program itself, which must therefore carry version information.
 */
#include "QXFn.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestTextFunctions : public QObject {
    Q_OBJECT
private slots:
    void isServerDateText_data();
    void isServerDateText();
    void serverDateTextToNumber_data();
    void serverDateTextToNumber();
    void textToNumberDef_data();
    void textToNumberDef();
    void filteredText_data();
    void filteredText();
    void countOccurrences_data();
    void countOccurrences();
    void copyAndAppendLines();
    void higherAndLower();
    void fileCrc32_data();
    void fileCrc32();
    void fileCrc32OfMissingFile();
    void fileVersionValueOfTheBuiltProgram();
    void fileVersionValueWithoutVersionInformation();

private:
    // Shared by the file tests and removed with the test object. The names "no such file" and
    // "missing.exe" must stay unused in it.
    QTemporaryDir dir;
};

// The rows describe a check of the beginning only: seven digits, then the end or a dot, and after
// the dot the end or a digit. Whatever follows that digit does not matter.
void TestTextFunctions::isServerDateText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("date") << "3240115" << true;
    QTest::newRow("date and hour") << "3240115.1" << true;
    QTest::newRow("date and time") << "3240115.1430" << true;
    QTest::newRow("six digits") << "324011" << false;
    QTest::newRow("letter after date") << "3240115X" << false;
    QTest::newRow("trailing dot") << "3240115." << true;
    QTest::newRow("letter after dot") << "3240115.X" << false;
    QTest::newRow("digit after dot, then anything") << "3240115.1X" << true;
    QTest::newRow("letter inside") << "32A0115" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("short date") << "01/15/24" << false;
}

void TestTextFunctions::isServerDateText() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsServerDateText(text), expected);
}

// Stricter than isServerDateText: "3240115.1X" passes there but gives -1 here. Seven digits cannot
// make a negative number, so -1 is free to mean failure.
void TestTextFunctions::serverDateTextToNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("date") << "3240115" << 3240115.0;
    // The closing zero of the time is lost in the number, so whoever turns 3240115.143 back into
    // text has to pad it to four digits.
    QTest::newRow("date and time") << "3240115.1430" << 3240115.143;
    QTest::newRow("trailing dot") << "3240115." << 3240115.0;
    QTest::newRow("not a date") << "324011" << -1.0;
    QTest::newRow("digit after dot, then letters") << "3240115.1X" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
}

void TestTextFunctions::serverDateTextToNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows a relative difference of about 1 in 10^12, here about 0.000003,
    // which is still far finer than the 0.0001 step of a four-digit time.
    QCOMPARE(ServerDateTextToNumber(text), expected);
}

void TestTextFunctions::textToNumberDef_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("defaultValue");
    QTest::addColumn<double>("expected");
    QTest::newRow("INR") << "2.5" << 999.0 << 2.5;
    QTest::newRow("whole number") << "5" << -1.0 << 5.0;
    QTest::newRow("negative") << "-0.25" << 999.0 << -0.25;
    QTest::newRow("blanks around") << " 3.0 " << 999.0 << 3.0;
    QTest::newRow("empty") << "" << 999.0 << 999.0;
    // The default differs from 2.5, so a parser that stopped at the letter would be noticed.
    QTest::newRow("letters") << "2.5a" << 5.0 << 5.0;
    // A comma is refused both as decimal sign and as thousands separator, whatever the user's
    // locale might make of it.
    QTest::newRow("comma decimal") << "2,5" << -1.0 << -1.0;
    QTest::newRow("thousands separator") << "1,000" << -1.0 << -1.0;
    QTest::newRow("not a number") << "nan" << 999.0 << 999.0;
    QTest::newRow("infinity") << "inf" << 999.0 << 999.0;
}

void TestTextFunctions::textToNumberDef() {
    QFETCH(QString, text);
    QFETCH(double, defaultValue);
    QFETCH(double, expected);
    QCOMPARE(TextToNumberDef(text, defaultValue), expected);
}

void TestTextFunctions::filteredText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tabWidth");
    QTest::addColumn<QString>("expected");
    // A tab fills up to the next multiple of the width: one character and width 8 give 7 blanks.
    QTest::newRow("tab after one character") << "a\tb" << 8 << "a       b";
    // Four characters already stand on a multiple of 4, so the tab adds a full 4 blanks, not none.
    QTest::newRow("tab at a multiple of the width") << "abcd\tb" << 4 << "abcd    b";
    QTest::newRow("tab at the start") << "\tb" << 4 << "    b";
    // The first tab adds 3 blanks to reach column 4, the second 4 more to reach column 8.
    QTest::newRow("two tabs") << "a\t\tb" << 4 << "a       b";
    QTest::newRow("trailing blanks cut to one") << "x   " << 8 << "x ";
    QTest::newRow("trailing tab cut to one blank") << "x\t" << 8 << "x ";
    // CR and LF become one blank each, so a line break leaves two.
    QTest::newRow("line breaks become blanks") << "a\r\nb" << 8 << "a  b";
    QTest::newRow("no-break space") << QString("a") + QChar(160) + "b" << 8 << "a b";
    // Characters from 0x80 to 0x9F leave a question mark each, while the low control characters in
    // the next row vanish without trace.
    QTest::newRow("C1 controls") << QString("a") + QChar(0x85) + QChar(0x9F) + "b" << 8 << "a??b";
    QTest::newRow("other controls dropped") << QString("a") + QChar(7) + QChar(0x1B) + "b" << 8 << "ab";
    QTest::newRow("Latin-1 kept") << "Größe ½" << 8 << "Größe ½";
    QTest::newRow("beyond Latin-1 kept") << "patient’s €5" << 8 << "patient’s €5";
    QTest::newRow("no trailing blank untouched") << "  lead" << 8 << "  lead";
    // The rule for trailing blanks holds for text of nothing else too: one blank remains.
    QTest::newRow("only blanks") << "   " << 8 << " ";
    QTest::newRow("empty") << "" << 8 << "";
}

void TestTextFunctions::filteredText() {
    QFETCH(QString, text);
    QFETCH(int, tabWidth);
    QFETCH(QString, expected);
    QCOMPARE(FilteredText(text, tabWidth), expected);
}

void TestTextFunctions::countOccurrences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("substring");
    QTest::addColumn<int>("expected");
    // The search resumes after each match, so "aaaa" gives 2; QString::count, which lets matches
    // overlap, would give 3.
    QTest::newRow("no overlap") << "aaaa"
                                << "aa" << 2;
    QTest::newRow("odd run") << "aaa"
                             << "aa" << 1;
    // The third one is in lower case and does not count.
    QTest::newRow("spread") << "INR^INR goal^inr"
                            << "INR" << 2;
    QTest::newRow("none") << "abc"
                          << "x" << 0;
    QTest::newRow("longer than text") << "ab"
                                      << "abc" << 0;
    QTest::newRow("empty substring") << "abc"
                                     << "" << 0;
}

void TestTextFunctions::countOccurrences() {
    QFETCH(QString, text);
    QFETCH(QString, substring);
    QFETCH(int, expected);
    QCOMPARE(CountOccurrences(text, substring), expected);
}

void TestTextFunctions::copyAndAppendLines() {
    // Starts with old lines to show that CopyLines replaces the contents while AppendLines keeps
    // them.
    QStringList destination{"old 1", "old 2"};
    CopyLines({"a", "b"}, destination);
    QCOMPARE(destination, (QStringList{"a", "b"}));
    AppendLines({"c"}, destination);
    QCOMPARE(destination, (QStringList{"a", "b", "c"}));
    CopyLines({}, destination);
    QVERIFY(destination.isEmpty());
}

// Values are compared with their sign, not by size alone: -7 is the lower one in either order of
// arguments.
void TestTextFunctions::higherAndLower() {
    QCOMPARE(Higher(3, -7), 3);
    QCOMPARE(Higher(-7, 3), 3);
    QCOMPARE(Lower(3, -7), -7);
    QCOMPARE(Lower(-7, 3), -7);
}

void TestTextFunctions::fileCrc32_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
    QTest::newRow("sentence") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
    // The same result as for a file that cannot be read, so callers cannot tell the two apart by
    // the checksum.
    QTest::newRow("empty file") << QByteArray() << 0u;
    // The bytes run 3, 10, 17 and so on; as 7 is odd, all 256 values occur before the pattern
    // repeats.
    QByteArray large(40000, Qt::Uninitialized);
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((i * 7 + 3) % 256);
    QTest::newRow("several blocks") << large << 0xB2FD1236u;
}

void TestTextFunctions::fileCrc32() {
    QFETCH(QByteArray, contents);
    QFETCH(quint32, expected);
    // The row's name is the file name, so names must be unique and valid in the file system.
    QFile file(dir.filePath(QTest::currentDataTag()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    // Closing flushes the buffered bytes to disk before FileCrc32 opens the file by name.
    file.close();
    QCOMPARE(FileCrc32(file.fileName()), expected);
}

void TestTextFunctions::fileCrc32OfMissingFile() {
    QCOMPARE(FileCrc32(dir.filePath("no such file")), quint32(0));
    QCOMPARE(FileCrc32(dir.path()), quint32(0)); // a folder is not a file
}

void TestTextFunctions::fileVersionValueOfTheBuiltProgram() {
    const QString program = QCoreApplication::applicationFilePath();
    // applicationFilePath needs an application object, which QTEST_GUILESS_MAIN creates.
    QCOMPARE(FileVersionValue(program, "ProductName"), "Anticoagulation Management");
    QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")
                .match(FileVersionValue(program, "FileVersion"))
                .hasMatch());
    QVERIFY(FileVersionValue(program, "FileVersion").startsWith(FileVersionValue(program, "ProductVersion")));
    for (const char *name : {"CompanyName", "FileDescription", "LegalCopyright"})
        QVERIFY2(!FileVersionValue(program, name).isEmpty(), name);
    QCOMPARE(FileVersionValue(program, "NoSuchValue"), QString());
}

void TestTextFunctions::fileVersionValueWithoutVersionInformation() {
    QFile file(dir.filePath("plain.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Text that merely looks like version entries must not be found, as a search through the raw
    // bytes would do.
    file.write("FileVersion=9.9.9.9\nProductName=Impostor\n");
    file.close();
    QCOMPARE(FileVersionValue(file.fileName(), "FileVersion"), QString());
    QCOMPARE(FileVersionValue(dir.filePath("missing.exe"), "FileVersion"), QString());
}

QTEST_GUILESS_MAIN(TestTextFunctions)
#include "tst_textfunctions.moc"
