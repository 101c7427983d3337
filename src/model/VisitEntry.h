// The visit being entered: what the user has settled so far that the visit files when it is
// completed, and which warnings this visit has already given.
#pragma once

#include <QString>
#include <QStringList>

struct TVisitEntry {
    QString AppointmentTimeText;
    // The clinic books a time with the next INR draw.
    bool UseAppointmentTime = false;
    QStringList PatientInstructions;
    // The banner's last INR when an outside value was accepted, which the visit is compared with.
    QString PriorINRDate;
    QString PriorINRValue;
    // What the banner and the local INR order showed before an outside INR took their place;
    // cancelling the outside INR puts them back, so that the cancelled value is not filed.
    bool OutsideInrOnBanner = false;
    QString InrValueBeforeOutside;
    QString InrDateBeforeOutside;
    bool InrOrderBeforeOutside = false;
    // The banner's INR kept while "Clear INR" is in force.
    QString ClearedINRValue;
    QString ClearedINRDate;
    // 1: the outside INR is filed as a past entry.
    int PastINRMode = 0;
    // How the patient was seen, as the temporarily saved entry had it.
    int ShowCode = 0;
    QString EncounterIndication;
    // The preference flags filed with the visit: "1" takes the meds in the morning, "1" may be
    // left a message on the machine.
    QString AMMedsFlag = QStringLiteral("0");
    QString MessagePermission = QStringLiteral("0");
};
