/*
 * Reads the profile answer and works out the state of its reminder. ParseProfile spreads the
 * answer's lines over the record but keeps the profile line whole; the accessors cut their piece
 * from it on each call. SetReminder can therefore rewrite that line and ReminderDate sees the new
 * date at once, with no second copy to keep in step. ReminderStateOn and FilingClearsDueReminder
 * build on that date.
 */
#include "ProfileRecord.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

QString TProfileRecord::piece(int n) const {
    return Piece(ProfileLine, u'^', n);
}

bool TProfileRecord::InUse() const {
    // Piece 19 is itself divided by "|": "1|SMITH" means in use, with SMITH as the text InUseBy
    // returns.
    return PieceView(PieceView(ProfileLine, u'^', 19), u'|', 1) == QLatin1String("1");
}

QString TProfileRecord::InUseBy() const {
    return PieceView(PieceView(ProfileLine, u'^', 19), u'|', 2).toString();
}

QString TProfileRecord::IndicationName() const {
    return Piece(piece(3), u'=', 1);
}

QString TProfileRecord::IndicationCode() const {
    return Piece(piece(3), u'=', 2);
}

std::optional<QDate> TProfileRecord::NextDrawDate() const {
    // The part before "@" is the date, so a draw booked without a time parses the same way; the
    // part after it is left to NextDrawTime.
    return WorkstationFormats::parseShortDate(PieceView(PieceView(ProfileLine, u'^', 4), u'@', 1));
}

QTime TProfileRecord::NextDrawTime() const {
    const QStringView time = PieceView(PieceView(ProfileLine, u'^', 4), u'@', 2);
    // Most draws are booked without a time; reading the format costs more than the rest of the line.
    return time.isEmpty() ? QTime() : QTime::fromString(time, u"h:mm AP");
}

std::optional<QDate> TProfileRecord::ReminderDate() const {
    return WorkstationFormats::parseShortDate(PieceView(ProfileLine, u'^', 18));
}

void TProfileRecord::SetReminder(const std::optional<QDate> &date, const QStringList &lines) {
    QStringList pieces = ProfileLine.split(u'^');
    // A short line is padded so that index 17, which is piece 18, exists before it is written.
    // Pieces beyond it are kept as they were.
    while (pieces.size() < 18)
        pieces << QString();
    pieces[17] = date ? WorkstationFormats::shortDate(*date) : QString();
    ProfileLine = pieces.join(u'^');
    ReminderLines = lines;
}

TReminderState ReminderStateOn(const TProfileRecord &profile, QDate today) {
    const auto date = profile.ReminderDate();
    if (!date)
        return ReminderNone;
    // A reminder dated today is already due; only a later date leaves it merely set.
    return *date <= today ? ReminderDue : ReminderSet;
}

bool FilingClearsDueReminder(const TProfileRecord &profile, TReminderState state) {
    return state == ReminderDue && profile.ReminderDate().has_value();
}

QString ReminderText(const QString &patientName, const QStringList &reminderLines) {
    QString text = QStringLiteral("Anticoagulation Reminder message for ") + patientName;
    if (!reminderLines.isEmpty())
        text += QStringLiteral(": \r\n") + u' ' + reminderLines.join(u' ');
    return text;
}

QStringList ProfileListLine(const QString &line) {
    QStringList items;
    qsizetype n = 0;
    for (const QStringView piece : PieceViews(line, u'^')) {
        if (++n == 1)
            continue; // the answer's own mark
        // The list ends at the first empty piece, whatever follows: "1^A^B^^C" gives A and B.
        if (piece.isEmpty())
            break;
        items << piece.toString();
    }
    return items;
}

TProfileRecord ParseProfile(const QStringList &lines) {
    TProfileRecord profile;
    // value() yields an empty text for a line the answer lacks, so a short answer leaves the
    // matching fields empty instead of reading past the end.
    profile.SpecialInstructions = ProfileListLine(lines.value(0));
    profile.Risks = ProfileListLine(lines.value(1));
    profile.People = ProfileListLine(lines.value(2));
    profile.ProfileLine = lines.value(3);
    profile.ReminderLines = ProfileListLine(lines.value(4));
    // One line serves two fields: "1^first^second" makes the patient eligible, and ProfileListLine
    // skips that mark and returns the two comments.
    profile.BridgingEligible = PieceView(lines.value(5), u'^', 1) == QLatin1String("1");
    profile.BridgeComments = ProfileListLine(lines.value(5));
    return profile;
}
