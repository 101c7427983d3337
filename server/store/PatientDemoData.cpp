/*
 * Fills a store with two demo clinics and five patients, with histories computed by rule where a
 * patient is enrolled. addPatientDemoData() makes the clinics first, since profiles and schedules
 * carry their numbers, then registers each patient. For the four enrolled patients it describes a
 * course in a History, which makeHistory() turns into flowsheet entries and matching laboratory
 * results. file() writes these under the patient's profile. Nothing is random: the INRs come from
 * a fixed table and dates are counted from Clock::today(), so the same day gives the same data.
 * The demo users must already exist, because patients are selected for them at the end.
 */
#include "PatientDemoData.h"

#include "AnticoagFile.h"
#include "ClinicSchedules.h"
#include "ClinicalDates.h"
#include "Clinics.h"
#include "LabResultStore.h"
#include "Patients.h"
#include "Store.h"

#include "Clock.h"
#include "WorkstationFormats.h"

#include <QHash>

#include <cmath>

namespace {

// The demo users who see patients (numbers as DemoData makes them) and their initials.
struct Clinician {
    qint64 duz;
    QString initials;
};
// These numbers go into the entries as enteredBy and into select() at the end, so they have to
// stay equal to the numbers the demo users were created with.
const Clinician provider{101, QStringLiteral("DP")};
const Clinician pharmacist{103, QStringLiteral("TP")};

// The laboratory location of visits drawn in-house. A visit with this location and an INR also
// gets a laboratory result; one from an outside laboratory has its value in the flowsheet entry
// alone.
const QString ownLab = QStringLiteral("QZMC");

struct ClinicIens {
    qint64 main = 0, north = 0;
};

// Makes both clinics, their parameters, their team lists and the indications, and returns the
// clinic numbers that the profiles, team lists and appointments need later.
ClinicIens addClinics(Store &store) {
    Clinics clinics(store);
    ClinicIens iens;
    iens.main = clinics.add("ANTICOAGULATION MAIN", "500");
    iens.north = clinics.add("ANTICOAGULATION NORTH", "500A");
    // The last three arguments are the default tablet strength, whether appointments carry a time,
    // and the locations. Here that is 5 mg, no times, and 210 for office, 211 for phone and 212
    // for no data.
    clinics.setParameters(iens.main, clinicParameters("Lakeside Anticoagulation Clinic", "1200 Harbor Road",
                                                      "Lakeside, ME 04999", "207-555-0140", "207-555-0141",
                                                      "5", "0", "210|211|212"));
    // Kept in a variable because this clinic has two parameters more than clinicParameters()
    // gives; they are inserted before the finished table is handed to setParameters().
    QHash<QString, QString> north =
        clinicParameters("North County Anticoagulation Clinic", "77 Pinecrest Avenue", "Millbrook, ME 04998",
                         "207-555-0150", "207-555-0151", "2.5", "1", "220|221|222");
    // The north clinic codes every visit with the long-term anticoagulant use diagnosis.
    north.insert("auto_secondary_code", "Z79.01");
    north.insert("auto_secondary_text", "Long term (current) use of anticoagulants");
    clinics.setParameters(iens.north, north);
    // Both clinics call their patients back from a team list.
    ClinicSchedules(store).setUpTeamList(iens.main);
    ClinicSchedules(store).setUpTeamList(iens.north);

    // Each indication is a text with its ICD-9 and ICD-10 codes. The text and the ICD-10 code are
    // typed again in the profileFor() calls, and the last row again as the north clinic's
    // secondary code, so a change here has to be made there as well.
    for (const Indication &i : QList<Indication>{
             {"Atrial fibrillation", "427.31", "I48.91"},
             {"Atrial flutter", "427.32", "I48.92"},
             {"Deep vein thrombosis", "453.40", "I82.409"},
             {"Pulmonary embolism", "415.19", "I26.99"},
             {"Mechanical heart valve", "V43.3", "Z95.2"},
             {"Cerebral infarction", "434.91", "I63.9"},
             {"Transient ischemic attack", "435.9", "G45.9"},
             {"Hypercoagulable state", "289.81", "D68.59"},
             {"Long term (current) use of anticoagulants", "V58.61", "Z79.01"},
         })
        clinics.addIndication(i);
    return iens;
}

// A patient's year on warfarin, made visit by visit: the INR follows the weekly dose (with the
// ups and downs of diet, illness and missed doses from a fixed table), the dose is raised or
// lowered when the INR leaves the goal, and the next draw comes sooner when it does.
struct Event {
    QString inr; // a reported value that replaces the computed one
    // These are read when outsideLab is filled; a blood count in outsideHct without a laboratory
    // name would be ignored.
    QString outsideLab, outsidePhone, outsideFax, outsideHct;
    QString note;
    QStringList complications;
    // Adds a comment about holding the drug, nothing more: the weekly dose is still worked out
    // from the INR alone.
    int holdDoses = 0;
    // Tablet strength in mg from this visit on; 0 keeps the present one. It takes effect before
    // the visit's INR is computed, and on a missed visit too.
    double newStrength = 0;
    int lateDays = 0; // drawn this many days after the scheduled day
    // A missed visit has no INR, so inr, the outside laboratory, note and holdDoses are not looked
    // at, while complications and newStrength still count.
    bool missed = false;
};

// What makeHistory() needs to know about one patient. The goal is written "low-high", as in
// "2.0-3.0", and both numbers must be there because they are read by position.
struct History {
    qint64 patient = 0;
    QString goal, indication;
    double strength = 5;
    // Both the starting dose and the dose at which this patient's INR would sit in the middle of
    // the goal, so a history begins roughly in balance whatever number is given.
    double weeklyMg = 35;
    // Where in the noise table the patient starts, so that patients do not rise and fall together.
    int noiseOffset = 0;
    int complexFrom = -1; // the visit from which on the patient counts as complex; -1 never
    // Weekdays without draws as digits, 1 for Monday to 7 for Sunday; "35" rules out Wednesday and
    // Friday. At least one of 1 to 5 has to stay free, or drawDay() would never find a day.
    QString noDrawDays;
    // Keyed by visit number, counting from 0 and including missed visits. A number beyond the last
    // visit of the year has no effect.
    QHash<int, Event> events;
    std::optional<QDate> lastNextDraw; // the next draw of the newest entry, when it must be a given day
};

// Relative swings, multiplied by 2.8 in makeHistory(): 0.21 lifts the part of the INR above 1 by
// 58.8 percent. The 30 values are walked through in a circle, and the 30 is written out there, so
// the two must change together.
const double noise[] = {0.04,  -0.09, 0.13, -0.02, 0.07, -0.16, 0.21, 0.01,  -0.06, 0.10,
                        -0.12, 0.03,  0.17, -0.08, 0.05, -0.19, 0.09, 0.00,  -0.04, 0.14,
                        -0.11, 0.06,  0.19, -0.05, 0.02, -0.14, 0.11, -0.01, 0.08,  -0.07};

// Rounds to two decimals and drops trailing zeros, so 3.75 stays "3.75" and 5.0 becomes "5". The
// comments compare doses in this form, which keeps tiny floating-point differences from looking
// like a dose change.
QString number(double value) {
    return QString::number(std::round(value * 100) / 100, 'g', 6);
}

// The week's tablets in halves, spread so the larger days fall on Monday, Wednesday and Friday
// first. Sunday first, as the flowsheet keeps them.
QString dailyDoses(double weeklyTablets, double strength) {
    // Working in whole halves keeps the seven days adding up exactly to the week. For 13 tablets
    // of 2.5 mg there are 26 halves: 3 for each day and 5 left over, which go to Monday,
    // Wednesday, Friday, Sunday and Tuesday. The result is "5|5|5|5|3.75|5|3.75", or 32.5 mg.
    const int halves = int(std::lround(weeklyTablets * 2));
    QList<int> perDay(7, halves / 7);
    // Positions in the list, where 0 is Sunday, in the order in which days receive a spare half.
    const int order[] = {1, 3, 5, 0, 2, 4, 6};
    for (int i = 0; i < halves % 7; ++i)
        ++perDay[order[i]];
    QStringList mg;
    for (int h : perDay)
        mg << number(h / 2.0 * strength);
    return mg.join(u'|');
}

// Moves a day forward, never back, to the first weekday on which the patient can be drawn. With
// "35" a Friday goes past the weekend to Monday, and a Wednesday to Thursday.
QDate drawDay(QDate day, const QString &noDrawDays) {
    while (day.dayOfWeek() > 5 || noDrawDays.contains(QString::number(day.dayOfWeek())))
        day = day.addDays(1);
    return day;
}

// The closing comment of an entry, for instance "Next draw: ", the date and " -DP".
QString statusLine(const QString &prefix, QDate next, const Clinician &by) {
    return prefix + WorkstationFormats::shortDate(next) + " -" + by.initials;
}

// What a history yields before anything is stored. nextDraw is the first scheduled day that is not
// in the past, and file() uses it for the profile.
struct Made {
    QList<FlowsheetEntry> entries;
    QList<LabResult> labs;
    QDate nextDraw;
};

// Plays the visits through in order, carrying the tablet strength, the weekly tablets and the
// interval from one to the next. Each visit depends on those before it, so changing an event or a
// noise value shifts the doses and dates that follow.
Made makeHistory(const History &h) {
    Made made;
    const QDate today = Clock::today();
    const auto range = [&] {
        const QStringList b = h.goal.split(u'-');
        return std::pair(b[0].toDouble(), b[1].toDouble());
    }();
    const double middle = (range.first + range.second) / 2;
    // INR gained per mg of weekly dose, fixed for the whole history. For goal 2.0-3.0 and 32.5 mg
    // it is 1.5 / 32.5, about 0.046, so an undisturbed 32.5 mg gives 2.5, and a higher dose gives
    // proportionally more above 1.
    const double sensitivity = (middle - 1.0) / h.weeklyMg;
    double strength = h.strength;
    // Doses are held as tablets in steps of a half, since that is what a patient can take: 32.5 mg
    // in 2.5 mg tablets is 13.
    double weeklyTablets = std::round(h.weeklyMg / strength * 2) / 2;
    int interval = 7;
    QDate scheduled = drawDay(today.addDays(-365), h.noDrawDays);

    // Stops at the first scheduled day that is today or later, so today's visit is left unentered.
    // Every pass moves the schedule at least a week on, which is what ends the loop.
    for (int i = 0; scheduled < today; ++i) {
        // A visit without an event gets a default one: on time, nothing special, computed INR.
        const Event event = h.events.value(i);
        // Every third visit, numbers 2, 5, 8 and so on, is entered and initialled by the
        // pharmacist.
        const Clinician &by = i % 3 == 2 ? pharmacist : provider;
        const QDate day = scheduled.addDays(event.lateDays);
        FlowsheetEntry e;
        e.patientIen = h.patient;
        e.inrDate = day;
        e.indication = h.indication;
        e.inrGoal = h.goal;
        e.enteredBy = by.duz;
        e.complex = h.complexFrom >= 0 && i >= h.complexFrom;
        // Spreads the visits between 9:00 and 10:59; visit 10 gives 130 % 120, so 9:10. The
        // laboratory times below end at 8:59, so a result always precedes its visit on the same
        // day.
        e.encounterDateTime =
            ClinicalDates::serverDateTime(QDateTime(day, QTime(9, 0).addSecs(60 * (i * 13 % 120))));
        // 0 is drawn on the scheduled day, 1 a day late, 2 later than that, and 3 not at all.
        e.showCode = event.missed ? 3 : event.lateDays == 0 ? 0 : event.lateDays == 1 ? 1 : 2;

        QStringList comments;
        if (event.newStrength > 0) {
            // The new tablets may not make the old weekly dose in halves: the entry says what the
            // schedule became, so that its dose change is read from the dose the patient now takes.
            const QString was = number(weeklyTablets * strength);
            // The old strength is still needed here, so it is replaced on the next line and not
            // before. Margaret Brennan's visit 6 shows the rounding: 14.5 tablets of 2.5 mg are
            // 36.25 mg, which is 14.5 halves of 5 mg, rounded to 15, so 7.5 tablets and 37.5 mg.
            weeklyTablets = std::round(weeklyTablets * strength / event.newStrength * 2) / 2;
            strength = event.newStrength;
            const QString now = number(weeklyTablets * strength);
            comments << (now == was
                             ? QStringLiteral("New supply is %1 mg tablets; same weekly dose of %2 mg.")
                                   .arg(number(strength), now)
                             : QStringLiteral("New supply is %1 mg tablets; the weekly dose of %2 mg is "
                                              "rounded to %3 mg, which they make in whole and half "
                                              "tablets.")
                                   .arg(number(strength), was, now));
        }
        QDate next;
        if (event.missed) {
            e.patientNotice = "Letter";
            e.labLocation = ownLab;
            comments << "Pt did not come for the scheduled INR draw; reminder letter mailed.";
            // The patient is asked back in a week, while interval keeps its value for the next
            // visit with an INR to build on.
            next = drawDay(day.addDays(7), h.noDrawDays);
        } else {
            const double weeklyMg = weeklyTablets * strength;
            // Only the part above 1, the INR without warfarin, scales with dose and noise. At 32.5
            // mg and a noise of 0.13 that is 1 + 1.5 * 1.364 = 3.046.
            const double computed =
                1.0 + sensitivity * weeklyMg * (1 + 2.8 * noise[(i + h.noiseOffset) % 30]);
            // Laboratories report INRs to one decimal.
            const double reported = std::round(computed * 10) / 10;
            e.inr = event.inr.isEmpty() ? QString::number(reported, 'f', 1) : event.inr;
            // A reported ">8.0" is compared as 8.0, while the entry keeps the sign. The copy is
            // there because event is constant.
            const double value =
                event.inr.isEmpty() ? reported : QString(event.inr).remove(u'>').remove(u'<').toDouble();
            if (event.outsideLab.isEmpty()) {
                e.labLocation = ownLab;
                made.labs.append({"INR", e.inr, QDateTime(day, QTime(8, 10).addSecs(60 * (i * 7 % 50)))});
                e.patientNotice = i % 4 == 1 ? "Phone" : "Clinic";
            } else {
                e.labLocation = event.outsideLab;
                e.labPhone = event.outsidePhone;
                e.labFax = event.outsideFax;
                e.patientNotice = "Phone";
                if (!event.outsideHct.isEmpty()) {
                    e.hctValue = event.outsideHct;
                    e.hctDate = day;
                    e.hctLocation = event.outsideLab;
                }
            }
            if (!event.note.isEmpty())
                comments << event.note;
            if (event.holdDoses > 0)
                comments << QStringLiteral("Hold warfarin for %1 day%2, then resume.")
                                .arg(event.holdDoses)
                                .arg(event.holdDoses > 1 ? "s" : "");
            // Taken before the dose is changed, because the comments name both the old and the new
            // one.
            const double before = weeklyTablets * strength;
            if (value < range.first) {
                // A step of about a tenth, in half tablets: 13 tablets give 1.3, rounded to 1.5,
                // so 14.5. Below 2.5 tablets a tenth would round to nothing, and the minimum of a
                // half makes sure the dose still moves.
                weeklyTablets += std::max(0.5, std::round(weeklyTablets * 0.1 * 2) / 2);
                comments << QStringLiteral("INR below goal. Increase weekly dose from %1 mg to %2 mg.")
                                .arg(number(before), number(weeklyTablets * strength));
                interval = 7;
            } else if (value > range.second) {
                weeklyTablets -= std::max(0.5, std::round(weeklyTablets * 0.1 * 2) / 2);
                comments << QStringLiteral(
                                "INR above goal; no bleeding or bruising reported. Decrease weekly dose "
                                "from %1 mg to %2 mg.")
                                .arg(number(before), number(weeklyTablets * strength));
                interval = 7;
            } else {
                // Within goal but less than 0.2 from either end. For 2.0-3.0 an INR of 2.1 or 3.0
                // brings the patient back in two weeks, while 2.4 lets the interval grow.
                const bool nearEdge = value < range.first + 0.2 || value > range.second - 0.2;
                comments << QStringLiteral("INR in goal. Continue %1 mg weekly.").arg(number(before));
                // Doubling takes a patient from 7 to 14 to 28 days, where it stays. An INR out of
                // goal starts again from 7.
                interval = nearEdge ? 14 : std::min(interval * 2, 28);
            }
            next = drawDay(day.addDays(interval), h.noDrawDays);
        }
        // Strength and doses are written after the adjustment, so an entry holds what the patient
        // is to take from now on, not the dose that led to its INR.
        e.pillStrength = number(strength);
        e.weeklyDose = number(weeklyTablets * strength);
        e.dailyDoses = dailyDoses(weeklyTablets, strength);
        // Only the newest entry can have a next draw that is not in the past. Replacing the date
        // before the status line is made keeps the comment and made.nextDraw the same. The given
        // day must not lie before today, or the loop would go on from it.
        if (next >= today && h.lastNextDraw)
            next = *h.lastNextDraw;
        if (e.complex)
            comments << "COMPLEX PATIENT";
        comments << statusLine(event.missed ? "Missed Appt; return: " : "Next draw: ", next, by);
        e.comments = comments;
        e.complications = event.complications;
        made.entries.append(e);
        scheduled = next;
    }
    made.nextDraw = scheduled;
    return made;
}

// Computes a history and stores it: the profile first, then the entries from oldest to newest,
// then the laboratory results. A next draw the caller has set is kept; otherwise the history
// supplies it. The profile is a copy, so the caller's own does not change. What was made is
// returned for callers that add to it.
Made file(Store &store, Profile profile, const History &history) {
    Made made = makeHistory(history);
    if (!profile.nextDrawDate)
        profile.nextDrawDate = made.nextDraw;
    AnticoagFile anticoag(store);
    anticoag.addProfile(profile);
    for (const FlowsheetEntry &e : made.entries)
        anticoag.addEntry(e);
    LabResults labs(store);
    for (const LabResult &r : made.labs)
        labs.add(history.patient, r);
    return made;
}

// Fills in the fields every demo patient has. The address flag and the temporary address keep
// their defaults, to be set afterwards where they are wanted.
PatientRecord person(qint64 ien, const QString &name, const QString &sex, QDate birth, const QString &ssn,
                     const PostalAddress &address, const QString &home, const QString &work) {
    PatientRecord p;
    p.ien = ien;
    p.name = name;
    p.sex = sex;
    p.birthDate = birth;
    p.ssn = ssn;
    p.address = address;
    p.homePhone = home;
    p.workPhone = work;
    return p;
}

// The goal and the indication text are copied from the profile into the History later, which keeps
// the profile and its entries in agreement.
Profile profileFor(qint64 patient, qint64 clinic, const QString &goal, const QString &indication,
                   const QString &code) {
    Profile p;
    p.patientIen = patient;
    p.clinicIen = clinic;
    p.inrGoal = goal;
    p.indicationText = indication;
    p.indicationCode = code;
    p.providerDuz = provider.duz;
    return p;
}

QString shortDateDaysAgo(int days) {
    return WorkstationFormats::shortDate(Clock::today().addDays(-days));
}

} // namespace

QHash<QString, QString> clinicParameters(const QString &letterClinic, const QString &street,
                                         const QString &city, const QString &phone, const QString &fax,
                                         const QString &pillStrength, const QString &appointmentTime,
                                         const QString &locations) {
    // Parts missing from the list become empty locations, since value() gives an empty string for
    // a position that is not there.
    const QStringList loc = locations.split(u'|');
    // The clinic's name serves as both first address line and letter name. The report folder is a
    // macro that the build has to define as a string literal.
    return {
        {"intake_note_title", "ANTICOAGULATION INTAKE NOTE"},
        {"interim_note_title", "ANTICOAGULATION INTERIM NOTE"},
        {"discharge_note_title", "ANTICOAGULATION DISCHARGE NOTE"},
        {"visit_phone_simple", "98966"},
        {"visit_subsequent_office", "99212"},
        {"visit_phone_complex", "98968"},
        {"visit_orientation_class", "99078"},
        {"visit_initial_office", "99203"},
        {"consults_enabled", "1"},
        {"file_encounters", "1"},
        {"visit_letter", "99499"},
        {"clinic_address1", letterClinic},
        {"clinic_address2", street},
        {"clinic_address3", city},
        {"letter_signer_name", "Demo Provider, PharmD"},
        {"letter_signer_title", "Anticoagulation Clinic"},
        {"letter_clinic_name", letterClinic},
        {"clinic_phone", phone},
        {"clinic_fax", fax},
        {"letter_heading", "Dear Patient,"},
        {"default_pill_strength", pillStrength},
        {"appointment_time", appointmentTime},
        {"toll_free_number", "1-800-555-0199"},
        {"office_location", loc.value(0)},
        {"phone_location", loc.value(1)},
        {"nodata_location", loc.value(2)},
        {"inr_order_item", "4821"},
        {"cbc_order_item", "4822"},
        {"encounter_code_param", "AC"},
        {"consult_service", "ANTICOAGULATION CONSULT"},
        {"report_folder", QStringLiteral(ANTICOAG_DEMO_REPORT_FOLDER)},
    };
}

// Descriptions for display only. They repeat what addPatientDemoData() sets up, so the two have to
// be kept in step by hand.
QList<DemoPatient> demoPatients() {
    return {
        {1001, "BRENNAN,MARGARET A",
         "selected for PROVIDER,DEMO; main clinic, atrial fibrillation, a year of INRs, 2.5 mg then 5 mg "
         "tablets, "
         "a minor bleed, an outside lab, a missed appointment, a reminder due today and today's INR not yet "
         "entered"},
        {1002, "OKAFOR,SAMUEL",
         "selected for PHARMACIST,TWODIV; north clinic, mechanical valve, complex, 2.5 mg tablets, no draws "
         "on "
         "Wednesday and Friday, bridging comments, a temporarily saved entry from an outside lab"},
        {1003, "LINDQVIST,HENRIK",
         "selected for NURSE,EXPIRED; not yet in the anticoagulation file (new-patient mode), two laboratory "
         "INRs"},
        {1004, "DELACROIX,JOSEPHINE",
         "main clinic, deep vein thrombosis, 1 mg tablets, bad-address flag and a temporary address, "
         "hemoglobin "
         "as the last blood count"},
        {1005, "HOLLOWAY,RAYMOND",
         "north clinic, pulmonary embolism, 2 mg tablets, a major bleed after an INR above 8; open it in two "
         "sessions at once to see the chart held by another user"},
    };
}

// A patient is registered before a profile, entries or results are added under the number, and
// selections come last because select() throws for a patient or user that does not exist.
void addPatientDemoData(Store &store) {
    const ClinicIens clinic = addClinics(store);
    const QDate today = Clock::today();
    Patients patients(store);

    // Margaret Brennan: the patient the demo provider is working on.
    patients.add(person(1001, "BRENNAN,MARGARET A", "F", QDate(1948, 6, 14), "666010001",
                        {"48 Juniper Lane", "Apt 2", "", "Lakeside", "ME", "04999"}, "207-555-0111",
                        "207-555-0112"));
    {
        Profile p = profileFor(1001, clinic.main, "2.0-3.0", "Atrial fibrillation", "I48.91");
        p.startDate = shortDateDaysAgo(400);
        p.stopDate = "Indefinite";
        p.duration = "indefinite";
        p.signedAgreement = "Y";
        p.orientationDate = shortDateDaysAgo(398);
        p.messagePermission = "2";
        p.reminderDate = today;
        p.instructions = {"Takes warfarin at 5 PM with supper.", "Uses a weekly pill organizer."};
        p.risks = {"GI bleed in the past (before enrolment).", "Age over 75."};
        p.people = {"Thomas Brennan (husband)", "Claire Brennan-Ortiz (daughter)"};
        p.reminder = {"Ask about the dental extraction planned for next month;", "may need a bridging plan."};
        History h;
        h.patient = 1001;
        h.goal = p.inrGoal;
        h.indication = p.indicationText;
        h.strength = 2.5;
        h.weeklyMg = 32.5;
        // Ends the schedule today, and through file() makes today the profile's next draw as well.
        h.lastNextDraw = today;
        // The values go by position in the order of Event's fields, so a field added in the middle
        // of Event would shift them. The empty first string leaves the INR to be computed.
        h.events[3] = {"",
                       "",
                       "",
                       "",
                       "",
                       "Gums bled after brushing for three days; soft toothbrush advised.",
                       {"Minor Bleed", "C:Gum bleeding after brushing, resolved without treatment."},
                       0,
                       0,
                       0,
                       false};
        h.events[6].newStrength = 5;
        h.events[9].missed = true;
        // The visit after the missed one, drawn a day late and therefore given show code 1.
        h.events[10].lateDays = 1;
        h.events[13] = {"",
                        "ST. BRIGID COMMUNITY LAB",
                        "207-555-0190",
                        "207-555-0191",
                        "37.5",
                        "Drawn while visiting her sister.",
                        {},
                        0,
                        0,
                        0,
                        false};
        file(store, p, h);
        // Today's result is in the laboratory file with no flowsheet entry beside it, because the
        // history stops short of today.
        LabResults(store).add(1001, {"INR", "2.4", QDateTime(today, QTime(8, 20))});
        LabResults(store).add(1001, {"HCT", "38.2", QDateTime(today.addDays(-60), QTime(8, 25))});
    }

    // Samuel Okafor: complex, with a visit saved part way through.
    patients.add(person(1002, "OKAFOR,SAMUEL", "M", QDate(1961, 2, 3), "666010002",
                        {"9 Mill Street", "", "", "Millbrook", "ME", "04998"}, "207-555-0121", ""));
    {
        Profile p = profileFor(1002, clinic.north, "2.5-3.5", "Mechanical heart valve", "Z95.2");
        p.startDate = shortDateDaysAgo(900);
        p.stopDate = "Indefinite";
        p.duration = "indefinite";
        p.signedAgreement = "Y";
        p.orientationDate = shortDateDaysAgo(899);
        p.complexity = 1;
        p.messagePermission = "1";
        p.amMeds = "1";
        p.noDrawDays = "35";
        p.lmwhBridging = true;
        p.bridgingComments = {"Enoxaparin 1 mg/kg twice daily per cardiology.",
                              "Cardiology: Dr. Ames, ext 4410."};
        p.instructions = {"Works night shifts; call after 2 PM."};
        p.risks = {"On amiodarone.", "Alcohol use on weekends."};
        p.tempSaveMarker = "TEMPSAVE";
        History h;
        h.patient = 1002;
        h.goal = p.inrGoal;
        h.indication = p.indicationText;
        h.strength = 2.5;
        h.weeklyMg = 40;
        h.noiseOffset = 7;
        h.complexFrom = 12;
        // Taken from the profile so that the computed draws keep clear of the days it rules out.
        h.noDrawDays = p.noDrawDays;
        // The temporary save moved the next draw to today.
        p.nextDrawDate = today;
        p.nextDrawTime = QTime(9, 30);
        const Made made = file(store, p, h);
        // Starts from the newest finished entry, which carries over goal, indication, strength and
        // doses. Whatever belongs to the visit itself is replaced below, and its complications are
        // cleared so that they do not appear twice.
        FlowsheetEntry saved = made.entries.last();
        saved.inrDate = today;
        saved.inr = "3.1";
        saved.labLocation = "HARBORVIEW URGENT CARE";
        saved.labPhone = "207-555-0172";
        saved.labFax = "207-555-0173";
        saved.hctValue = "41.5";
        saved.hctDate = today;
        saved.hctLocation = saved.labLocation;
        saved.patientNotice = "Phone";
        saved.showCode = 0;
        saved.enteredBy = pharmacist.duz;
        saved.encounterDateTime = ClinicalDates::serverDateTime(QDateTime(today, QTime(7, 45)));
        // Marks the entry as unfinished; it goes with the marker set in the profile above.
        saved.inProgress = true;
        saved.complications.clear();
        saved.comments = {"Seen at urgent care for a chest cold; INR drawn there.",
                          "Started on a 5-day course of azithromycin; recheck INR in one week.",
                          "ENTRY IN PROGRESS - " + pharmacist.initials.toLower()};
        AnticoagFile(store).addEntry(saved);
    }

    LabResults(store).add(1002, {"HCT", "42.3", QDateTime(today.addDays(-80), QTime(8, 30))});

    // Henrik Lindqvist: started on warfarin by cardiology, not yet enrolled.
    patients.add(person(1003, "LINDQVIST,HENRIK", "M", QDate(1957, 11, 22), "666010003",
                        {"310 Birch Hill Road", "", "", "Lakeside", "ME", "04999"}, "207-555-0131",
                        "207-555-0132"));
    // There is no call to file() for this patient, so these results stand without a profile or
    // entries, which is what makes him a new patient.
    LabResults(store).add(1003, {"INR", "1.3", QDateTime(today.addDays(-6), QTime(8, 40))});
    LabResults(store).add(1003, {"INR", "1.8", QDateTime(today.addDays(-2), QTime(8, 35))});
    LabResults(store).add(1003, {"HCT", "44.1", QDateTime(today.addDays(-6), QTime(8, 40))});

    // Josephine Delacroix: staying with her daughter, and mail to her own address came back.
    {
        PatientRecord j = person(1004, "DELACROIX,JOSEPHINE", "F", QDate(1939, 9, 30), "666010004",
                                 {"5 Quarry Road", "", "", "Ashby", "ME", "04997"}, "207-555-0141", "");
        j.badAddress = true;
        j.temporaryAddress = {"c/o Marie Delacroix", "221 Elm Court", "Unit 4B", "Lakeside", "ME", "04999"};
        // The period runs from 30 days ago to 60 days ahead, both ends included, so the temporary
        // address is the one in use today.
        j.temporaryFrom = today.addDays(-30);
        j.temporaryTo = today.addDays(60);
        patients.add(j);
        Profile p = profileFor(1004, clinic.main, "2.0-3.0", "Deep vein thrombosis", "I82.409");
        p.startDate = shortDateDaysAgo(380);
        // 380 days back to the start and 160 ahead make up the 540 days given as the duration.
        p.stopDate = WorkstationFormats::shortDate(today.addDays(160));
        p.duration = "540 days";
        p.signedAgreement = "N";
        p.orientationDate = shortDateDaysAgo(379);
        p.messagePermission = "1";
        p.people = {"Marie Delacroix (daughter) & her husband"};
        History h;
        h.patient = 1004;
        h.goal = p.inrGoal;
        h.indication = p.indicationText;
        h.strength = 1;
        h.weeklyMg = 24;
        h.noiseOffset = 13;
        // The INR of 6.8 replaces the computed one and is treated like any value above goal: the
        // dose goes down a step and the next draw is a week later. The 2 adds the comment about
        // holding for two days.
        h.events[5] = {"6.8", "", "", "", "", "Took an extra dose by mistake on Sunday.", {}, 2, 0, 0, false};
        file(store, p, h);
        LabResults(store).add(1004, {"HGB", "11.9", QDateTime(today.addDays(-20), QTime(9, 5))});
        LabResults(store).add(1004, {"HCT", "36.0", QDateTime(today.addDays(-110), QTime(9, 10))});
    }

    // Raymond Holloway: the chart to open from two workstations.
    patients.add(person(1005, "HOLLOWAY,RAYMOND", "M", QDate(1970, 4, 8), "666010005",
                        {"14 Lighthouse Way", "", "", "Millbrook", "ME", "04998"}, "207-555-0151",
                        "207-555-0152"));
    {
        Profile p = profileFor(1005, clinic.north, "2.0-3.0", "Pulmonary embolism", "I26.99");
        p.startDate = shortDateDaysAgo(370);
        p.stopDate = "Indefinite";
        p.duration = "indefinite";
        p.signedAgreement = "Y";
        p.orientationDate = shortDateDaysAgo(369);
        p.messagePermission = "2";
        p.nextDayCallback = true;
        // Only the time is set here; the date is filled in by file() from the history. Both
        // patients of the north clinic have a time, as its appointments carry one.
        p.nextDrawTime = QTime(10, 15);
        History h;
        h.patient = 1005;
        h.goal = p.inrGoal;
        h.indication = p.indicationText;
        h.strength = 2;
        h.weeklyMg = 30;
        h.noiseOffset = 21;
        h.events[7] = {
            ">8.0",
            "",
            "",
            "",
            "",
            "Nosebleed for two hours; seen in the emergency department, given vitamin K 2.5 mg by mouth.",
            {"MB:Resulting in hospitalization", "C:Epistaxis, packed in the ED, admitted overnight."},
            3,
            0,
            0,
            false};
        file(store, p, h);
        LabResults(store).add(1005, {"HCT", "39.4", QDateTime(today.addDays(-45), QTime(8, 50))});
    }

    // Margaret Brennan is on the main clinic's team list and booked there this morning, so her
    // visit counts against that appointment; Raymond Holloway is on the north clinic's.
    ClinicSchedules schedules(store);
    schedules.addToTeamList(clinic.main, 1001, QDateTime(today.addDays(-7), QTime(9, 0)));
    schedules.addAppointment(1001, clinic.main, QDateTime(today, QTime(10, 30)));
    schedules.addToTeamList(clinic.north, 1005, QDateTime(today.addDays(-30), QTime(9, 0)));

    patients.select(provider.duz, 1001);
    patients.select(pharmacist.duz, 1002);
    // The third demo user, who enters nothing in these histories and so has no Clinician above.
    patients.select(102, 1003);
}
