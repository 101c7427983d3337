// The clinic's parameters as "QXAMSET GET" returns them: note titles, visit type codes,
// encounter locations, letter header fields, order items, tablet strength and indications.
#pragma once

#include <QString>
#include <QStringList>

struct TClinicParameters {
    // line 0
    QString ClinicName;
    QString IntakeNoteTitle;
    QString InterimNoteTitle;
    QString DischargeNoteTitle;
    QString VisitTypePhoneSimple;
    QString VisitTypeSubsequentOffice;
    QString VisitTypePhoneComplex;
    QString VisitTypeOrientationClass;
    QString VisitTypeInitialOffice;
    int ConsultsEnabled = 999;
    bool FileEncounterData = false; // the encounter filing switch is "1"
    QString VisitTypeLetter;
    QString ClinicAddress1;
    QString ClinicAddress2;
    QString ClinicAddress3;
    // line 1
    QString LetterSignerName;
    QString LetterSignerTitle;
    QString LetterClinicName;
    QString ClinicPhone;
    QString ClinicFax;
    QString LetterHeading;
    double DefaultPillStrength = 5;
    QString AppointmentTimeSetting = QStringLiteral("0");
    bool UseAppointmentTime = false;
    QString TollFreeNumber;
    // line 2
    QString OfficeLocation;
    QString PhoneLocation;
    QString NoDataLocation;
    QString InrOrderItem;
    QString CbcOrderItem;
    QString EncounterCodeParam;
    QString ConsultService;
    QString ReportFolder;
    QString AutoPrimaryCode;
    QString AutoPrimaryText;
    bool FICD10Active = false;
    // line 3
    QString AutoSecondaryCode;
    QString AutoSecondaryText;
};

// The parameters count as not set when line 0 is nothing but its seventeen carets or the letter
// heading (line 1, piece 5) is empty.
// The clinic's number: the first ";"-piece of a clinic key ("ien;..." as the clinic list gives it),
// which is how the filings and the workload queries name the clinic.
QString ClinicNumber(const QString &clinicKey);

bool ClinicParametersAreSet(const QStringList &lines);

// Fills the parameters from the answer. The order items are read only when the answer has them,
// and the consult service only for a clinic that resolves consults; otherwise they keep what
// they had (a clinic change reads the parameters again over the old ones).
void ApplyClinicParameters(TClinicParameters &parameters, const QStringList &lines);

// The "QXAMSET GET" answer: applied, or false (the parameters left as they were) when the clinic's
// parameters are not set.
bool ParseClinicParametersAnswer(TClinicParameters &parameters, const QStringList &lines);

// The caption of the indication box: an additional indication where the clinic sets the primary
// one itself.
QString IndicationCaption(const TClinicParameters &parameters);
// The caption of the encounter data's diagnosis: the coding in use, or the additional indication.
QString DiagnosisCaption(const TClinicParameters &parameters);
// The diagnosis label with the code the encounter data files, so the user sees what goes.
QString DiagnosisText(const QString &caption, const QString &code);
