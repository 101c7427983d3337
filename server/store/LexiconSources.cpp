/*
 * Reads code sets from gzip-packed tables built into the program or from the text of an order
 * file, and turns both into the same list of rows. The built-in sets go through one path: register
 * the resource, unpack it, then parse it as a tab-separated table. Both parsers stop at the first
 * bad line and hand back only an error with its line number, so a caller gets either the whole set
 * or no rows. Codes stay undotted in the rows; the two helpers at the end convert between that
 * form and the one people read and type.
 */
#include "LexiconSources.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <zlib.h>

// The resource lives in a static library, where nothing else would pull its registration in.
static void registerLexiconResource() {
    // The static makes the registration run once, on the first call, however many callers come.
    // Q_INIT_RESOURCE declares an outside function and so cannot be used within a namespace, which
    // is why this function stands before LexiconSources opens.
    static const bool registered = [] {
        Q_INIT_RESOURCE(lexicon);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace LexiconSources {

namespace {

// Unpacks in memory and returns an empty array on failure, so callers take empty output as a sign
// of damage.
QByteArray gunzip(const QByteArray &packed) {
    z_stream stream{};
    // 16 + MAX_WBITS: the gzip wrapper rather than zlib's own.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray out;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // zlib's input pointer is not const in its usual declaration; inflate only reads through it,
    // so the caller's bytes stay unchanged.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    int rc = Z_OK;
    // Each pass refills the same 64 KiB chunk and appends only the part inflate filled, the
    // chunk's size less avail_out. The input pointer moves on by itself between passes.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    // Input that is cut short ends the loop with an error code rather than Z_STREAM_END, so a
    // partial table is dropped instead of being loaded as if it were whole.
    return rc == Z_STREAM_END ? out : QByteArray();
}

ParsedCodes refused(int lineNumber, const QString &reason) {
    return {{}, QStringLiteral("line %1: %2").arg(lineNumber).arg(reason)};
}

// Lines without their ends; a last line break adds no empty line.
QList<QByteArray> linesOf(const QByteArray &text) {
    // Splitting "a\nb\n" gives "a", "b" and an empty piece, which is removed; empty text likewise
    // ends up as no lines at all. Blank lines elsewhere are kept, so an index plus one is still
    // the line number in the file.
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

ParsedCodes shipped(const QString &resource) {
    registerLexiconResource();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("the built-in code set %1 is missing").arg(resource)};
    const QByteArray text = gunzip(file.readAll());
    if (text.isEmpty())
        return {{}, QStringLiteral("the built-in code set %1 is damaged").arg(resource)};
    return parseCodeTable(text);
}

} // namespace

ParsedCodes parseCodeTable(const QByteArray &text) {
    const QList<QByteArray> lines = linesOf(text);
    ParsedCodes parsed;
    // Starts at 1 to pass over the heading line. Fields 2 and 5, the short description and the
    // category's title, are not carried into the row.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 8 || fields[0].isEmpty() || fields[4].isEmpty())
            return refused(int(i + 1), QStringLiteral("expected eight tab-separated fields"));
        parsed.rows.append({QString::fromUtf8(fields[0]), fields[1] == "1", QString::fromUtf8(fields[3]),
                            QString::fromUtf8(fields[4]), QString::fromUtf8(fields[6]),
                            QString::fromUtf8(fields[7])});
    }
    return parsed;
}

ParsedCodes parseOrderFile(const QByteArray &text) {
    // Columns of the release's own layout (0-based): order number 0-4, code 6-12, flag 14, short
    // description 16-75, long description from 77.
    static const QRegularExpression orderNumber(QStringLiteral("^[0-9]{5}$"));
    // Three to seven characters, the width of the code column. The pattern takes capitals only and
    // no dot, so "I4891" passes while "I48.91" is refused.
    static const QRegularExpression code(QStringLiteral("^[A-Z][0-9][0-9A-Z]{1,5}$"));
    const QList<QByteArray> lines = linesOf(text);
    if (lines.isEmpty())
        return {{}, QStringLiteral("the file holds no codes")};
    ParsedCodes parsed;
    QSet<QString> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        // Latin-1 turns each byte into exactly one character, so the column positions below hold
        // for any byte in the line.
        const QString line = QString::fromLatin1(lines[i]);
        // 78 characters is the least that reaches column 77, where the long description starts;
        // the fixed indexes below rely on this check coming first.
        if (line.size() < 78)
            return refused(lineNumber, QStringLiteral("too short for the order file's columns"));
        if (line[5] != u' ' || line[13] != u' ' || line[15] != u' ' || line[76] != u' ')
            return refused(lineNumber, QStringLiteral("the columns are not separated by blanks"));
        if (!orderNumber.match(line.left(5)).hasMatch())
            return refused(lineNumber, QStringLiteral("the order number is not five digits"));
        const QString codeText = line.mid(6, 7).trimmed();
        if (!code.match(codeText).hasMatch())
            return refused(lineNumber, QStringLiteral("\"%1\" is not an ICD-10-CM code").arg(codeText));
        if (line[14] != u'0' && line[14] != u'1')
            return refused(lineNumber, QStringLiteral("the billable flag is neither 0 nor 1"));
        const QString description = line.mid(77).trimmed();
        if (line.mid(16, 60).trimmed().isEmpty() || description.isEmpty())
            return refused(lineNumber, QStringLiteral("a description is empty"));
        if (seen.contains(codeText))
            return refused(lineNumber, QStringLiteral("the code %1 comes twice").arg(codeText));
        seen.insert(codeText);
        // The category is the code's first three characters: "I4891" belongs to "I48", and "I48"
        // is its own category.
        parsed.rows.append({codeText, line[14] == u'1', description, codeText.left(3), {}, {}});
    }
    // Every line has either added one row or ended the parse, so row i came from line i + 1 and
    // the error can name it. This guarantees that each row's category is itself among the rows.
    for (qsizetype i = 0; i < parsed.rows.size(); ++i)
        if (!seen.contains(parsed.rows[i].category))
            return refused(int(i + 1), QStringLiteral("the code %1 has no category %2 in the file")
                                           .arg(parsed.rows[i].code, parsed.rows[i].category));
    return parsed;
}

ParsedCodes shippedIcd10cm() {
    return shipped(QStringLiteral(":/lexicon/icd10cm-fy2019.tsv.gz"));
}

ParsedCodes shippedIcd9cm() {
    return shipped(QStringLiteral(":/lexicon/icd9cm-v32.tsv.gz"));
}

// Returns an empty array when the resource cannot be opened, which the synonym reader takes as a
// table without entries.
QByteArray shippedSynonyms() {
    registerLexiconResource();
    QFile file(QStringLiteral(":/lexicon/synonyms.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<ClinicalTerm> demoClinicalTerms() {
    // Demonstration only: enough concepts to try the clinical-term search of an anticoagulation
    // clinic, worded by us and mapped to the ICD-9-CM code a clinic would file.
    return {
        {"49436004", "Atrial fibrillation", "427.31"},
        {"5370000", "Atrial flutter", "427.32"},
        {"59282003", "Pulmonary embolism", "415.19"},
        {"128053003", "Deep vein thrombosis of the leg", "453.40"},
        {"230690007", "Stroke from a blocked brain artery", "434.91"},
        {"266257000", "Transient ischemic attack", "435.9"},
        {"439127006", "Inherited tendency to form blood clots", "289.81"},
        {"22298006", "Heart attack", "410.90"},
        {"84114007", "Heart failure", "428.0"},
        {"38341003", "High blood pressure", "401.9"},
    };
}

// A code no longer than the part before the dot stays as it is, so "I48" gets no trailing dot. The
// four-character rule needs the ICD-9-CM set as well as the E, because ICD-10-CM codes can also
// start with E: "E119" becomes "E11.9" there.
QString dottedCode(const QString &codeSys, const QString &code) {
    const int before = codeSys == icd9cm && code.startsWith(u'E') ? 4 : 3;
    return code.size() > before ? code.left(before) + u'.' + code.mid(before) : code;
}

// Undoes dottedCode and evens out typing: " i48.91 " becomes "I4891". Text that is no code is
// changed the same way and not refused.
QString codeKey(const QString &text) {
    return text.trimmed().toUpper().remove(u'.');
}

} // namespace LexiconSources
