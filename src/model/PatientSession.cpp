/*
 * Turns the command line and the server's "^"-separated answers into the fields of a
 * TPatientSession, and builds the display texts that depend on them. ParsePatientAnswer checks the
 * answer before ApplyPatientLine writes anything, so a refused answer leaves the session as it
 * was. SetLetterName reads the sex and name already stored, so it has to run after the patient
 * line is applied. The provider fields are filled separately by ApplyProviderLine.
 */
#include "PatientSession.h"

#include "QXFn.h"
#include "WorkstationFormats.h"

QString PatientArgument(const QStringList &arguments) {
    QString patient;
    for (const QString &argument : arguments) {
        // A bare "D" is passed over here, so it cannot replace a patient found earlier. The loop
        // runs to the end because a later match overrides an earlier one.
        if (!argument.contains(u'='))
            continue;
        if (Piece(argument, u'=', 1).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            patient = Piece(argument, u'=', 2);
    }
    return patient;
}

bool NamesNoPatient(const QString &patientLine) {
    const QStringView ien = PieceView(patientLine, u'^', 1);
    return ien.isEmpty() || ien == QLatin1String("0");
}

// Empty text, letters, fractions and numbers too large for an int all fail the conversion and give
// 300, as "0" and "-5" do; " 60 " gives 60.
int TimeoutSecondsOf(QStringView text) {
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    // A time-out of zero or less would put the countdown up over and over at once.
    return ok && seconds > 0 ? seconds : 300;
}

void ApplyPatientLine(TPatientSession &session, const QString &line) {
    session.PatientIEN = Piece(line, u'^', 1);
    session.PatientName = Piece(line, u'^', 2);
    session.PatientSex = Piece(line, u'^', 3);
    session.PatientSSN = Piece(line, u'^', 6);
    // Only the first eight characters are kept, which is the text EntryDay later parses as a short
    // date.
    session.EntryDate = PieceView(line, u'^', 7).left(8).toString();
    session.ClinicKey = Piece(line, u'^', 8);
    // Both clinic keys start out equal. Fields without a piece in this line, such as ClinicChanged
    // and SaveMode, keep the values they had.
    session.StartClinicKey = session.ClinicKey;
    session.TimeoutSeconds = TimeoutSecondsOf(PieceView(line, u'^', 9));
    session.EncounterDateTime = Piece(line, u'^', 10);
}

bool ParsePatientAnswer(TPatientSession &session, const QString &patientLine) {
    if (NamesNoPatient(patientLine))
        return false;
    ApplyPatientLine(session, patientLine);
    return true;
}

QDate EntryDay(const TPatientSession &session, QDate fallback) {
    return WorkstationFormats::parseShortDate(session.EntryDate).value_or(fallback);
}

QString FormattedSsn(const QString &ssn) {
    QString shown = ssn;
    // The later dash goes in first, so position 3 is still right for the second one. Each test
    // asks for more characters than the position, so no text ends in a dash: "12345" becomes
    // "123-45" and "123456" becomes "123-45-6".
    if (shown.size() > 5)
        shown.insert(5, u'-');
    if (shown.size() > 3)
        shown.insert(3, u'-');
    return shown;
}

int PatientCheckValue(const QString &value) {
    bool ok = false;
    const int check = QStringView(value).trimmed().toInt(&ok);
    // Text that is no whole number becomes 999, which is neither of the special codes 1 and 99.
    return ok ? check : 999;
}

void ApplyProviderLine(TPatientSession &session, const QString &line) {
    session.ProviderIEN = Piece(line, u'^', 1);
    session.ProviderName = Piece(line, u'^', 2);
    session.ProviderShortName = Piece(line, u'^', 3);
}

QString SalutationFor(const QString &sex) {
    if (sex == QLatin1String("M"))
        return QStringLiteral("Mr. ");
    if (sex == QLatin1String("F"))
        return QStringLiteral("Ms. ");
    return {};
}

QString LetterNameFor(const QString &salutation, const QString &patientName) {
    // Only the first comma divides the name, so "SMITH,JOHN Q" gives "JOHN Q" and "SMITH". A name
    // without a comma is taken whole as the last name.
    const qsizetype comma = patientName.indexOf(u',');
    const QString last = comma < 0 ? patientName : patientName.left(comma);
    const QString first = comma < 0 ? QString() : patientName.mid(comma + 1);
    return salutation + first + u' ' + last;
}

void SetLetterName(TPatientSession &session) {
    session.Salutation = SalutationFor(session.PatientSex);
    session.LetterName = LetterNameFor(session.Salutation, session.PatientName);
}

bool NoClinicsSetUp(const QStringList &clinicLines) {
    // An empty answer reads as an empty string here, so it does not count as "no clinic set up";
    // ClinicItems then gives an empty list.
    return clinicLines.value(0) == QLatin1String("0");
}

QStringList ClinicItems(const QStringList &clinicLines) {
    return clinicLines.mid(1);
}

TClinicList ParseClinicsAnswer(const QStringList &clinicLines) {
    return {NoClinicsSetUp(clinicLines), ClinicItems(clinicLines)};
}

QString ClinicItemName(const QString &item) {
    return Piece(item, u'^', 1);
}

QString ClinicItemKey(const QString &item) {
    return Piece(item, u'^', 2);
}

QString LockedRecordPatient(const QString &item) {
    return Piece(item, u'^', 1);
}

TLockAnswer ParseLockAnswer(const QString &value) {
    TLockAnswer answer;
    // Anything but an exact "1" counts as not held, an empty answer included. The holder is read
    // only in that case and stays empty when the lock is ours.
    answer.held = PieceView(value, u'^', 1) == QLatin1String("1");
    if (!answer.held)
        answer.holder = Piece(value, u'^', 2);
    return answer;
}

QString ChartUnavailableText(const QString &patientName, const QString &holder) {
    return QStringLiteral("Chart for ") + patientName + QStringLiteral(" not accessible; in use by ") +
           holder + u'.';
}
