// What a filed box refuses: characters the transport's code page lacks and the filing's own
// separator, the message that names them, and where a change to a box's text lies.
#include "FiledText.h"
#include "WireCodec.h"

#include <QTest>

class TestModelFiledText : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(Wire::setCodePage("windows-1252")); }
    void refusedCharacters_data();
    void refusedCharacters();
    void message_data();
    void message();
    void changeBetween_data();
    void changeBetween();
};

void TestModelFiledText::refusedCharacters_data() {
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alsoRefused");
    QTest::addColumn<QStringList>("refused");
    const QByteArray western = "windows-1252";
    QTest::newRow("Polish town") << western << QString::fromUtf8("Łódź") << QString()
                                 << QStringList{"Ł", "ź"};
    QTest::newRow("each named once") << western << QString::fromUtf8("Łukasz Łódź") << QString()
                                     << QStringList{"Ł", "ź"};
    QTest::newRow("Japanese") << western << QString::fromUtf8("日本") << QString() << QStringList{"日", "本"};
    QTest::newRow("the code page's own letters and signs")
        << western << QString::fromUtf8("Kraków café 5 € – “ok”\r\n\t") << QString() << QStringList{};
    QTest::newRow("outside the basic plane, one character")
        << western << QString::fromUtf8("a😀b😀") << QString() << QStringList{QString::fromUtf8("😀")};
    QTest::newRow("a combining accent") << western << QString::fromUtf8("Jo\u0301zef") << QString()
                                        << QStringList{QString::fromUtf8("\u0301")};
    QTest::newRow("a lone surrogate")
        << western << QString(QChar(0xD83D)) << QString() << QStringList{QString(QChar(0xD83D))};
    QTest::newRow("separator refused") << western << "see Dr. A^B"
                                       << "^" << QStringList{"^"};
    QTest::newRow("separator allowed") << western << "see Dr. A^B" << QString() << QStringList{};
    QTest::newRow("both kinds, in order")
        << western << QString::fromUtf8("1^Ł") << "^" << QStringList{"^", "Ł"};
    // The rule follows the code page the transport converts with.
    QTest::newRow("Central European page")
        << QByteArray("ISO-8859-2") << QString::fromUtf8("Łódź €") << QString() << QStringList{"€"};
}

void TestModelFiledText::refusedCharacters() {
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(QString, alsoRefused);
    QFETCH(QStringList, refused);
    QVERIFY(Wire::setCodePage(codePage));
    QCOMPARE(RefusedCharacters(text, alsoRefused), refused);
    // Whatever is not refused reaches the server as it was typed.
    if (refused.isEmpty())
        QCOMPARE(QString::fromLatin1(Wire::toWire(text)).size(), text.size());
}

void TestModelFiledText::message_data() {
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("message");
    const QString kept = QStringLiteral("\r\nWhat was typed or pasted has not been added.");
    QTest::newRow("one") << QStringList{"Ł"}
                         << QString::fromUtf8(
                                "\"Ł\" cannot be filed: the character set the server is reached "
                                "with (windows-1252) has no such character.") +
                                kept;
    QTest::newRow("three") << QStringList{"Ł", "ź", "日"}
                           << QString::fromUtf8(
                                  "\"Ł\", \"ź\" and \"日\" cannot be filed: the character set the "
                                  "server is reached with (windows-1252) has no such characters.") +
                                  kept;
    QTest::newRow("a combining mark on a dotted circle")
        << QStringList{QString::fromUtf8("\u0301")}
        << QString::fromUtf8("\"◌\u0301\" cannot be filed: the character set the server is reached with "
                             "(windows-1252) has no such character.") +
               kept;
    QTest::newRow("separator") << QStringList{"^"}
                               << QStringLiteral(
                                      "\"^\" cannot be used in this text: the server takes it as a "
                                      "separator.") +
                                      kept;
    QTest::newRow("both") << QStringList{"^", "Ł"}
                          << QString::fromUtf8(
                                 "\"Ł\" cannot be filed: the character set the server is reached "
                                 "with (windows-1252) has no such character.\r\n\"^\" cannot be "
                                 "used in this text: the server takes it as a separator.") +
                                 kept;
}

void TestModelFiledText::message() {
    QFETCH(QStringList, refused);
    QFETCH(QString, message);
    QCOMPARE(RefusedCharactersMessage(refused), message);
}

void TestModelFiledText::changeBetween_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("typed at the end") << "Lodz"
                                      << "LodzŁ" << qsizetype(4) << ""
                                      << "Ł";
    QTest::newRow("typed in the middle") << "Lodz"
                                         << "LoŁdz" << qsizetype(2) << ""
                                         << "Ł";
    QTest::newRow("pasted over a selection") << "from Lodz today"
                                             << "from Łódź today" << qsizetype(5) << "Lodz"
                                             << "Łódź";
    QTest::newRow("deleted") << "abc"
                             << "ac" << qsizetype(1) << "b"
                             << "";
    QTest::newRow("repeated letter typed") << "aa"
                                           << "aaa" << qsizetype(2) << ""
                                           << "a";
    QTest::newRow("everything replaced") << "abc"
                                         << "xyz" << qsizetype(0) << "abc"
                                         << "xyz";
    // Two emoji share their high surrogate: the change is still a whole character.
    QTest::newRow("one emoji for another")
        << QString::fromUtf8("a😀b") << QString::fromUtf8("a😁b") << qsizetype(1) << QString::fromUtf8("😀")
        << QString::fromUtf8("😁");
}

void TestModelFiledText::changeBetween() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(qsizetype, position);
    QFETCH(QString, removed);
    QFETCH(QString, inserted);
    const TTextChange change = ChangeBetween(before, after);
    QCOMPARE(change.position, position);
    QCOMPARE(change.removed, removed);
    QCOMPARE(change.inserted, inserted);
}

QTEST_APPLESS_MAIN(TestModelFiledText)
#include "tst_model_filedtext.moc"
