/*
 * Fills a new store with an invented clinic network in two stages. generate() first writes
 * clinics, staff and indications through Store in one transaction, then opens a BulkWriter on the
 * same location, through which PatientMaker streams the patients. NetworkSummary links the stages:
 * addPatients() reads the staff and clinics that addClinicsAndStaff() put there and adds its
 * counts. Each patient is simulated visit by visit, the INR following from the dose and the next
 * dose from the INR. One seeded random sequence drives the patients, so a draw added, dropped or
 * moved changes the data made after it.
 */
#include "NetworkGenerator.h"

#include "PostgresBulkWriter.h"
#include "SqliteBulkWriter.h"
#include "store/ClinicSchedules.h"
#include "store/Clinics.h"
#include "store/Lexicon.h"
#include "store/PatientDemoData.h"
#include "store/Store.h"
#include "store/Users.h"

#include "WorkstationFormats.h"

#include <QFile>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace NetworkGenerator {

namespace {

const QString anticoagContext = QStringLiteral("QXAM ANTICOAGULATION CONTEXT");

// Invented people: common given and family names, combined at random with a middle initial, so
// that no combination is meant to be anyone.
const char *const givenNames[2][24] = {
    {"JAMES",  "JOHN",    "ROBERT",  "MICHAEL", "WILLIAM", "DAVID",  "RICHARD", "JOSEPH",
     "THOMAS", "CHARLES", "DANIEL",  "MATTHEW", "ANTHONY", "MARK",   "DONALD",  "STEVEN",
     "PAUL",   "ANDREW",  "KENNETH", "GEORGE",  "EDWARD",  "RONALD", "HAROLD",  "FRANK"},
    {"MARY",     "PATRICIA", "LINDA", "BARBARA", "ELIZABETH", "JENNIFER", "MARIA", "SUSAN",
     "MARGARET", "DOROTHY",  "LISA",  "NANCY",   "KAREN",     "BETTY",    "HELEN", "SANDRA",
     "DONNA",    "CAROL",    "RUTH",  "SHARON",  "MICHELLE",  "LAURA",    "SARAH", "ANNA"}};
const char *const familyNames[] = {
    "SMITH",     "JOHNSON",  "WILLIAMS",  "BROWN",   "JONES",    "GARCIA",   "MILLER",    "DAVIS",
    "RODRIGUEZ", "MARTINEZ", "HERNANDEZ", "LOPEZ",   "GONZALEZ", "WILSON",   "ANDERSON",  "THOMAS",
    "TAYLOR",    "MOORE",    "JACKSON",   "MARTIN",  "LEE",      "PEREZ",    "THOMPSON",  "WHITE",
    "HARRIS",    "SANCHEZ",  "CLARK",     "RAMIREZ", "LEWIS",    "ROBINSON", "WALKER",    "YOUNG",
    "ALLEN",     "KING",     "WRIGHT",    "SCOTT",   "TORRES",   "NGUYEN",   "HILL",      "FLORES",
    "GREEN",     "ADAMS",    "NELSON",    "BAKER",   "HALL",     "RIVERA",   "CAMPBELL",  "MITCHELL",
    "CARTER",    "ROBERTS",  "KOWALSKI",  "NOVAK",   "OKAFOR",   "TANAKA",   "LINDQVIST", "OBRIEN",
    "MURPHY",    "KELLY",    "SULLIVAN",  "FISCHER"};
const char *const streets[] = {"Orchard Street", "Maple Avenue",  "Harbor Road", "Pine Lane",
                               "Mill Road",      "Church Street", "Elm Street",  "River Road",
                               "Cedar Court",    "Hillside Drive"};
const char *const cities[] = {"Lakeside", "Millbrook", "Fairhaven", "Westford", "Brookton", "Granite Falls"};
const char *const outsideLabs[] = {"ST. BRIGID COMMUNITY LAB", "VALLEY HOSPITAL LAB", "HOME HEALTH DRAW"};

// The goal must be written like "2.0-3.0" and be 1.0 wide: make() takes the lower bound from its
// third character alone and adds 1.0 for the upper.
struct Therapy {
    const char *text;
    const char *icd9;
    const char *icd10;
    const char *goal;
    int weight; // of a hundred patients
};
// The weights add up to 100, the range weighted() draws from.
const Therapy therapies[] = {
    {"Atrial fibrillation", "427.31", "I48.91", "2.0-3.0", 50},
    {"Atrial flutter", "427.32", "I48.92", "2.0-3.0", 6},
    {"Deep vein thrombosis", "453.40", "I82.409", "2.0-3.0", 16},
    {"Pulmonary embolism", "415.19", "I26.99", "2.0-3.0", 10},
    {"Mechanical heart valve", "V43.3", "Z95.2", "2.5-3.5", 10},
    {"Cerebral infarction", "434.91", "I63.9", "2.0-3.0", 4},
    {"Hypercoagulable state", "289.81", "D68.59", "2.5-3.5", 4},
};
// The tablet strengths in mg, and how many of a hundred patients take each.
const struct {
    // In hundredths each strength is an even number, so half a tablet stays whole: 7.5 mg is 750
    // and its half 375.
    double mg;
    int weight;
} strengths[] = {{5, 45}, {2.5, 15}, {2, 10}, {1, 8}, {3, 8}, {4, 6}, {6, 4}, {7.5, 4}};

// The same sequence for a seed everywhere: the engine is fully specified, and every draw below is
// plain arithmetic on its output rather than a library distribution.
class Random {
public:
    explicit Random(quint64 seed) : engine(seed) {}
    // n must be above zero, as it is the divisor; callers whose range can shrink to nothing wrap
    // it in qMax(1, ...).
    int below(int n) { return int(engine() % quint64(n)); }
    bool percent(int p) { return below(100) < p; }
    // The top 53 bits, as many as a double holds exactly, scaled to at least 0 and below 1.
    double uniform() { return double(engine() >> 11) * 0x1.0p-53; }
    // The Box-Muller transform: two uniform draws give one value with mean 0 and deviation 1.
    // Taking 1.0 - uniform() moves the range to above 0 and up to 1, so the logarithm never gets
    // zero.
    double gaussian() {
        const double u = 1.0 - uniform(), v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
    }
    // Takes weights off the draw until it falls below zero. Among the therapies a draw of 52
    // becomes 2 after the first weight of 50 and -4 after the next of 6, so the second one is
    // chosen. The last item is the fallback if the weights add up to less than 100.
    template <typename T, size_t N> const T &weighted(const T (&items)[N]) {
        int pick = below(100);
        for (const T &item : items)
            if ((pick -= item.weight) < 0)
                return item;
        return items[N - 1];
    }

private:
    std::mt19937_64 engine;
};

// The day texts of the whole period, made once: ISO dates for the store, the workstation's short
// dates for comments and profiles, and the date part of an encounter's date and time.
class Days {
public:
    // Both ends are included. The three vectors share one index, the number of days since first.
    Days(QDate first, QDate last) : first(first) {
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            iso.push_back(d.toString(Qt::ISODate).toStdString());
            shortForm.push_back(WorkstationFormats::shortDate(d).toStdString());
            // The year counts from 1700, and month and day take two digits: 5 March 2024 becomes
            // 3240305.
            fileMan.push_back(QStringLiteral("%1%2%3")
                                  .arg(d.year() - 1700)
                                  .arg(d.month(), 2, 10, QChar(u'0'))
                                  .arg(d.day(), 2, 10, QChar(u'0'))
                                  .toStdString());
        }
    }
    int index(QDate d) const { return int(first.daysTo(d)); }
    QDate date(int i) const { return first.addDays(i); }
    int count() const { return int(iso.size()); }
    // Monday 1 to Sunday 7.
    int weekday(int i) const { return first.addDays(i).dayOfWeek(); }

    QDate first;
    std::vector<std::string> iso, shortForm, fileMan;
};

void append(std::string &out, qint64 n) {
    // Room for the 20 characters of the longest 64-bit number; to_chars() adds no terminator, so
    // the end pointer bounds the text.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// Milligrams as the tool shows them: "5", "7.5", "3.75". Kept in hundredths of a mg, so that half
// tablets of 2.5 and 7.5 mg stay exact.
void appendMg(std::string &out, int hundredths) {
    // A last zero is dropped but a zero in the tenths is kept: 750 gives "7.5", 375 gives "3.75"
    // and 505 gives "5.05".
    append(out, hundredths / 100);
    if (const int fraction = hundredths % 100) {
        out += '.';
        out += char('0' + fraction / 10);
        if (fraction % 10)
            out += char('0' + fraction % 10);
    }
}

std::string mgText(int hundredths) {
    std::string s;
    appendMg(s, hundredths);
    return s;
}

struct ClinicInfo {
    qint64 ien = 0;
    qint64 staffDuz = 0;
    std::string initials; // of the clinic's clinician, as the status line signs
    std::string ownLab;
    std::string officeLocation;
};

// The writer's tables, announced once.
struct Tables {
    // The numbers row() takes. Each column list below fixes the order of the values in that
    // table's row() calls, so the two must change together.
    int patients, profiles, profileLines, entries, lines, filings, labs, appointments, notes, noteLines;

    explicit Tables(BulkWriter &w)
        : patients(w.table("patients", {"ien", "name", "sex", "birth_date", "ssn", "street1", "city", "state",
                                        "zip", "home_phone"})),
          profiles(
              w.table("profiles", {"patient_ien", "clinic_ien", "inr_goal", "indication_text",
                                   "indication_code", "next_draw_date", "start_date", "stop_date", "duration",
                                   "signed_agreement", "orientation_date", "complexity", "provider_duz"})),
          profileLines(w.table("profile_lines", {"patient_ien", "kind", "seq", "text"})),
          entries(w.table("flowsheet_entries",
                          {"entry_number", "patient_ien", "inr_date", "inr", "lab_location", "pill_strength",
                           "weekly_dose", "daily_doses", "patient_notice", "encounter_datetime", "entered_by",
                           "indication", "inr_goal", "show_code", "hct_value", "hct_date", "hct_location"})),
          lines(w.table("flowsheet_lines", {"entry_number", "kind", "seq", "text"})),
          filings(w.table("entry_filings", {"entry_number", "clinic_ien", "complication_code",
                                            "complication_date", "filed_at"})),
          labs(w.table("lab_results", {"patient_ien", "test", "value", "collected"})),
          appointments(w.table("appointments", {"patient_ien", "clinic_ien", "at"})),
          notes(w.table("notes", {"ien", "patient_ien", "title", "visit", "author_duz", "status", "location",
                                  "created", "signed_at"})),
          noteLines(w.table("note_lines", {"note_ien", "line", "text"})) {}
};

// How a patient's course ends by today.
enum class Course { Active, NotSeenLately, Discharged };

// Makes one patient per call of make() and writes all of that patient's rows. The writer, plan,
// clinics and summary are held by reference and must outlive it.
class PatientMaker {
public:
    // The calendar runs past today because rows name future dates: a next draw is at most 42 days
    // after a visit, and up to 2 more past a weekend. With plan.years of 1 or more the visits end
    // by today, so 70 days are enough.
    PatientMaker(BulkWriter &writer, const NetworkPlan &plan, const std::vector<ClinicInfo> &clinics,
                 NetworkSummary &summary)
        : w(writer), t(writer), plan(plan), clinics(clinics), summary(summary), random(plan.seed),
          days(plan.today.addYears(-plan.years).addDays(-120), plan.today.addDays(70)),
          today(days.index(plan.today)), windowStart(days.index(plan.today.addYears(-plan.years))) {}

    // Walks one patient from start to end, visit by visit, then writes the profile, which needs
    // the next draw date that the walk leaves behind. clinics must not be empty, since its size is
    // the range of the first draw.
    void make(qint64 ien) {
        const ClinicInfo &clinic = clinics[size_t(random.below(int(clinics.size())))];
        const Therapy &therapy = random.weighted(therapies);
        const auto &strength = random.weighted(strengths);
        const int tabletHundredths = int(std::lround(strength.mg * 100));
        writePerson(ien);

        const int roll = random.below(100);
        // Of a hundred patients about 5 are discharged (rolls 0 to 4), 8 not seen lately (5 to 12)
        // and 87 active.
        const Course course = roll < 5    ? Course::Discharged
                              : roll < 13 ? Course::NotSeenLately
                                          : Course::Active;
        // Most patients were on warfarin before the period began; the others started within it.
        int day = random.percent(60) ? windowStart + random.below(42)
                                     : windowStart + random.below(qMax(1, today - windowStart - 30));
        const int start = day;
        // The last day a visit may fall on, before the adjustment below: today, 61 to 150 days ago
        // for those not seen lately, or at least 30 days ago for the discharged.
        int end = today;
        if (course == Course::NotSeenLately)
            end = today - 61 - random.below(90);
        else if (course == Course::Discharged)
            end = today - 30 - random.below(qMax(1, (today - windowStart) / 2));
        // Every patient has been seen at least once, on the first weekday from the start.
        end = qMax(end, weekdayFrom(day));

        const double low = therapy.goal[2] == '0' ? 2.0 : 2.5, high = low + 1.0;
        // The weekly dose that would hold this patient at the middle of the goal, in half tablets.
        const double neededMg = qBound(7.5, 35.0 * std::exp(0.35 * random.gaussian()), 105.0);
        // Doses are counted in half tablets a week from here on. A need of 35 mg with 5 mg tablets
        // is 35 * 100 / 250 = 14 halves. The first dose is 0.8 to 1.2 times the need, and never
        // below 2 halves.
        const int halfHundredths = tabletHundredths / 2;
        int halves =
            qMax(2, int(std::lround(neededMg * (0.8 + 0.4 * random.uniform()) * 100 / halfHundredths)));
        const double wobble = 0.35 + 0.25 * random.uniform();

        int scheduled = day;
        for (;;) {
            // The clinic draws on weekdays: a visit due on a weekend comes on the Monday after.
            const int visit = weekdayFrom(scheduled);
            if (visit > end)
                break;
            const bool missed = visit != start && random.percent(4);
            std::optional<std::string> inrText;
            double inr = 0;
            if (!missed) {
                // The INR follows the dose: the goal's middle times (dose / need) to the power
                // 1.1, plus noise. With a goal of 2.0 to 3.0, 38.5 mg against a need of 35 gives
                // 2.5 * 1.11, about 2.8, before the noise.
                const double mid = (low + high) / 2;
                inr = qBound(0.9,
                             mid * std::pow(halves * halfHundredths / 100.0 / neededMg, 1.1) +
                                 wobble * random.gaussian(),
                             8.0);
                // The value is rounded before it is compared with the goal, so that the decision
                // agrees with the text written: 1.96 becomes 2.0 and counts as in goal.
                const qint64 tenths = std::lround(inr * 10);
                inr = double(tenths) / 10;
                inrText.emplace();
                append(*inrText, tenths / 10);
                *inrText += '.';
                append(*inrText, tenths % 10);
            }
            // Below the goal the dose rises by a tenth; above it the dose falls by a tenth, or by
            // a sixth over 4.5. The step is in whole halves and at least one: 14 halves become 15,
            // 13 or 12. The dose is not lowered past 2 halves, and a missed draw leaves it alone.
            const int before = halves;
            if (!missed && inr < low)
                halves += qMax(1, halves / 10);
            else if (!missed && inr > high)
                halves = qMax(2, halves - qMax(1, halves / (inr > 4.5 ? 6 : 10)));
            // Back sooner after a missed draw or a dose change, later while the INR holds.
            const bool changed = missed || halves != before;
            // 14 or 21 days after a change, otherwise 28, 35 or 42.
            const int interval = changed ? 14 + 7 * random.below(2) : 28 + 7 * random.below(3);
            // Must be taken before scheduled is overwritten. It is 0 for a visit due on a weekday,
            // 1 for Sunday and 2 for Saturday, and writeEntry() turns it into the show code.
            const int offBy = visit - scheduled;
            scheduled = visit + interval;
            writeEntry(ien, clinic, therapy, tabletHundredths, halves, before, visit, weekdayFrom(scheduled),
                       inrText, offBy);
        }
        // The loop ends at the first visit that falls after end, so this is the same date the last
        // entry named as its next draw.
        const int nextDraw = weekdayFrom(scheduled);
        writeProfile(ien, clinic, therapy, start, course, nextDraw, tabletHundredths);
        writeIntakeNote(ien, clinic, therapy, start);
        ++summary.patients;
    }

private:
    int weekdayFrom(int day) const {
        while (days.weekday(day) > 5)
            ++day;
        return day;
    }

    void writePerson(qint64 ien) {
        // Also the row of givenNames: 0 for the male names, 1 for the female, matching the letter
        // written below.
        const int sex = random.below(2);
        name.clear();
        name += familyNames[random.below(int(std::size(familyNames)))];
        name += ',';
        name += givenNames[sex][random.below(24)];
        name += ' ';
        name += char('A' + random.below(26));
        // The patient number, padded to six digits, keeps these numbers distinct: ien 42 gives
        // 666000042. ien can have at most six digits, as the padding length is unsigned.
        ssn = "666";
        std::string digits = std::to_string(ien);
        ssn.append(6 - digits.size(), '0');
        ssn += digits;
        const QDate birth = plan.today.addYears(-(40 + random.below(50))).addDays(-random.below(365));
        const std::string birthText = birth.toString(Qt::ISODate).toStdString();
        street.clear();
        append(street, 1 + random.below(9999));
        street += ' ';
        street += streets[random.below(int(std::size(streets)))];
        zip = "049";
        zip += char('0' + random.below(10));
        zip += char('0' + random.below(10));
        phone = "207-555-";
        const std::string four = std::to_string(random.below(10000));
        phone.append(4 - four.size(), '0');
        phone += four;
        w.row(t.patients,
              {ien, std::string_view(name), sex ? "F" : "M", std::string_view(birthText),
               std::string_view(ssn), std::string_view(street), cities[random.below(int(std::size(cities)))],
               "ME", std::string_view(zip), std::string_view(phone)});
    }

    // The daily doses Sunday to Saturday in mg, the extra half tablets on days spread over the week.
    void dailyDoses(int halves, int halfHundredths) {
        doses.clear();
        // Each day gets base halves, and as many days as extra says get one more. 15 halves of a 5
        // mg tablet give base 2 and extra 1, so day 3, Wednesday, takes 7.5 mg and the others 5,
        // together 37.5 mg.
        const int base = halves / 7, extra = halves % 7;
        static const int spread[7][7] = {
            {0}, {3}, {1, 4}, {1, 3, 5}, {0, 2, 4, 6}, {0, 1, 3, 4, 6}, {0, 1, 2, 3, 4, 5}};
        for (int d = 0; d < 7; ++d) {
            bool more = false;
            // Only the first extra places of a spread row count; the rest are zero filling and
            // would otherwise add to Sunday.
            for (int k = 0; k < extra; ++k)
                more = more || spread[extra][k] == d;
            if (d)
                doses += '|';
            appendMg(doses, (base + (more ? 1 : 0)) * halfHundredths);
        }
    }

    // halves is the weekly dose set at this visit and before the one it replaces; comparing them
    // picks the wording of the comment. inr is empty for a missed draw.
    void writeEntry(qint64 ien, const ClinicInfo &clinic, const Therapy &therapy, int tabletHundredths,
                    int halves, int before, int visit, int nextDraw, const std::optional<std::string> &inr,
                    int offBy) {
        const qint64 number = ++entryNumber;
        const int halfHundredths = tabletHundredths / 2;
        dailyDoses(halves, halfHundredths);
        weekly = mgText(halves * halfHundredths);
        const bool ownLab = random.percent(80);
        const std::string_view lab =
            ownLab ? std::string_view(clinic.ownLab) : outsideLabs[random.below(int(std::size(outsideLabs)))];
        encounter = days.fileMan[size_t(visit)];
        encounter += ".1015";
        // For a missed draw the right side is not evaluated, so no random number is used.
        const bool withBloodCount = inr && random.percent(8);
        hct.clear();
        if (withBloodCount)
            append(hct, 36 + random.below(11));
        // As the tool sets it: kept on the day, a day off it, more than a day off, or missed.
        const int showCode = !inr ? 3 : qMin(offBy, 2);
        strength = mgText(tabletHundredths);
        const std::string_view notice = !inr ? "Letter" : random.percent(70) ? "Clinic" : "Phone";
        // A missed draw is stored with an empty INR text, not NULL, while the date of a blood
        // count that was not made is NULL.
        w.row(t.entries,
              {number, ien, std::string_view(days.iso[size_t(visit)]), inr ? std::string_view(*inr) : "", lab,
               std::string_view(strength), std::string_view(weekly), std::string_view(doses), notice,
               std::string_view(encounter), clinic.staffDuz, therapy.text, therapy.goal, showCode,
               std::string_view(hct),
               withBloodCount ? BulkValue(std::string_view(days.iso[size_t(visit)])) : BulkValue(),
               withBloodCount ? lab : ""});
        ++summary.entries;

        comment.clear();
        if (!inr) {
            comment = "Did not come for the INR draw; reminder letter mailed.";
        } else if (halves != before) {
            // make() raises the dose only for an INR below the goal and lowers it only for one
            // above, so the direction of the change tells the reason.
            comment = "INR ";
            comment += *inr;
            comment += halves > before ? " below goal: weekly dose raised to "
                                       : " above goal: weekly dose lowered to ";
            comment += weekly;
            comment += " mg.";
        } else {
            comment = "INR in goal; continue ";
            comment += weekly;
            comment += " mg weekly.";
        }
        status = inr ? "Next draw: " : "Missed Appt; return: ";
        status += days.shortForm[size_t(nextDraw)];
        status += " -";
        status += clinic.initials;
        w.row(t.lines, {number, "comment", 1, std::string_view(comment)});
        w.row(t.lines, {number, "comment", 2, std::string_view(status)});
        // Now and then a minor bleed, filed with the visit as the tool files it (code 10).
        const bool bruising = inr && random.below(1000) < 6;
        if (bruising)
            w.row(t.lines, {number, "complication", 1, "MB:Bruising"});

        filedAt = days.iso[size_t(visit)];
        filedAt += "T10:15:00";
        w.row(t.filings, {number, clinic.ien, bruising ? 10 : 0,
                          bruising ? BulkValue(std::string_view(days.iso[size_t(visit)])) : BulkValue(),
                          std::string_view(filedAt)});
        // Only draws at the clinic's own lab leave lab results; an outside value stands in the
        // flowsheet entry alone. The collection time, 08:30, lies before the 10:15 of the visit.
        if (inr && ownLab) {
            collected = days.iso[size_t(visit)];
            collected += "T08:30:00";
            w.row(t.labs, {ien, "INR", std::string_view(*inr), std::string_view(collected)});
            ++summary.labResults;
            if (withBloodCount) {
                w.row(t.labs, {ien, "HCT", std::string_view(hct), std::string_view(collected)});
                ++summary.labResults;
            }
        }
    }

    void writeProfile(qint64 ien, const ClinicInfo &clinic, const Therapy &therapy, int start, Course course,
                      int nextDraw, int tabletHundredths) {
        // A discharged patient gets no next draw date and no appointment. The stop date column
        // holds a word rather than a date, for these patients and the others alike.
        const bool discharged = course == Course::Discharged;
        const std::string &startText = days.shortForm[size_t(start)];
        w.row(t.profiles, {ien, clinic.ien, therapy.goal, therapy.text, therapy.icd10,
                           discharged ? BulkValue() : BulkValue(std::string_view(days.iso[size_t(nextDraw)])),
                           std::string_view(startText), discharged ? "Inactive" : "Indefinite", "indefinite",
                           "Y", std::string_view(startText), discharged ? 2 : 0, clinic.staffDuz});
        if (random.percent(20))
            w.row(t.profileLines, {ien, "instructions", 1,
                                   tabletHundredths == 500 ? "Takes the dose with the evening meal."
                                                           : "Keeps the tablets in a weekly pill box."});
        if (random.percent(10))
            w.row(t.profileLines, {ien, "risks", 1, "Falls at home in the last year."});
        if (!discharged) {
            at = days.iso[size_t(nextDraw)];
            at += "T09:00:00";
            w.row(t.appointments, {ien, clinic.ien, std::string_view(at)});
        }
    }

    void writeIntakeNote(qint64 ien, const ClinicInfo &clinic, const Therapy &therapy, int start) {
        const qint64 note = ++noteNumber;
        // For the first clinic and 5 March 2024 this reads 3010;3240305.1015;A. The created and
        // signed times, 10:40 and 11:05, follow that visit time.
        visitText = clinic.officeLocation;
        visitText += ';';
        visitText += days.fileMan[size_t(start)];
        visitText += ".1015;A";
        created = days.iso[size_t(start)];
        created += "T10:40:00";
        signedAt = days.iso[size_t(start)];
        signedAt += "T11:05:00";
        w.row(t.notes, {note, ien, "ANTICOAGULATION INTAKE NOTE", std::string_view(visitText),
                        clinic.staffDuz, "signed", std::string_view(clinic.officeLocation),
                        std::string_view(created), std::string_view(signedAt)});
        comment = "Enrolled in the anticoagulation clinic for ";
        comment += therapy.text;
        comment += ", goal INR ";
        comment += therapy.goal;
        comment += '.';
        w.row(t.noteLines, {note, 1, std::string_view(comment)});
        w.row(t.noteLines, {note, 2, "Warfarin education given; the patient signed the agreement."});
        ++summary.notes;
    }

    BulkWriter &w;
    Tables t;
    const NetworkPlan &plan;
    const std::vector<ClinicInfo> &clinics;
    NetworkSummary &summary;
    Random random;
    Days days;
    // Computed from days, so they must stay declared after it: members are initialised in the
    // order of their declaration.
    const int today, windowStart;
    // Numbering begins at 1 for each PatientMaker, and patient numbers do so in addPatients(), so
    // a second run on the same store would hand out the same numbers again.
    qint64 entryNumber = 0, noteNumber = 0;
    // Row texts, kept between rows so that their memory is reused.
    std::string name, ssn, street, zip, phone, doses, weekly, encounter, hct, comment, status, filedAt,
        collected, strength, at, visitText, created, signedAt;
};

} // namespace

// Must run before addPatients(), which takes its clinics from summary.staff. It opens no
// transaction itself; generate() wraps it in one.
NetworkSummary addClinicsAndStaff(Store &store, const NetworkPlan &plan) {
    store.setSiteValue("server_name", "ANTICOAG-GENERATED");
    store.setSiteValue("intro_text", "Anticoagulation Management server with a generated clinic network.\n"
                                     "\n"
                                     "Every patient and user on this server is invented.");
    Clinics clinics(store);
    // The same table the patients are drawn from, so that an indication in a profile is also one
    // the store was given.
    for (const Therapy &therapy : therapies)
        clinics.addIndication({therapy.text, therapy.icd9, therapy.icd10});
    Users users(store);
    NetworkSummary summary;
    for (int c = 1; c <= plan.clinics; ++c) {
        const QString station = QString::number(600 + c);
        const QString place = QStringLiteral("Clinic %1").arg(c, 2, 10, QChar(u'0'));
        users.addDivision(QStringLiteral("ANTICOAG CLINIC %1").arg(c, 2, 10, QChar(u'0')), station);
        const qint64 ien =
            clinics.add(QStringLiteral("ANTICOAGULATION %1").arg(c, 2, 10, QChar(u'0')), station);
        // Clinic 3 gets 3030|3031|3032. addPatients() rebuilds the first of these from the
        // clinic's place in summary.staff, so the formula and the order must agree in both.
        const QString locations =
            QStringLiteral("%1|%2|%3").arg(3000 + 10 * c).arg(3001 + 10 * c).arg(3002 + 10 * c);
        clinics.setParameters(ien, clinicParameters(place + " Anticoagulation Service",
                                                    QStringLiteral("%1 Harbor Road").arg(100 + c),
                                                    "Lakeside, ME 04999", "207-555-0140", "207-555-0141", "5",
                                                    "0", locations));
        ClinicSchedules(store).setUpTeamList(ien);
        summary.clinicIens << ien;

        NewUser user;
        const QString family = QStringLiteral("CLINICIAN");
        const QString given = QStringLiteral("C%1").arg(c, 2, 10, QChar(u'0'));
        user.record.name = family + u',' + given;
        user.record.standardName = given + u' ' + QStringLiteral("Clinician");
        user.record.title = QStringLiteral("CLINICAL PHARMACIST");
        user.record.serviceSection = QStringLiteral("PHARMACY");
        user.record.language = QStringLiteral("ENGLISH");
        user.accessCode = QStringLiteral("GENCLIN%1").arg(c);
        user.verifyCode = QStringLiteral("GENERATED#%1").arg(c);
        user.signatureCode = QStringLiteral("GENSIG%1").arg(c);
        user.keys = {QStringLiteral("PROVIDER")};
        user.options = {anticoagContext};
        user.stationNumbers = {station};
        const qint64 duz = users.add(user);
        summary.staff << NetworkStaff{duz, user.record.name, user.accessCode, user.verifyCode, ien};
    }
    return summary;
}

void addPatients(BulkWriter &writer, const NetworkPlan &plan, NetworkSummary &summary) {
    // Filled completely before PatientMaker takes a reference to it. The caller must commit the
    // writer afterwards, or none of the rows are kept.
    std::vector<ClinicInfo> clinics;
    for (const NetworkStaff &staff : summary.staff) {
        const int c = int(clinics.size()) + 1;
        const QStringList name = staff.name.split(u',');
        // Initials, given name first, as the status line of a filing signs it.
        clinics.push_back({staff.clinicIen, staff.duz,
                           (name.value(1).left(1) + name.value(0).left(1)).toStdString(),
                           QStringLiteral("CLINIC %1 LAB").arg(c, 2, 10, QChar(u'0')).toStdString(),
                           std::to_string(3000 + 10 * c)});
    }
    PatientMaker maker(writer, plan, clinics, summary);
    for (qint64 ien = 1; ien <= plan.patients; ++ien)
        maker.make(ien);
}

NetworkSummary generate(const QString &path, const NetworkPlan &plan) {
    // By the time the handler runs, unwinding has destroyed the writer and the store, so neither
    // still has the files open when they are removed.
    try {
        NetworkSummary summary;
        {
            // The block ends the store's life before the bulk writer opens the same location, and
            // the commit comes first because the patients' rows refer to these clinics and users.
            auto store = Store::create(path);
            Transaction transaction(store->db());
            Lexicon(*store).loadShipped();
            summary = addClinicsAndStaff(*store, plan);
            transaction.commit();
        }
        const std::unique_ptr<BulkWriter> writer =
            Database::isPostgreSQL(path) ? std::unique_ptr<BulkWriter>(new PostgresBulkWriter(path))
                                         : std::make_unique<SqliteBulkWriter>(path);
        addPatients(*writer, plan, summary);
        writer->commit();
        return summary;
    } catch (...) {
        // A PostgreSQL database is the site's to drop; the load itself was one transaction.
        if (!Database::isPostgreSQL(path))
            for (const QString &file : {path, path + "-wal", path + "-shm", path + "-journal"})
                QFile::remove(file);
        throw;
    }
}

} // namespace NetworkGenerator
