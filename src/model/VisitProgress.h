// How far this session's visit has got: what the server holds of it already, so that a
// completion tried again after a refusal files nothing twice and closing knows what is left.
#pragma once

#include <QString>

enum class TVisitStep {
    LockHeld,        // the patient's record lock is this session's
    ReminderShown,   // the due reminder was told on closing
    LabOrdersPlaced, // the local lab orders of the next draw went out (or were tried)
    EncounterFiled,
    PatientEnrolled, // a new patient is in the anticoagulation file
    VisitFiled,      // the flowsheet entry is filed
    NoteCreated,     // the progress note exists on the server
    NoteFiled,       // and is signed with the visit's location
    Closing,
    Closed,
};

class TVisitProgress {
public:
    bool Done(TVisitStep step) const { return (FDone & bit(step)) != 0; }
    void Mark(TVisitStep step) { FDone |= bit(step); }
    // Only the lock is given back; what was filed stays filed.
    void ReleaseLock() { FDone &= ~bit(TVisitStep::LockHeld); }

private:
    static unsigned bit(TVisitStep step) { return 1u << static_cast<unsigned>(step); }
    unsigned FDone = 0;
};

// The local lab orders go out with a real save, once, and only when the "Labs" boxes ask.
bool LabOrdersDue(const TVisitProgress &progress, const QString &saveMode, bool ordersWanted);
// The encounter is filed once, unless the user chose to file no data for this visit.
bool EncounterDue(const TVisitProgress &progress, bool noEncounterData);
// A new patient is enrolled once, before the first profile is filed.
bool EnrolmentDue(const TVisitProgress &progress, int isNewPatient);
// A note created on the server that is neither signed nor deleted.
bool NoteLeftUnsigned(const TVisitProgress &progress, const QString &noteIEN);
