/*
 * Turns a fixed table of invented patients into store records. workloadPatients() builds the table
 * with days counted from today, visitDay and drawDay turn these counts into dates, and entryFor
 * makes the flowsheet entry of one visit. addWorkloadDemoData adds for each patient the person
 * first, then the profile, then the entries oldest first, with a lab result for each INR. The
 * clinics must be in the store before that, since profiles find theirs by exact name.
 */
#include "WorkloadDemoData.h"

#include "AnticoagFile.h"
#include "Clinics.h"
#include "LabResultStore.h"
#include "Patients.h"
#include "Store.h"

#include "Clock.h"
#include "WorkstationFormats.h"

namespace {

constexpr qint64 demoProvider = 101;

struct Visit {
    int daysAgo;
    QString inr; // empty: a missed appointment
};

struct WorkloadPatient {
    DemoPatient shown;
    QString sex;
    QDate birth;
    QString clinic;
    QString goal, indication, code;
    // Must not be empty: the first visit sets the profile's start date, and each entry but the
    // last names the following visit as its next date.
    QList<Visit> visits;               // oldest first
    // A negative count is a booked draw whose day has passed: -47 after a last visit 75 days ago
    // puts it 28 days after that visit.
    std::optional<int> nextDrawInDays; // none: discharged, no draw booked

    // Padding the ien to four digits keeps the length at nine: 1101 gives 666011101.
    QString ssn() const { return QStringLiteral("66601%1").arg(shown.ien, 4, 10, QChar(u'0')); }
};

const QString mainClinic = QStringLiteral("ANTICOAGULATION MAIN");
const QString northClinic = QStringLiteral("ANTICOAGULATION NORTH");

WorkloadPatient patient(const DemoPatient &shown, const QString &sex, QDate birth, const QString &clinic,
                        const QString &goal, const QString &indication, const QString &code,
                        const QList<Visit> &visits, std::optional<int> nextDrawInDays) {
    // Filled in field order; goal, indication and code are all strings, so swapping two would
    // still compile.
    return {shown, sex, birth, clinic, goal, indication, code, visits, nextDrawInDays};
}

QList<WorkloadPatient> workloadPatients() {
    return {
        patient({1101, "PRZYBYLSKI,WALTER",
                 "main clinic, above goal at his last visit, back on the same day as Douglas McAllister"},
                "M", QDate(1944, 1, 19), mainClinic, "2.0-3.0", "Atrial fibrillation", "I48.91",
                {{59, "2.4"}, {31, "2.7"}, {17, "3.2"}, {3, "3.8"}}, 4),
        patient({1102, "ABERNATHY,LOUISE",
                 "main clinic, missed her last appointment (no INR), rebooked for the next weekday"},
                "F", QDate(1952, 7, 2), mainClinic, "2.0-3.0", "Deep vein thrombosis", "I82.409",
                {{44, "2.2"}, {23, "2.6"}, {9, ""}}, 1),
        patient({1103, "FERREIRA,ANA", "main clinic, in goal, seen every few weeks"}, "F", QDate(1966, 3, 28),
                mainClinic, "2.0-3.0", "Atrial flutter", "I48.92", {{62, "2.1"}, {34, "2.5"}, {6, "2.6"}},
                22),
        patient({1104, "TAKAHASHI,KENJI",
                 "main clinic, lost to follow-up: last seen two and a half months ago, the draw booked then "
                 "never kept"},
                "M", QDate(1958, 10, 5), mainClinic, "2.0-3.0", "Pulmonary embolism", "I26.99",
                {{131, "1.9"}, {103, "2.3"}, {75, "2.2"}}, -47),
        patient({1105, "MCALLISTER,DOUGLAS", "main clinic, mechanical valve, below his higher goal"}, "M",
                QDate(1949, 12, 11), mainClinic, "2.5-3.5", "Mechanical heart valve", "Z95.2",
                {{40, "2.9"}, {26, "2.6"}, {12, "1.6"}}, 4),
        patient({1106, "VANCE,ELEANOR",
                 "main clinic, discharged months ago: counted by none of the workload queries"},
                "F", QDate(1940, 5, 23), mainClinic, "2.0-3.0", "Atrial fibrillation", "I48.91",
                {{160, "2.4"}, {132, "2.8"}, {100, "2.5"}}, std::nullopt),
        patient({1107, "OYELARAN,FEMI", "north clinic, lost to follow-up for two months"}, "M",
                QDate(1963, 8, 14), northClinic, "2.0-3.0", "Deep vein thrombosis", "I82.409",
                {{120, "2.0"}, {92, "2.6"}, {64, "2.3"}}, -36),
    };
}

// The clinic draws on weekdays: a visit on a weekend was on the Friday before, a draw booked for
// one is on the Monday after.
QDate visitDay(int daysAgo) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. On a Wednesday, 3 days ago is Sunday and
    // becomes the Friday before.
    QDate day = Clock::today().addDays(-daysAgo);
    while (day.dayOfWeek() > 5)
        day = day.addDays(-1);
    return day;
}

QDate drawDay(int inDays) {
    QDate day = Clock::today().addDays(inDays);
    // Only a draw still to come is moved: on a Friday, 1 day ahead is Saturday and becomes Monday,
    // while -47 keeps its day even at a weekend.
    while (inDays > 0 && day.dayOfWeek() > 5)
        day = day.addDays(1);
    return day;
}

FlowsheetEntry entryFor(const WorkloadPatient &patient, const Visit &visit, QDate next) {
    FlowsheetEntry e;
    e.patientIen = patient.shown.ien;
    e.inrDate = visitDay(visit.daysAgo);
    e.inr = visit.inr;
    e.labLocation = QStringLiteral("QZMC");
    // The doses must agree: seven days of 5 make the weekly 35, which the comment text below names
    // again.
    e.pillStrength = QStringLiteral("5");
    e.weeklyDose = QStringLiteral("35");
    e.dailyDoses = QStringLiteral("5|5|5|5|5|5|5");
    e.enteredBy = demoProvider;
    e.indication = patient.indication;
    e.inrGoal = patient.goal;
    // An empty INR is the one sign of a missed visit; show code, notice and both comment lines
    // follow from it.
    const bool missed = visit.inr.isEmpty();
    e.showCode = missed ? 3 : 0;
    e.patientNotice = missed ? QStringLiteral("Letter") : QStringLiteral("Clinic");
    e.comments = {missed
                      ? QStringLiteral("Pt did not come for the scheduled INR draw; reminder letter mailed.")
                      : QStringLiteral("Continue 35 mg weekly."),
                  (missed ? QStringLiteral("Missed Appt; return: ") : QStringLiteral("Next draw: ")) +
                      WorkstationFormats::shortDate(next) + QStringLiteral(" -DP")};
    return e;
}

} // namespace

QList<DemoPatient> workloadDemoPatients() {
    QList<DemoPatient> shown;
    for (const WorkloadPatient &w : workloadPatients())
        shown << w.shown;
    return shown;
}

void addWorkloadDemoData(Store &store) {
    Clinics clinics(store);
    Patients patients(store);
    AnticoagFile anticoag(store);
    LabResults labs(store);
    for (const WorkloadPatient &w : workloadPatients()) {
        // Stays empty when no clinic has the name, and the profile is then added without one.
        std::optional<qint64> clinic;
        for (const Clinic &c : clinics.clinics())
            if (c.name == w.clinic)
                clinic = c.ien;
        PatientRecord person;
        person.ien = w.shown.ien;
        person.name = w.shown.name;
        person.sex = w.sex;
        person.birthDate = w.birth;
        person.ssn = w.ssn();
        person.address = {
            QStringLiteral("%1 Orchard Street").arg(w.shown.ien % 100), "", "", "Lakeside", "ME", "04999"};
        person.homePhone = QStringLiteral("207-555-%1").arg(w.shown.ien % 10000, 4, 10, QChar(u'0'));
        patients.add(person);

        Profile p;
        p.patientIen = w.shown.ien;
        p.clinicIen = clinic;
        p.inrGoal = w.goal;
        p.indicationText = w.indication;
        p.indicationCode = w.code;
        p.providerDuz = demoProvider;
        // Two days before the first visit, then moved off a weekend; a first visit counted to a
        // Sunday and its start both land on the Friday.
        p.startDate = WorkstationFormats::shortDate(visitDay(w.visits.first().daysAgo + 2));
        p.orientationDate = p.startDate;
        p.signedAgreement = QStringLiteral("Y");
        p.duration = QStringLiteral("indefinite");
        p.stopDate = QStringLiteral("Indefinite");
        // Without a booked draw the profile keeps no next date, and "Inactive" replaces the
        // "Indefinite" set above.
        if (w.nextDrawInDays) {
            p.nextDrawDate = drawDay(*w.nextDrawInDays);
        } else {
            p.complexity = 2;
            p.stopDate = QStringLiteral("Inactive");
        }
        anticoag.addProfile(p);
        for (qsizetype i = 0; i < w.visits.size(); ++i) {
            // The next date is the following visit, for the last visit the booked draw, or its own
            // day when none is booked. With visits 44, 23 and 9 days ago and a draw in 1 day, the
            // entries name 23 days ago, 9 days ago and tomorrow, weekends moved.
            const QDate next = i + 1 < w.visits.size()
                                   ? visitDay(w.visits[i + 1].daysAgo)
                                   : p.nextDrawDate.value_or(visitDay(w.visits[i].daysAgo));
            const FlowsheetEntry entry = entryFor(w, w.visits[i], next);
            anticoag.addEntry(entry);
            // Drawn in the clinic's own laboratory, so the chart and the last INR show it too.
            if (!entry.inr.isEmpty())
                labs.add(w.shown.ien,
                         {QStringLiteral("INR"), entry.inr, QDateTime(entry.inrDate, QTime(8, 15))});
        }
    }
}
