/*
 * Works out from the visit's marked steps what is still to be filed or signed. Once a step is
 * marked its question answers false, so a completion tried again passes over it.
 */
#include "VisitProgress.h"

bool LabOrdersDue(const TVisitProgress &progress, const QString &saveMode, bool ordersWanted) {
    return saveMode == QLatin1String("SAVE") && ordersWanted && !progress.Done(TVisitStep::LabOrdersPlaced);
}

bool EncounterDue(const TVisitProgress &progress, bool noEncounterData) {
    return !noEncounterData && !progress.Done(TVisitStep::EncounterFiled);
}

bool EnrolmentDue(const TVisitProgress &progress, int isNewPatient) {
    return isNewPatient != 0 && !progress.Done(TVisitStep::PatientEnrolled);
}

bool NoteLeftUnsigned(const TVisitProgress &progress, const QString &noteIEN) {
    return !noteIEN.isEmpty() && !progress.Done(TVisitStep::NoteFiled);
}
