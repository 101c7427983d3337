/*
 * Builds, from one TVisitFiling, the numbered subscripts that file a visit. FiledInr settles the
 * INR's date, value and lab; the entry line is made from its result, and the check for a repeated
 * INR takes the same type, so the question can be asked about exactly what would be filed.
 * CompletionSubscripts then gathers the entry line, save mode, clinic line, complications,
 * comments and instructions. The visit is only read, and nothing is sent from here.
 */
#include "VisitFilingLines.h"

#include "ClinicParameters.h"
#include "QXFn.h"
#include "WorkstationFormats.h"

#include <cmath>
#include <cstdlib>

namespace {

const QString ClinicLab = QStringLiteral("QZMC");

QString outsideLab(const TVisitFiling &visit) {
    return QStringList{visit.OutsideLabLocation, visit.OutsideLabPhone, visit.OutsideLabFax}.join(u'|');
}

} // namespace

// In past mode date, value and lab all come from the outside lab data; otherwise date and value
// come from the banner, and the outside lab is named only if its data was entered. The
// missed-appointment rule runs last because it overrides the date chosen in either mode, leaving
// value and lab as they are.
TFiledInr FiledInr(const TVisitFiling &visit) {
    TFiledInr filed;
    if (visit.PastINRMode) {
        filed.EntryDate = WorkstationFormats::shortDate(visit.OutsideLabDate);
        filed.InrValue = visit.OutsideInr;
        filed.Lab = outsideLab(visit);
    } else {
        // Without an INR in the banner the entry keeps the session's date, which the banner then shows.
        filed.EntryDate = visit.BannerInrValue.isEmpty() ? visit.EntryDate : visit.BannerInrDate;
        filed.InrValue = visit.BannerInrValue;
        filed.Lab = visit.OutsideLabEntered ? outsideLab(visit) : ClinicLab;
    }
    // A missed appointment belongs to the INR that "&Missed Appt" cleared from the banner.
    if (visit.ShowCode == 3 && !visit.ClearedINRDate.isEmpty())
        filed.EntryDate = visit.ClearedINRDate;
    return filed;
}

namespace {

// Numbers are compared only when both texts parse; a number against a qualified report falls
// through to the text comparison and differs.
bool SameInrValue(const QString &a, const QString &b) {
    const auto first = RecordNumbers::parse(a.trimmed());
    const auto second = RecordNumbers::parse(b.trimmed());
    if (first && second)
        return std::abs(*first - *second) < 1e-9;
    // A qualified report such as ">10" is the same only as written.
    return a.trimmed() == b.trimmed();
}

// Two dates that parse are compared as days, so different spellings of one day match.
bool SameInrDate(const QString &a, const QString &b) {
    const auto first = WorkstationFormats::parseShortDate(a);
    const auto second = WorkstationFormats::parseShortDate(b);
    if (first && second)
        return *first == *second;
    return a.trimmed() == b.trimmed();
}

} // namespace

bool InrAlreadyOnFlowsheet(const TFlowsheetRecord &flowsheet, const TFiledInr &inr, int entryInProgress) {
    // A visit without an INR repeats nothing; entries without one are passed over below for the
    // same reason.
    if (inr.InrValue.trimmed().isEmpty())
        return false;
    for (qsizetype i = 0; i < flowsheet.entries.size(); ++i) {
        const TFlowEntry &entry = flowsheet.entries[i];
        if (i != entryInProgress && !entry.inr().trimmed().isEmpty() &&
            SameInrValue(entry.inr(), inr.InrValue) && SameInrDate(entry.inrDate(), inr.EntryDate))
            return true;
    }
    return false;
}

QString RepeatedInrQuestion(const TFiledInr &inr) {
    return QStringLiteral("This INR of ") + inr.EntryDate +
           QStringLiteral(" is already on the flowsheet. File it again?");
}

std::optional<int> ShowCodeOfDraw(QDate storedNextDraw, QDate inrDate) {
    if (!storedNextDraw.isValid() || !inrDate.isValid())
        return std::nullopt;
    // Early and late count alike: for a draw scheduled on 10 March, an INR of the 9th or 11th
    // gives 1 and one of the 12th gives 2. Code 3, the missed appointment, never comes from here.
    const qint64 daysOff = std::abs(storedNextDraw.daysTo(inrDate));
    return daysOff > 1 ? 2 : int(daysOff);
}

QString FlowsheetEntryLine(const TVisitFiling &visit) {
    const TFiledInr inr = FiledInr(visit);
    // A piece is known by its position alone, so the empty second one must stay to keep the INR
    // value third. Adding or dropping a piece shifts all that follow.
    const QStringList pieces{
        inr.EntryDate,
        QString(),
        inr.InrValue,
        inr.Lab,
        visit.PillStrength,
        visit.RecordTotalWeeklyDose ? visit.MilligramTotal : QStringLiteral("---"),
        visit.DayMilligrams.join(u'|'),
        visit.PatientNotice,
        visit.EncounterDateTime,
        visit.ProviderIEN,
        visit.IndicationText,
        visit.InrGoal,
        QString::number(visit.ShowCode),
    };
    return pieces.join(u'^');
}

// Discharge wins over a temporary save, and either one replaces the whole next-draw text.
// Otherwise the text has up to three lines: the complex mark, the draw or return date, and the
// callback on the day after the draw. The provider's name closes the last of them.
QString StatusLine(const TVisitFiling &visit) {
    if (visit.DischargedFromClinic)
        return QStringLiteral("Patient d/c'd from clinic - ") + visit.ProviderShortName;
    if (visit.SaveMode == QStringLiteral("TEMPSAVE"))
        return QStringLiteral("ENTRY IN PROGRESS - ") + visit.ProviderShortName.toLower();
    QString line = visit.Complex ? QStringLiteral("COMPLEX PATIENT\r\n") : QString();
    line += visit.ShowCode == 3 ? QStringLiteral("Missed Appt; return: ") : QStringLiteral("Next draw: ");
    line += visit.NextDrawText;
    if (visit.NextDayCallback)
        line += QStringLiteral("\r\nCallback: ") + WorkstationFormats::shortDate(visit.NextDraw.addDays(1));
    return line + QStringLiteral(" -") + visit.ProviderShortName;
}

QStringList FiledComments(const TVisitFiling &visit) {
    // One subscript per line: a line break inside a subscript would make the flowsheet's comment
    // count wrong when the entry is read back.
    return visit.Comments + StatusLine(visit).split(QStringLiteral("\r\n"));
}

QString DrawDayClinicHctLine(const TVisitFiling &visit) {
    // This compares text, not numbers: an empty string or one starting with "0" sorts before "1"
    // and is filed as empty, while "135" is kept.
    const QString noDrawDays = visit.NoDrawDays < QStringLiteral("1") ? QString() : visit.NoDrawDays;
    const QString hct = visit.Hct.isEmpty()
                            ? QString()
                            : visit.Hct + u'|' + WorkstationFormats::shortDate(visit.OutsideLabDate) + u'|' +
                                  visit.OutsideLabLocation;
    // The third piece is left empty so that the hematocrit stays fourth; inside it, value, date
    // and lab location are separated by "|".
    return noDrawDays + u'^' + ClinicNumber(visit.ClinicKey) + QStringLiteral("^^") + hct;
}

QList<QPair<QString, QString>> CompletionSubscripts(const TVisitFiling &visit) {
    QList<QPair<QString, QString>> subscripts{
        {QStringLiteral("0"), visit.PatientIEN},
        {QStringLiteral("1"), FlowsheetEntryLine(visit)},
        {QStringLiteral("2"), visit.SaveMode},
        {QStringLiteral("3"), DrawDayClinicHctLine(visit)},
        {QStringLiteral("4"), ComplicationValue(visit.Complications)},
    };
    const auto appendCounted = [&subscripts](const QStringList &lines) {
        // The next subscript is the list's current size, so the count takes the number just before
        // its lines. The five fixed entries fill 0 to 4; with two comment lines, 5 holds "2", 6
        // and 7 the lines, and 8 the count of instructions. An empty list still files "0", which
        // keeps the layout readable from the counts. The comments must therefore be appended
        // before the instructions.
        subscripts.append({QString::number(subscripts.size()), QString::number(lines.size())});
        for (const QString &line : lines)
            subscripts.append({QString::number(subscripts.size()), line});
    };
    appendCounted(FiledComments(visit));
    appendCounted(visit.PatientInstructions);
    return subscripts;
}
