/*
 * Turns the profile into the subscripted list that is filed. ProfileFilingSubscripts puts the
 * single-valued fields into one "^" line under "1" and the memos under subscripts of their own,
 * each with its lines joined by "^". The next draw is built by FiledNextDraw, which can also be
 * called without a whole profile. Position carries the meaning in both the line and the list, so
 * an unused place is filled with an empty text and not left out.
 */
#include "ProfileFiling.h"

#include "ClinicParameters.h"
#include "QXFn.h"
#include "WorkstationFormats.h"

namespace {

// The reminder travels only while it is set and has text; a due reminder was already shown and is
// not filed again.
bool filesReminder(const TProfileFiling &profile) {
    return profile.ReminderState == 1 && !profile.ReminderLines.isEmpty();
}

QString memoIfChanged(bool changed, const QStringList &lines) {
    return changed ? lines.join(u'^') : QString();
}

} // namespace

QString AppointmentTimeText(const QString &longTimeText) {
    // The minutes are cut at the blank as well as at the colon, for a long time without seconds:
    // in "2:30 PM" the second colon piece is "30 PM", and only "30" may go before the mark is
    // added.
    const QString clock = Piece(longTimeText, u':', 1) + u':' + Piece(Piece(longTimeText, u':', 2), u' ', 1);
    return clock + u' ' + Piece(longTimeText, u' ', 2);
}

QString FiledNextDraw(const TProfileFiling &profile) {
    return FiledNextDraw(profile.NextDraw,
                         profile.AppointmentTimeShown ? std::optional<QTime>(profile.AppointmentTime)
                                                      : std::nullopt,
                         profile.DischargedFromClinic);
}

QString FiledNextDraw(QDate nextDraw, std::optional<QTime> appointmentTime, bool discharged) {
    // Without a date the time is dropped too, so the result never starts with "@".
    if (discharged || !nextDraw.isValid())
        return {};
    QString text = WorkstationFormats::shortDate(nextDraw);
    if (appointmentTime)
        text += u'@' + AppointmentTimeText(WorkstationFormats::longTime(*appointmentTime));
    return text;
}

QString ProfileFilingLine(const TProfileFiling &profile) {
    // The order is the format: pieces 3, 4, 18 and 19 stand where TProfileRecord reads the
    // indication, next draw, reminder date and in-use mark. Inserting or removing one shifts all
    // that follow. A discharge shows twice, as an empty piece 4 and as 2 in piece 10, whatever the
    // complexity level.
    const QStringList pieces{
        profile.PatientIEN,
        profile.Goal,
        profile.IndicationText + u'=' + profile.IndicationCode,
        FiledNextDraw(profile),
        profile.StartDate,
        profile.StopDate,
        profile.Duration,
        profile.SignedAgreement ? QStringLiteral("Y") : QStringLiteral("N"),
        profile.OrientationDate,
        QString::number(profile.DischargedFromClinic ? 2 : profile.ComplexityLevel),
        profile.MessagePermission,
        profile.AMMedsFlag,
        profile.TempSaveMarker,
        QString::number(profile.FeeBasisType),
        QString(),
        profile.ProviderIEN,
        QString(),
        filesReminder(profile) && profile.ReminderDate.isValid()
            ? WorkstationFormats::shortDate(profile.ReminderDate)
            : QString(),
        QStringLiteral("0"),
        profile.NextDayCallback ? QStringLiteral("1") : QStringLiteral("0"),
        profile.NoDrawDays,
    };
    return pieces.join(u'^');
}

QList<QPair<QString, QString>> ProfileFilingSubscripts(const TProfileFiling &profile) {
    // Only "2" to "4" depend on a change flag. The reminder text in "5" follows the reminder's
    // state and goes even when its date is invalid and piece 18 stays empty; the bridging comments
    // in "7" are sent each time.
    return {
        {QStringLiteral("0"), profile.PatientIEN},
        {QStringLiteral("1"), ProfileFilingLine(profile)},
        {QStringLiteral("2"), memoIfChanged(profile.SpecialInstrChanged, profile.SpecialInstructions)},
        {QStringLiteral("3"), memoIfChanged(profile.RisksChanged, profile.Risks)},
        {QStringLiteral("4"), memoIfChanged(profile.PeopleChanged, profile.People)},
        {QStringLiteral("5"), filesReminder(profile) ? profile.ReminderLines.join(u'^') : QString()},
        {QStringLiteral("6"), profile.BridgingEligible ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("7"), profile.BridgeComments.join(u'^')},
        {QStringLiteral("8"), ClinicNumber(profile.ClinicKey)},
    };
}
