/*
 * Fills the named fields of the patient letters from a snapshot of the values shown. The three
 * letter builders at the end each start from CommonFields, add the fields of their own letter and
 * return everything as one report value; nothing is printed here. The helpers before them turn
 * doses, dates and times into the wording a patient reads, and mostly answer with an empty text
 * where a value cannot be put into words.
 */
#include "LetterFields.h"

#include "LastInr.h"
#include "WorkstationFormats.h"

#include <QLocale>

namespace {

// Sunday comes first because the position in this list also picks the day's dose from the
// snapshot; another order would print doses under the wrong days.
const QStringList DayPrefixes{"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Month names and AM/PM in English whatever the machine's locale: the letters are English.
const QLocale &english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The digits are compared as text, so "50" or "125" has no sign and the caller keeps the decimal
// form.
QString FractionSign(const QString &digits) {
    if (digits == u"5")
        return QStringLiteral("½");
    if (digits == u"25")
        return QStringLiteral("¼");
    if (digits == u"75")
        return QStringLiteral("¾");
    return {};
}

QString AppointmentEnding(const QString &AppointmentTimeSetting) {
    bool isNumber = false;
    // An empty or non-numeric setting adds no ending at all, not even the full stop that 0 and 1
    // give.
    const int setting = AppointmentTimeSetting.trimmed().toInt(&isNumber);
    if (!isNumber)
        return {};
    switch (setting) {
    case 0:
    case 1:
        return QStringLiteral(".");
    case 2:
        return QStringLiteral(" in the morning.");
    case 3:
        return QStringLiteral(" in the afternoon.");
    case 4:
        return QStringLiteral(" per Lab procedures as directed.");
    default:
        return {};
    }
}

QString LastInrSentence(const QString &value, const QString &dateText) {
    const auto date = InrDate(dateText);
    // A date the banner shows but that cannot be read would give the patient a wrong one.
    if (!date)
        return {};
    return QStringLiteral("Your last INR was ") + value + QStringLiteral(" taken on ") +
           WorkstationFormats::longDate(*date);
}

// The letterhead, the patient's address, the dates and the signer: the fields both letters share.
TLetterFields CommonFields(const TLetterSnapshot &shown) {
    const TClinicParameters &clinic = shown.clinic;
    TLetterFields fields;
    fields["Heading1"] = clinic.LetterHeading;
    fields["siteadr1"] = clinic.ClinicAddress1;
    // Without a second address line the third moves up, which avoids a gap in the letterhead;
    // siteadr3 is then not set.
    if (clinic.ClinicAddress2.isEmpty()) {
        fields["siteadr2"] = clinic.ClinicAddress3;
    } else {
        fields["siteadr2"] = clinic.ClinicAddress2;
        fields["siteadr3"] = clinic.ClinicAddress3;
    }
    fields["FAX"] = QStringLiteral("FAX:      ") + clinic.ClinicFax;
    fields["X"] = shown.LetterName;
    // The date goes in as the banner's own text, unparsed, while LastInrSentence parses the same
    // text and writes it out as a long date.
    fields["Date"] = shown.lastInrDate;
    fields["adr1"] = shown.address.line1;
    fields["adr2"] = shown.address.line2;
    fields["adr3"] = shown.address.line3;
    fields["adr4"] = shown.address.cityLine;
    fields["TDate"] = LetterDate(shown.today);
    fields["NextAppt"] = NextAppointmentPhrase(shown.nextDraw, shown.UseAppointmentTime,
                                               shown.appointmentTime, clinic.AppointmentTimeSetting);
    fields["clinic"] = clinic.LetterClinicName;
    fields["phone"] = clinic.ClinicPhone;
    // The label is emptied together with the number, so the letter never invites a call to a
    // number that is not there.
    fields["TollFreeTag"] =
        clinic.TollFreeNumber.isEmpty() ? QString() : QStringLiteral("or call Toll-free:");
    fields["TollFree"] = clinic.TollFreeNumber;
    fields["sig"] = clinic.LetterSignerName;
    fields["title"] = clinic.LetterSignerTitle;
    return fields;
}

} // namespace

// "1.5" becomes "1½", "0.25" becomes "¼", and "2" or "1.125" comes back as it was, so a dose
// without a matching sign is never rounded.
QString LetterTabletText(const QString &tablets) {
    const qsizetype point = tablets.indexOf(u'.');
    if (point < 0)
        return tablets;
    const QString sign = FractionSign(tablets.mid(point + 1));
    if (sign.isEmpty())
        return tablets;
    const QString whole = tablets.left(point);
    return (whole == u"0" ? QString() : whole) + sign;
}

QString LetterDate(QDate date) {
    // The day has two digits, so the fifth of March is written "March 05" and the year.
    return english().toString(date, QStringLiteral("MMMM dd, yyyy"));
}

QString LetterTime(QTime time) {
    // AP in the format switches hh to the 12-hour clock: 14:05 is written "02:05 PM".
    return english().toString(time, QStringLiteral("hh:mm AP"));
}

// The ending depends on the setting alone and is added with or without a time. With 9:30 in use
// and setting 2, the date is followed by " at 09:30 AM in the morning."
QString NextAppointmentPhrase(QDate nextDraw, bool UseAppointmentTime, QTime appointmentTime,
                              const QString &AppointmentTimeSetting) {
    QString phrase = WorkstationFormats::longDate(nextDraw);
    if (UseAppointmentTime)
        phrase += QStringLiteral(" at ") + LetterTime(appointmentTime);
    return phrase + AppointmentEnding(AppointmentTimeSetting);
}

TLetterReport CompletedVisitLetter(const TLetterSnapshot &shown) {
    // The values are given by position and must follow the member order of TLetterReport.
    // ReportFolder is put straight before the file name, so it has to end with its own separator.
    TLetterReport report{shown.clinic.ReportFolder + QStringLiteral("CVisit.rav"), QStringLiteral("VComp"),
                         false, CommonFields(shown)};
    TLetterFields &fields = report.fields;
    // This is empty when the date cannot be read, so the value is left out along with it.
    fields["INR"] = LastInrSentence(shown.lastInrValue, shown.lastInrDate);
    for (qsizetype day = 0; day < DayPrefixes.size(); ++day) {
        // value() gives an empty text when a list is shorter than the week, so the fields of all
        // seven days are set in any case.
        fields[DayPrefixes[day] + u'T'] = LetterTabletText(shown.dayTablets.value(day));
        fields[DayPrefixes[day] + u'M'] = shown.dayMilligrams.value(day);
    }
    fields["Dose"] = QStringLiteral("Your weekly Warfarin (Coumadin) dose is (using a ") +
                     shown.tabletStrength + QStringLiteral(" mg tablet):");
    fields["addtext"] = shown.letterText;
    fields["MNote"] = shown.closingSentence;
    fields["ProvN"] = shown.ProviderName;
    return report;
}

TLetterReport DosingCalendarLetter(const TLetterSnapshot &shown, const TDosingCalendar &calendar) {
    // Uses the same report file as the completed visit letter and differs in the name given next
    // to it; the calendar itself travels in the last member.
    TLetterReport report{shown.clinic.ReportFolder + QStringLiteral("CVisit.rav"),
                         QStringLiteral("VCalendar"), false, CommonFields(shown), calendar};
    report.fields["Strength"] = shown.tabletStrength;
    // first() and last() need at least one day. For an empty calendar FirstDay and LastDay are not
    // set.
    if (!calendar.days.isEmpty()) {
        report.fields["FirstDay"] = WorkstationFormats::longDate(calendar.days.first().date);
        report.fields["LastDay"] = WorkstationFormats::longDate(calendar.days.last().date);
    }
    return report;
}

TLetterReport MissedAppointmentLetter(const TLetterSnapshot &shown) {
    TLetterReport report{shown.clinic.ReportFolder + QStringLiteral("MAppt.rav"), QStringLiteral("rptNoShow"),
                         true, CommonFields(shown)};
    report.fields["MAppt"] = WorkstationFormats::longDate(shown.missedDate);
    // All instruction lines go into one field, parted by line breaks; without any lines the field
    // is empty.
    report.fields["addinfo"] = shown.instructionLines.join(QStringLiteral("\r\n"));
    return report;
}
