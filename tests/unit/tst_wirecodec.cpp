/*
 * Checks both directions of the broker's wire format. The encode functions build requests and
 * answers, RequestDecoder turns requests back into values, and AnswerDecoder reads answers either
 * as whole text or cut into lines. Both decoders take bytes in pieces of any size, report
 * NeedMore, Complete or Error, hand the finished message over through take and are usable again
 * after an error once reset. Text is converted with a code page that is shared by the whole
 * program, so init sets it before each test.
 */
#include "Trpcb.h"
#include "WireCodec.h"
#include "WireCodecDecode.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace Wire;

Q_DECLARE_METATYPE(Wire::Request)
Q_DECLARE_METATYPE(Wire::DataForm)

namespace {

Param literal(const QString &v) {
    return {ParamKind::Literal, v, {}};
}
Param list(ParamKind kind, const QList<Entry> &entries) {
    return {kind, {}, entries};
}
// Makes one raw byte, for the length bytes in front of names and for the byte 4 that ends a
// message.
QByteArray b(int c) {
    return QByteArray(1, char(c));
}

// Feeds a request one byte at a time, as the slowest network would deliver it.
Request decodeBytewise(const QByteArray &bytes) {
    RequestDecoder decoder;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const DecodeStatus status = decoder.feed(bytes.sliced(i, 1));
        // Only the last byte may finish the message; any other status before it means the decoder
        // ended too early or refused valid input.
        if (i + 1 < bytes.size() && status != DecodeStatus::NeedMore)
            qFatal("decoder finished early at byte %s: %s", QByteArray::number(i).constData(),
                   qPrintable(decoder.error().text));
    }
    // qFatal stops the whole program, because QVERIFY's bare return cannot be used in a function
    // that returns a value.
    if (decoder.status() != DecodeStatus::Complete)
        qFatal("decoder incomplete: %s", qPrintable(decoder.error().text));
    return decoder.take();
}

} // namespace

class TestWireCodec : public QObject {
    Q_OBJECT
private slots:
    // Two of the tests switch to other code pages and do not switch back; setting it here keeps
    // them from affecting the tests that follow.
    void init() { QVERIFY(setCodePage("windows-1252")); }

    void encoding_data();
    void encoding();
    void packLimits_data();
    void packLimits();
    void codePage();
    void codePageAgainstConverter_data();
    void codePageAgainstConverter();

    void answer_data();
    void answer();
    void answerSplitAtEveryByte();
    void answerStopsAtEndByte();
    void answersInSuccession();
    void answerDataLimit_data();
    void answerDataLimit();
    void answerLines_data();
    void answerLines();
    void answerLinesKeepAServerErrorWhole();
    void answerLinesAreStringsOfTheirOwn();
    void answerOfManyLines();
    void answerEncoderRefuses();

    void requestRoundTrip_data();
    void requestRoundTrip();
    void requestsBackToBack();
    void hostileRequest_data();
    void hostileRequest();
    void tooManyParameters();
    void tooManyEntries();
    void requestSizeLimit();
};

// Every message the client sends, byte for byte.
void TestWireCodec::encoding_data() {
    // A call is the header, the version and the name with one length byte each, then "5" and the
    // parameters, then byte 4. A parameter starts with a digit for its kind and ends with "f"; its
    // text has a length of three digits in front.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    // A call without parameters still has a parameter section, holding the empty kind alone: "5",
    // then "4f".
    QTest::newRow("keep-alive") << encodeCall("1.106", "RLQ IM HERE", {})
                                << "[RLQ]11302" + b(5) + "1.106" + b(11) + "RLQ IM HERE54f" + b(4);
    // After the name, "50003123f" reads as section 5, kind 0, length 003, text 123 and the end
    // mark f.
    QTest::newRow("one literal") << encodeCall("0", "QXAM PATIENT", {literal("123")})
                                 << "[RLQ]11302" + b(1) + "0" + b(12) + "QXAM PATIENT50003123f" + b(4);
    // Connect has another header and no version. Its three literals are the address, a fixed "0"
    // and the workstation name.
    QTest::newRow("connect") << encodeConnect("10.2.3.4", "WS7")
                             << "[RLQ]10304" + b(10) + "TCPConnect5000810.2.3.4f00010f0003WS7f" + b(4);
    // The one message here without a parameter section: byte 4 follows the name directly.
    QTest::newRow("disconnect") << encodeDisconnect() << "[RLQ]10304" + b(5) + "#BYE#" + b(4);
    // An empty value goes out as a single byte 1 with length 001. Entries are separated by "t" and
    // the last one is closed by "f".
    QTest::newRow("list with an empty value")
        << encodeCall("0", "X", {list(ParamKind::List, {{"1", "A"}, {"2", ""}})})
        << "[RLQ]11302" + b(1) + "0" + b(1) + "X520011001At0012001" + b(1) + "f" + b(4);
    QTest::newRow("global") << encodeCall("0", "X", {list(ParamKind::Global, {{"a", "bc"}})})
                            << "[RLQ]11302" + b(1) + "0" + b(1) + "X53001a002bcf" + b(4);
    // An empty list is sent as a subscript of length 000 followed directly by "f".
    QTest::newRow("empty list") << encodeCall("0", "X", {list(ParamKind::List, {})})
                                << "[RLQ]11302" + b(1) + "0" + b(1) + "X52000f" + b(4);
    QTest::newRow("empty global") << encodeCall("0", "X", {list(ParamKind::Global, {})})
                                  << "[RLQ]11302" + b(1) + "0" + b(1) + "X53000f" + b(4);
    // The kinds in the order used here are 0 for literal, 1 for reference, 4 for empty and 5 for
    // stream; 2 and 3 are list and global. The first 5 opens the section, the later one is a kind.
    QTest::newRow("every single kind")
        << encodeCall("2.5", "Y",
                      {literal("L"),
                       {ParamKind::Reference, "R", {}},
                       {ParamKind::Empty, {}, {}},
                       {ParamKind::Stream, "S", {}}})
        << "[RLQ]11302" + b(3) + "2.5" + b(1) + "Y50001Lf1001Rf4f5001Sf" + b(4);
    QTest::newRow("empty literal") << encodeCall("0", "X", {literal("")})
                                   << "[RLQ]11302" + b(1) + "0" + b(1) + "X50000f" + b(4);
    // The longest text that a length of three digits can announce; packLimits shows that one
    // character more is refused.
    QTest::newRow("999 characters") << encodeCall("0", "X", {literal(QString(999, 'z'))})
                                    << "[RLQ]11302" + b(1) + "0" + b(1) + "X50999" + QByteArray(999, 'z') +
                                           "f" + b(4);
    // Six characters give six bytes in windows-1252, so the length is 006; UTF-8 would need nine.
    QTest::newRow("8-bit text counts bytes") << encodeCall("0", "X", {literal(u"caf\u00e9 \u20ac"_qs)})
                                             << "[RLQ]11302" + b(1) + "0" + b(1) +
                                                    "X50006caf\xe9 \x80"
                                                    "f" +
                                                    b(4);
    // The second character takes two UTF-16 units but becomes one question mark, so the length is
    // 002 and not 003.
    QTest::newRow("unknown character becomes ?") << encodeCall("0", "X", {literal(u"\u4e2d\U0001F600"_qs)})
                                                 << "[RLQ]11302" + b(1) + "0" + b(1) + "X50002??f" + b(4);
}

void TestWireCodec::encoding() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(message, expected);
}

void TestWireCodec::packLimits_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // The 4 in the message is the number of digits in "1000", not the length of the text; three
    // digits are all there is room for.
    QTest::newRow("LPack 1000")
        << "0"
        << "X" << QString(1000, 'x')
        << "In generation of message to server, call to LPack where Length of string of 4 "
           "chars exceeds number of chars for output length (3)";
    // Names and versions have their length in one byte, hence the limit of 255.
    QTest::newRow("SPack 256 name")
        << "0" << QString(256, 'N') << ""
        << "In generation of message to server, call to SPack with Length of string "
           "of 256 chars which exceeds max of 255 chars";
    QTest::newRow("SPack 300 version") << QString(300, '1') << "X"
                                       << ""
                                       << "In generation of message to server, call to SPack with Length of "
                                          "string of 300 chars which exceeds max of 255 chars";
}

void TestWireCodec::packLimits() {
    QFETCH(QString, version);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    try {
        encodeCall(version, name, {literal(value)});
        // Reached only if encodeCall accepts the oversized text. Without it such a row would pass
        // unnoticed.
        QFAIL("no PackError");
    } catch (const PackError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestWireCodec::codePage() {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    // All 256 bytes must survive the way to text and back, including the five that windows-1252
    // leaves unassigned.
    QCOMPARE(toWire(fromWire(all)), all);
    QCOMPARE(fromWire("\x80"), u"\u20ac"_qs);
    // UTF-8 uses several bytes for one character and is refused, as an unknown name is; both
    // failures leave the page in use unchanged.
    QVERIFY(!setCodePage("UTF-8"));
    QVERIFY(!setCodePage("no such page"));
    QCOMPARE(Wire::codePage(), QByteArray("windows-1252"));
    QVERIFY(setCodePage("ISO-8859-15"));
    // The same character has another byte here, 0xA4 instead of 0x80, which proves that the switch
    // took effect.
    QCOMPARE(toWire(u"\u20ac"_qs), QByteArray("\xa4"));
}

// Text converts as the system's converter would, for the bytes above 127 at every position of
// the sixteen converted together and for pages whose lower half is not ASCII.
void TestWireCodec::codePageAgainstConverter_data() {
    QTest::addColumn<QByteArray>("page");
    for (const char *page : {"windows-1252", "ISO-8859-15", "windows-1251", "KOI8-R", "IBM037"})
        QTest::newRow(page) << QByteArray(page);
}

void TestWireCodec::codePageAgainstConverter() {
    QFETCH(QByteArray, page);
    QVERIFY(setCodePage(page));
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    // Offsets 0 to 15 move each byte through all sixteen positions; 16 adds the case of a full
    // group of equal bytes in front. The tail checks that the text after the special bytes is
    // converted correctly too.
    for (int offset = 0; offset <= 16; ++offset) {
        const QByteArray bytes = QByteArray(offset, 'a') + all + "tail";
        QStringDecoder decoder(page.constData());
        QCOMPARE(fromWire(bytes), decoder.decode(bytes));
    }
    const QString ascii = QStringLiteral("RLQ IM HERE 1.106 [x]^y~");
    QStringEncoder encoder(page.constData());
    QCOMPARE(toWire(ascii), QByteArray(encoder.encode(ascii)));
    // Pages other than windows-1252 must also give back all 256 bytes unchanged.
    QCOMPARE(toWire(fromWire(all)), all);
}

// An answer is a security text and an application text, each with one length byte in front,
// followed by data that runs to byte 4 without a length.
void TestWireCodec::answer_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("security");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("data");
    // The size is passed explicitly because the literal starts with zero bytes, at which a
    // QByteArray built from a plain C string would end.
    QTest::newRow("all empty") << QByteArray("\0\0\x04", 3) << ""
                               << ""
                               << "";
    QTest::newRow("lines") << QByteArray("\0\0a\r\nb\r\n\x04", 9) << ""
                           << ""
                           << "a\r\nb\r\n";
    // The literal is in pieces because a hex escape takes in every hex digit after it: "\x06"
    // directly followed by "de" would be read as one number.
    QTest::newRow("security text") << QByteArray("\x06"
                                                 "denied"
                                                 "\x02"
                                                 "ok"
                                                 "\x04",
                                                 11)
                                   << "denied"
                                   << "ok"
                                   << "";
    // The first byte 4 is the length of "U411" and not the end of the message; its position
    // decides which it is.
    QTest::newRow("U411") << QByteArray("\0\x04U411\x04", 7) << ""
                          << "U411"
                          << "";
    // The leading byte 24, which marks a server error, stays in the data for the caller to
    // recognise.
    QTest::newRow("server error") << QByteArray("\0\0\x18undefined\x04", 13) << ""
                                  << "" << QChar(24) + QString("undefined");
    QTest::newRow("8-bit") << QByteArray("\0\0\xe9\x04", 4) << ""
                           << "" << u"\u00e9"_qs;
}

void TestWireCodec::answer() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, security);
    QFETCH(QString, application);
    QFETCH(QString, data);
    AnswerDecoder decoder;
    // feed returns how many bytes it used, here all of them.
    QCOMPARE(decoder.feed(bytes), bytes.size());
    QCOMPARE(decoder.status(), DecodeStatus::Complete);
    const Answer a = decoder.take();
    QCOMPARE(a.security, security);
    QCOMPARE(a.application, application);
    QCOMPARE(a.data, data);
    // Taking the answer makes the decoder ready for the next one without a reset.
    QCOMPARE(decoder.status(), DecodeStatus::NeedMore);
}

void TestWireCodec::answerSplitAtEveryByte() {
    const QByteArray bytes = encodeAnswer("sec", "app", "line 1\r\nline 2");
    // The first and last cuts leave one piece empty, so feeding nothing must change neither a
    // fresh decoder nor a finished one.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        AnswerDecoder decoder;
        QCOMPARE(decoder.feed(bytes.first(cut)), cut);
        QCOMPARE(decoder.status(), cut == bytes.size() ? DecodeStatus::Complete : DecodeStatus::NeedMore);
        decoder.feed(bytes.sliced(cut));
        QCOMPARE(decoder.status(), DecodeStatus::Complete);
        const Answer a = decoder.take();
        QCOMPARE(a.security, "sec");
        QCOMPARE(a.application, "app");
        QCOMPARE(a.data, "line 1\r\nline 2");
    }
    AnswerDecoder decoder;
    // True where the next byte is the length of a text. Byte 1 announces one character, so the
    // decoder is inside a text until "x" arrives and then expects the second length.
    QVERIFY(decoder.atLengthByte());
    decoder.feed(QByteArray("\x01", 1));
    QVERIFY(!decoder.atLengthByte());
    decoder.feed("x");
    QVERIFY(decoder.atLengthByte());
}

void TestWireCodec::answerStopsAtEndByte() {
    AnswerDecoder decoder;
    // Five of seven bytes are used: two lengths, "ab" and the end byte. The caller has to keep
    // "cd" and feed it again later.
    QCOMPARE(decoder.feed(QByteArray("\0\0ab\x04"
                                     "cd",
                                     7)),
             5);
    // Until the finished answer is taken, the decoder uses no further bytes.
    QCOMPARE(decoder.feed("more"), 0);
    QCOMPARE(decoder.take().data, "ab");
}

// One decoder serves every answer of a connection: an answer the caller still holds stays as it
// was, and a shorter answer after a longer one carries nothing of it.
void TestWireCodec::answersInSuccession() {
    AnswerDecoder decoder;
    decoder.feed(encodeAnswer({}, {}, "first answer, the longest"));
    // Keeps the first answer's text alive while the decoder goes on, so any reuse of its memory
    // would show in held.
    const QString held = decoder.take().data;
    decoder.feed(encodeAnswer({}, {}, "second"));
    QCOMPARE(decoder.take().data, "second");
    QCOMPARE(held, "first answer, the longest");
    decoder.feed(encodeAnswer({}, {}, "3"));
    QCOMPARE(decoder.take().data, "3");
    decoder.feed(encodeAnswer({}, {}, ""));
    QCOMPARE(decoder.take().data, "");
    decoder.feed(encodeAnswer({}, {}, "fourth, longer than any before it"));
    QCOMPARE(decoder.take().data, "fourth, longer than any before it");

    // A small answer after a large one does not keep the large one's memory.
    const QString large(1 << 20, u'x');
    // About a million characters, followed by five; the capacity check at the end allows the small
    // answer fewer than 65536.
    decoder.feed(encodeAnswer({}, {}, large));
    QCOMPARE(decoder.take().data, large);
    decoder.feed(encodeAnswer({}, {}, "small"));
    const QString small = decoder.take().data;
    QCOMPARE(small, "small");
    QCOMPARE_LT(small.capacity(), 1 << 16);
}

// The limit counts bytes of data however they are kept.
void TestWireCodec::answerDataLimit_data() {
    QTest::addColumn<DataForm>("form");
    QTest::newRow("as text") << DataForm::Text;
    QTest::newRow("in lines") << DataForm::Lines;
}

void TestWireCodec::answerDataLimit() {
    QFETCH(DataForm, form);
    // Only data counts towards the limit of 4, not the two length bytes. "a", the line break and
    // "b" make 3, and "de" raises that to 5.
    AnswerDecoder decoder(4);
    decoder.reset(form);
    decoder.feed(QByteArray("\0\0a\nb", 5));
    QCOMPARE(decoder.status(), DecodeStatus::NeedMore);
    decoder.feed("de");
    QCOMPARE(decoder.status(), DecodeStatus::Error);
    QCOMPARE(decoder.error().kind, DecodeErrorKind::TooLarge);
    // After an error no bytes are used, not even the end byte, until reset is called.
    QCOMPARE(decoder.feed(QByteArray("\x04", 1)), 0);
    decoder.reset(form);
    // Exactly 4 bytes of data are still accepted. The line break counts even in the form that
    // drops it from the result.
    decoder.feed(QByteArray("\0\0a\ncd\x04", 7));
    const Answer a = decoder.take();
    QCOMPARE(form == DataForm::Lines ? a.lines.join(u'|') : a.data,
             form == DataForm::Lines ? "a|cd" : "a\ncd");
}

// Answer data cut into lines while it arrives, whatever the pieces it arrives in: the same lines
// as the whole text split afterwards.
void TestWireCodec::answerLines_data() {
    // The rows that also occur in the test of ResultLines expect the same lines here, since both
    // ways of splitting have to agree.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF, final break") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("no final break") << QByteArray("first\r\nlast") << QStringList{"first", "last"};
    QTest::newRow("lone LF and lone CR") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
    QTest::newRow("bytes above 127") << QByteArray("caf\xe9 \x80\r\n\x9c\xff\nend \xa3")
                                     << QStringList{u"caf\u00e9 \u20ac"_qs, u"\u0153\u00ff"_qs,
                                                    u"end \u00a3"_qs};
    // Breaks before, at and after the eighth byte of a line, and lines longer than a word.
    QTest::newRow("breaks around eight bytes")
        << QByteArray("1234567\r\n12345678\n123456789\r123456789abcdefgh\r\n\xe9"
                      "12345678\xe9")
        << QStringList{"1234567", "12345678", "123456789", "123456789abcdefgh", u"\u00e912345678\u00e9"_qs};
}

void TestWireCodec::answerLines() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, lines);
    // Two zero bytes stand for the empty security and application texts.
    const QByteArray bytes = QByteArray(2, 0) + data + EndOfMessage;
    AnswerDecoder decoder;
    decoder.feed(bytes);
    // The reference: the whole text is decoded first and split afterwards, and must give the same
    // lines.
    QCOMPARE(ResultLines(decoder.take().data), lines);
    // Every place where one piece may end and the next begin, and one byte at a time.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        // The line form has to be asked for again before each answer, because take falls back to
        // whole text.
        decoder.reset(DataForm::Lines);
        decoder.feed(bytes.first(cut));
        decoder.feed(bytes.sliced(cut));
        QCOMPARE(decoder.status(), DecodeStatus::Complete);
        const Answer a = decoder.take();
        QCOMPARE(a.lines, lines);
        // An answer in lines leaves data empty; only a server error puts text there.
        QCOMPARE(a.data, QString());
    }
    decoder.reset(DataForm::Lines);
    // CR and LF now arrive in separate pieces, so the decoder has to remember a CR to keep the LF
    // after it from counting as a second break.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        decoder.feed(bytes.sliced(i, 1));
    QCOMPARE(decoder.take().lines, lines);
    // Taking the answer returns the decoder to whole text.
    decoder.feed(bytes);
    const Answer text = decoder.take();
    QCOMPARE(text.data, fromWire(data));
    QCOMPARE(text.lines, QStringList());
}

// Even when lines were asked for, a server error arrives in data, with its breaks and its leading
// byte 24, and lines stays empty. A caller that asks for lines therefore has to look at data as
// well.
void TestWireCodec::answerLinesKeepAServerErrorWhole() {
    AnswerDecoder decoder;
    decoder.reset(DataForm::Lines);
    decoder.feed(encodeServerError("<UNDEFINED>\r\nat line 2"));
    const Answer a = decoder.take();
    QCOMPARE(a.data, "\x18<UNDEFINED>\r\nat line 2");
    QCOMPARE(a.lines, QStringList());
    // Only the first byte of the data marks an error.
    decoder.reset(DataForm::Lines);
    // Here byte 24 starts the second line, not the data, and is ordinary text.
    decoder.feed(encodeAnswer({}, {},
                              "a\r\n\x18"
                              "b"));
    QCOMPARE(decoder.take().lines, (QStringList{"a", "\x18"
                                                     "b"}));
}

// Lines cut from one piece of an answer share its memory; to their holders they must behave as
// strings of their own: a change to one leaves the others as they were, each ends where a C
// string reader expects, and a line outlives the list and the decoder it came from.
void TestWireCodec::answerLinesAreStringsOfTheirOwn() {
    AnswerDecoder decoder;
    decoder.reset(DataForm::Lines);
    decoder.feed(encodeAnswer({}, {}, "first\r\nsecond\nthird\r\nlast"));
    QStringList lines = decoder.take().lines;
    QCOMPARE(lines, (QStringList{"first", "second", "third", "last"}));
    // fromUtf16 without a length reads up to the terminating zero, so a line that ran on into its
    // neighbour would come out longer.
    for (const QString &line : std::as_const(lines))
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(line.utf16())), line);

    // Growing the first line in place would overwrite the second, and changing a character in
    // shared memory could show elsewhere; the comparison of all four lines would reveal either.
    lines[0].append(" and more");
    lines[1][0] = u'S';
    QCOMPARE(lines, (QStringList{"first and more", "Second", "third", "last"}));

    // The list is emptied and the decoder given another answer before kept is changed, so that
    // kept no longer has the list or the decoder to rely on.
    QString kept = lines[2];
    lines.clear();
    decoder.feed(encodeAnswer({}, {}, "another answer"));
    decoder.take();
    kept.append(QString(100, u'x')); // the sole holder of the memory may grow in it
    QCOMPARE(kept, "third" + QString(100, u'x'));
}

// More lines than one list of the cutter holds come out whole and in order.
void TestWireCodec::answerOfManyLines() {
    constexpr int count = 150'000;
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += QByteArray::number(i) + "\r\n";
    AnswerDecoder decoder;
    decoder.reset(DataForm::Lines);
    const QByteArray bytes = QByteArray(2, 0) + data + EndOfMessage;
    // The data is a little over a megabyte and arrives in 34 pieces, most of whose ends fall at
    // arbitrary places in the text. qMin shortens the last piece, since sliced must not reach past
    // the end.
    for (qsizetype at = 0; at < bytes.size(); at += 32767)
        decoder.feed(bytes.sliced(at, qMin<qsizetype>(32767, bytes.size() - at)));
    const QStringList lines = decoder.take().lines;
    QCOMPARE(lines.size(), count);
    // A plain comparison, so that the message is built only for the first wrong line, with its
    // number and contents.
    for (int i = 0; i < count; ++i)
        if (lines[i] != QString::number(i))
            QFAIL(qPrintable(QStringLiteral("line %1 is \"%2\"").arg(i).arg(lines[i])));
}

void TestWireCodec::answerEncoderRefuses() {
    // Seven bytes: two zero lengths, the error mark 24, three letters and the end byte.
    QCOMPARE(encodeServerError("bad"), QByteArray("\0\0\x18"
                                                  "bad\x04",
                                                  7));
    // Data has no length in front, so a byte 4 inside it would end the answer early; the encoder
    // throws instead. Request parameters may contain it because their lengths are sent.
    QVERIFY_THROWS_EXCEPTION(PackError, encodeAnswer({}, {}, QString("a") + QChar(4) + "b"));
    // 256 does not fit into the one length byte of the security text.
    QVERIFY_THROWS_EXCEPTION(PackError, encodeAnswer(QString(256, 's'), {}, {}));
}

void TestWireCodec::requestRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Request>("expected");
    // Comes back with one parameter of the empty kind, not with none, because that is what is sent
    // for a call without parameters.
    QTest::newRow("no parameters") << encodeCall("1.106", "RLQ IM HERE", {})
                                   << Request{false, "RLQ IM HERE", "1.106", {{ParamKind::Empty, {}, {}}}};
    QTest::newRow("connect") << encodeConnect("10.2.3.4", "WS7")
                             << Request{true,
                                        "TCPConnect",
                                        "",
                                        {literal("10.2.3.4"), literal("0"), literal("WS7")}};
    // The first field is true for connect and disconnect, which use a header of their own. Neither
    // carries a version, and this one has no parameters.
    QTest::newRow("disconnect") << encodeDisconnect() << Request{true, "#BYE#", "", {}};
    // The third entry has an empty subscript with length 000, just as an empty list does. Only the
    // next byte tells them apart: "f" closes the list, a digit begins the length of a value.
    const QList<Param> all = {literal("L"),
                              {ParamKind::Reference, "R", {}},
                              list(ParamKind::List, {{"1", "A"}, {"2", EmptyEntryValue}, {"", "v"}}),
                              list(ParamKind::Global, {{"x", QString(999, 'g')}}),
                              list(ParamKind::List, {}),
                              {ParamKind::Empty, {}, {}},
                              {ParamKind::Stream, u"\u00e9t\u00e9"_qs, {}}};
    QTest::newRow("every kind") << encodeCall("0", "QXAM1 COMPTEST", all)
                                << Request{false, "QXAM1 COMPTEST", "0", all};
    // Byte 4, "f", "5" and "t" all have a meaning in the format, but inside a value the length
    // decides and they are plain text.
    QTest::newRow("control bytes inside values")
        << encodeCall("0", "X",
                      {literal(QString("a") + QChar(4) + "f5t"), list(ParamKind::List, {{"f", "t"}})})
        << Request{false,
                   "X",
                   "0",
                   {literal(QString("a") + QChar(4) + "f5t"), list(ParamKind::List, {{"f", "t"}})}};
}

void TestWireCodec::requestRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(Request, expected);
    // The same bytes are decoded once in one piece and once byte by byte, and both must give the
    // expected request.
    RequestDecoder whole;
    QCOMPARE(whole.feed(bytes), DecodeStatus::Complete);
    QCOMPARE(whole.take(), expected);
    QCOMPARE(decodeBytewise(bytes), expected);
}

void TestWireCodec::requestsBackToBack() {
    RequestDecoder decoder;
    // Unlike AnswerDecoder, this decoder takes in everything it is given: two whole messages and
    // the first six bytes of a third.
    decoder.feed(encodeCall("0", "A", {}) + encodeCall("0", "B", {literal("1")}) + "[RLQ]1");
    QCOMPARE(decoder.status(), DecodeStatus::Complete);
    QCOMPARE(decoder.take().name, "A");
    // take goes straight on to the bytes already held, so the second message is complete without
    // another feed.
    QCOMPARE(decoder.status(), DecodeStatus::Complete);
    QCOMPARE(decoder.take().name, "B");
    QCOMPARE(decoder.status(), DecodeStatus::NeedMore);
    // The first six bytes, "[RLQ]1", were fed above, so only the rest of the message follows.
    decoder.feed(encodeDisconnect().sliced(6));
    QCOMPARE(decoder.take().name, "#BYE#");
}

// Each case either fails with the given kind or, when the kind is None, waits for more bytes.
void TestWireCodec::hostileRequest_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DecodeErrorKind>("kind");
    // A valid call up to the end of its name; most rows add a faulty or unfinished parameter
    // section to it.
    const QByteArray call = "[RLQ]11302" + b(1) + "0" + b(1) + "X";
    QTest::newRow("not a broker message") << QByteArray("GET / HTTP/1.1\r\n") << DecodeErrorKind::BadHeader;
    QTest::newRow("unknown message type") << QByteArray("[RLQ]99999") << DecodeErrorKind::BadHeader;
    // One wrong byte is enough; the decoder does not wait for a whole header before it refuses.
    QTest::newRow("wrong at the first byte") << QByteArray("x") << DecodeErrorKind::BadHeader;
    // 999 characters are announced and three are there. That may still become valid, so it is no
    // error.
    QTest::newRow("length beyond what arrived") << call + "50999abc" << DecodeErrorKind::None;
    // The length 200 lies above 127 and has to be read as an unsigned byte; taken as signed it
    // would be negative.
    QTest::newRow("name length beyond what arrived")
        << "[RLQ]11302" + b(1) + "0" + b(char(quint8(200))) + "X" << DecodeErrorKind::None;
    // The parameter is complete, but another one or byte 4 may follow, so the decoder waits.
    QTest::newRow("missing terminator") << call + "50001af" << DecodeErrorKind::None;
    QTest::newRow("length not digits") << call + "50a1x" << DecodeErrorKind::BadLength;
    // A minus sign is not a digit, although a general conversion to a number would accept "-01".
    QTest::newRow("negative length") << call + "50-01x" << DecodeErrorKind::BadLength;
    QTest::newRow("no parameter section") << call + b(4) << DecodeErrorKind::BadStructure;
    // A section must contain at least one parameter; a call without any sends "4f" here.
    QTest::newRow("empty section") << call + "5" + b(4) << DecodeErrorKind::BadStructure;
    QTest::newRow("unknown kind") << call + "57" << DecodeErrorKind::BadStructure;
    QTest::newRow("literal without end") << call + "50001ax" << DecodeErrorKind::BadStructure;
    // After the value "A" only "t" for another entry or "f" for the end of the list may follow.
    QTest::newRow("entry without separator") << call + "520011001Ax" << DecodeErrorKind::BadStructure;
    // A subscript of one character followed by "f" where the value's length should start: an entry
    // without a value. It counts as an error of structure, not of length.
    QTest::newRow("subscript then end") << call + "52001af" << DecodeErrorKind::BadStructure;
    QTest::newRow("empty marker without end") << call + "54" + b(4) << DecodeErrorKind::BadStructure;
    QTest::newRow("garbage after header")
        << QByteArray("[RLQ]10304") + b(3) + "#BY" + "x" << DecodeErrorKind::BadStructure;
}

void TestWireCodec::hostileRequest() {
    QFETCH(QByteArray, bytes);
    QFETCH(DecodeErrorKind, kind);
    RequestDecoder decoder;
    const DecodeStatus status = decoder.feed(bytes);
    QCOMPARE(decoder.error().kind, kind);
    // Bytes that are merely incomplete leave the decoder waiting with no error set.
    QCOMPARE(status, kind == DecodeErrorKind::None ? DecodeStatus::NeedMore : DecodeStatus::Error);
    if (kind != DecodeErrorKind::None) {
        QVERIFY(!decoder.error().text.isEmpty());
        // Sticky until reset, then usable again.
        QCOMPARE(decoder.feed(encodeDisconnect()), DecodeStatus::Error);
        decoder.reset();
        QCOMPARE(decoder.feed(encodeDisconnect()), DecodeStatus::Complete);
    }
}

void TestWireCodec::tooManyParameters() {
    QByteArray bytes = "[RLQ]11302" + b(1) + "0" + b(1) + "X5";
    // Each "4f" is one empty parameter, the shortest there is, so the count is reached with few
    // bytes.
    for (int i = 0; i < MaxCount; ++i)
        bytes += "4f";
    RequestDecoder decoder;
    // Exactly MaxCount parameters are accepted. One more fails below without the end byte, so the
    // limit applies while the bytes arrive.
    QCOMPARE(decoder.feed(bytes + b(4)), DecodeStatus::Complete);
    QCOMPARE(decoder.take().params.size(), MaxCount);
    QCOMPARE(decoder.feed(bytes + "4f"), DecodeStatus::Error);
    QCOMPARE(decoder.error().kind, DecodeErrorKind::TooLarge);
}

void TestWireCodec::tooManyEntries() {
    // The limits are the size in bytes, the number of parameters and the number of entries in a
    // list, here 3.
    RequestDecoder decoder({1 << 24, 10, 3});
    // The fourth entry is refused at its subscript "d", before any value for it has arrived.
    QCOMPARE(decoder.feed("[RLQ]11302" + b(1) + "0" + b(1) + "X52001a001xt001b001xt001c001xt001d"),
             DecodeStatus::Error);
    QCOMPARE(decoder.error().kind, DecodeErrorKind::TooLarge);
}

void TestWireCodec::requestSizeLimit() {
    // Only the size is set low; the counts stay at their usual maximum so that they cannot cause
    // the error.
    RequestDecoder decoder({100, MaxCount, MaxCount});
    QByteArray bytes = "[RLQ]11302" + b(1) + "0" + b(1) + "X5";
    // The 15 bytes so far grow by 8 with each literal and reach 127 after fourteen. Each literal
    // is valid by itself, so only the total size can be at fault, and it is refused although the
    // message has not ended.
    while (bytes.size() < 120)
        bytes += "0003abcf";
    QCOMPARE(decoder.feed(bytes), DecodeStatus::Error);
    QCOMPARE(decoder.error().kind, DecodeErrorKind::TooLarge);
}

QTEST_APPLESS_MAIN(TestWireCodec)
#include "tst_wirecodec.moc"
