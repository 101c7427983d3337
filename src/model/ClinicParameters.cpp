/*
 * Splits the answer's first four lines at their carets, and some pieces again at a bar, and writes
 * them over a parameter record from which the caption helpers then read.
 * ParseClinicParametersAnswer is the checked way in: it touches the record only after
 * ClinicParametersAreSet agrees, whereas ApplyClinicParameters writes without asking. A line the
 * answer lacks is read as empty text.
 */
#include "ClinicParameters.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

namespace {

QString part(QStringView piece, int n) {
    return PieceView(piece, u'|', n).toString();
}

// "0" stands for no order item.
QString orderItem(QStringView text) {
    return text == QLatin1String("0") ? QString() : text.toString();
}

} // namespace

bool ClinicParametersAreSet(const QStringList &lines) {
    // An empty answer passes the comparison with the carets; it is the empty heading that turns it
    // down.
    static const QString unset(17, u'^');
    return lines.value(0) != unset && !PieceView(lines.value(1), u'^', 5).isEmpty();
}

void ApplyClinicParameters(TClinicParameters &p, const QStringList &lines) {
    // These strings have to outlive the lambdas below, whose views point into them.
    const QString line0 = lines.value(0), line1 = lines.value(1), line2 = lines.value(2),
                  line3 = lines.value(3);
    // Views of the pieces: only what is kept is copied.
    auto p0 = [&](int n) { return PieceView(line0, u'^', n); };
    auto p1 = [&](int n) { return PieceView(line1, u'^', n); };
    auto p2 = [&](int n) { return PieceView(line2, u'^', n); };

    p.ClinicName = p0(1).toString();
    p.IntakeNoteTitle = p0(4).toString();
    p.InterimNoteTitle = p0(5).toString();
    p.DischargeNoteTitle = p0(6).toString();
    p.VisitTypePhoneSimple = p0(7).toString();
    p.VisitTypeSubsequentOffice = p0(8).toString();
    p.VisitTypePhoneComplex = p0(9).toString();
    p.VisitTypeOrientationClass = p0(10).toString();
    p.VisitTypeInitialOffice = p0(11).toString();
    // Text that yields no whole number becomes 999, which like any value but 1 keeps the consult
    // service further down from being read.
    p.ConsultsEnabled = RecordNumbers::wholePart(RecordNumbers::parse(p0(12))).value_or(999);
    p.FileEncounterData = p0(13) == QLatin1String("1");
    p.VisitTypeLetter = p0(14).toString();
    p.ClinicAddress1 = p0(16).toString();
    p.ClinicAddress2 = p0(17).toString();
    p.ClinicAddress3 = p0(18).toString();

    p.LetterSignerName = p1(1).toString();
    p.LetterSignerTitle = p1(2).toString();
    p.LetterClinicName = p1(3).toString();
    p.ClinicPhone = part(p1(4), 1);
    p.ClinicFax = part(p1(4), 2);
    p.LetterHeading = p1(5).toString();
    p.DefaultPillStrength = RecordNumbers::parse(p1(6)).value_or(5);
    p.AppointmentTimeSetting = p1(7).isEmpty() ? QStringLiteral("0") : p1(7).toString();
    p.UseAppointmentTime = p.AppointmentTimeSetting == QLatin1String("1");
    p.TollFreeNumber = p1(8).toString();

    p.OfficeLocation = part(p2(1), 1);
    p.PhoneLocation = part(p2(1), 2);
    // Visits filed without encounter data go to the office location when the clinic files none.
    p.NoDataLocation = p.FileEncounterData ? part(p2(1), 3) : p.OfficeLocation;
    if (!p2(2).isEmpty()) {
        p.InrOrderItem = orderItem(part(p2(2), 1));
        p.CbcOrderItem = orderItem(part(p2(2), 2));
    }
    p.EncounterCodeParam = p2(5).toString();
    if (p.ConsultsEnabled == 1)
        p.ConsultService = p2(6).toString();
    p.ReportFolder = p2(8).toString();
    p.AutoPrimaryCode = p2(9).toString();
    p.AutoPrimaryText = p2(10).toString();
    p.FICD10Active = p2(11) == QLatin1String("1");

    p.AutoSecondaryCode = Piece(line3, u'^', 1);
    p.AutoSecondaryText = Piece(line3, u'^', 2);
}

bool ParseClinicParametersAnswer(TClinicParameters &parameters, const QStringList &lines) {
    if (!ClinicParametersAreSet(lines))
        return false;
    ApplyClinicParameters(parameters, lines);
    return true;
}

QString IndicationCaption(const TClinicParameters &p) {
    return p.AutoPrimaryCode.isEmpty() ? QStringLiteral("Primary Indication:")
                                       : QStringLiteral("Add'l Indication:");
}

QString DiagnosisCaption(const TClinicParameters &p) {
    // An automatic primary code wins over the coding system: with one set, FICD10Active makes no
    // difference to the caption.
    if (!p.AutoPrimaryCode.isEmpty())
        return IndicationCaption(p);
    return p.FICD10Active ? QStringLiteral("Primary ICD-10:") : QStringLiteral("Primary ICD-9:");
}

QString DiagnosisText(const QString &caption, const QString &code) {
    // A code of nothing but blanks counts as none chosen.
    return caption + u' ' + (code.trimmed().isEmpty() ? QStringLiteral("none chosen") : code.trimmed());
}

QString ClinicNumber(const QString &clinicKey) {
    return Piece(clinicKey, u';', 1);
}
