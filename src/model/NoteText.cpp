/*
 * Builds the lines of the intake and interim progress notes from a snapshot of the screen, and the
 * one-line account of the dose advice. Both notes join the same parts in the same order:
 * OpeningLines, LabLines, ClosingLines. An optional block with nothing to say returns an empty
 * list, so the parts can be added together without tests. NoteEditorText then turns the lines into
 * the editor's text. DoseAdviceUseOf judges the chosen week in whole hundredths, and
 * DoseAdviceNoteLine words the verdict it is given.
 */
#include "NoteText.h"

#include "MemoLines.h"
#include "QXFn.h"
#include "WorkstationFormats.h"

namespace {

// A separator line that holds one space, unlike the truly empty lines around the indication block.
const QString oneSpace = QStringLiteral(" ");

QStringList RiskLines(const TNoteSnapshot &screen) {
    if (!screen.includeRisksInNote)
        return {};
    QStringList lines{QStringLiteral(" Secondary Indication(s)/Risks:")};
    for (const QString &risk : MemoLines(screen.riskText))
        lines << QStringLiteral("  ") + risk;
    return lines;
}

QStringList OpeningLines(const QString &enrolment, const TNoteSnapshot &screen) {
    return QStringList{enrolment} + IndicationBlockLines(screen) + RiskLines(screen);
}

QStringList LabLines(const TNoteSnapshot &screen) {
    // These labels and the one from BloodCountLine are each padded to 20 characters, so the three
    // values start in the same column.
    return {QStringLiteral("  INR Target Range: ") + screen.inrGoalText,
            QStringLiteral("       Current INR: ") + screen.lastInrValue, BloodCountLine(screen), oneSpace};
}

QStringList InstructionLines(const TNoteSnapshot &screen) {
    // A printed letter alone is not enough: the user decides in the letter whether the note quotes it.
    const bool included = screen.visitLetterInstructionsInNote || screen.missedLetterInstructionsInNote;
    // The empty-list test keeps the heading from standing alone when a letter was included but
    // left no instructions.
    if (!included || screen.PatientInstructions.isEmpty())
        return {};
    return QStringList{QStringLiteral("Patient Instructions (from Letter):")} + screen.PatientInstructions +
           QStringList{oneSpace};
}

QStringList WeeklyDoseLines(const TNoteSnapshot &screen) {
    if (!screen.recordTotalWeeklyDose)
        return {};
    return QStringList{QStringLiteral(" Total Weekly Dose: ") + screen.totalMilligrams +
                           QStringLiteral(" mg."),
                       oneSpace,
                       QStringLiteral("Current Dosing is (using a ") + screen.pillStrength +
                           QStringLiteral(" mg tablet):")} +
           DosingTableLines(screen) + QStringList{oneSpace};
}

QStringList DoseAdviceLines(const TNoteSnapshot &screen) {
    if (screen.doseAdviceLine.isEmpty())
        return {};
    return {screen.doseAdviceLine, oneSpace};
}

// Each optional block brings its own separator line at its end, so leaving one out never leaves
// two separators in a row. A new block here should do the same.
QStringList ClosingLines(const TNoteSnapshot &screen) {
    return InstructionLines(screen) + WeeklyDoseLines(screen) + DoseAdviceLines(screen) +
           ComplicationBlockLines(screen.complications) +
           QStringList{
               QStringLiteral("To see the anticoagulation flow sheet for this patient, go to the Reports"),
               QStringLiteral("Tab. Click on Anticoagulation Flowsheet.")};
}

// Labels must be three characters long, as "tab" and "mgs" are, to stay under the header that
// DosingTableLines builds.
QString DosingLine(const QString &label, const std::array<QString, 7> &days, const QString &total) {
    QString line = label;
    for (const QString &day : days)
        line += DosingColumn(day);
    return line + QStringLiteral("   ") + DosingColumn(total);
}

// The text between the first and the second colon of a piece.
QString AfterLabel(const QString &piece) {
    return Piece(piece, u':', 2);
}

// Each day's value in hundredths, compared exactly; a day that does not read matches nothing.
bool SameDays(const QStringList &days, const QList<int> &hundredths) {
    // Both sides need exactly seven days, so two empty lists do not count as the same week.
    if (days.size() != 7 || hundredths.size() != 7)
        return false;
    for (qsizetype d = 0; d < 7; ++d) {
        const auto value = ExactHundredths(days[d]);
        if (!value || *value != hundredths[d])
            return false;
    }
    return true;
}

QList<int> HundredthsOf(const QStringList &days) {
    QList<int> values;
    // -1 keeps the place of a day that does not read, so the list stays as long as the week and
    // the day cannot equal a real dose.
    for (const QString &day : days)
        values << ExactHundredths(day).value_or(-1);
    return values;
}

QString UseText(TDoseAdviceUse use) {
    switch (use) {
    case TDoseAdviceUse::AsSuggested:
        return QStringLiteral("used as suggested");
    case TDoseAdviceUse::Changed:
        return QStringLiteral("changed by the clinician");
    case TDoseAdviceUse::NotUsed:
        return QStringLiteral("not used");
    }
    return {};
}

} // namespace

// Judges what became of the advice by comparing the week on screen with the suggestion, in
// tablets, and with the dose in force, in milligrams. Advice without a suggestion means no change,
// so keeping the dose in force is then following it, and anything else is a change.
TDoseAdviceUse DoseAdviceUseOf(const TDoseAdvice &advice, const QStringList &dayTablets,
                               const QStringList &dayMilligrams, const QStringList &milligramsInForce) {
    const bool doseInForceKept = SameDays(dayMilligrams, HundredthsOf(milligramsInForce));
    if (!advice.suggestion)
        return doseInForceKept ? TDoseAdviceUse::AsSuggested : TDoseAdviceUse::Changed;
    QList<int> suggested;
    // One half tablet is 50 hundredths: 3 halves become 150, which matches a day shown as "1.5".
    for (int halves : advice.suggestion->halfTablets)
        suggested << halves * 50;
    // Tested before the dose in force, so a suggestion equal to the present dose counts as used,
    // not as passed over.
    if (SameDays(dayTablets, suggested))
        return TDoseAdviceUse::AsSuggested;
    return doseInForceKept ? TDoseAdviceUse::NotUsed : TDoseAdviceUse::Changed;
}

// Words the advice as one line, for instance "Dose advice (built-in protocol): INR 2.5 within
// goal, no change; used as suggested." It gives an empty text when no advice was offered, no band
// applies, or the INR or goal cannot be read exactly.
QString DoseAdviceNoteLine(const TDoseAdvice &advice, TDoseAdviceUse use) {
    if (!advice.offered() || !advice.band)
        return {};
    const auto inr = ExactHundredths(advice.inr);
    const auto goal = ExactGoalOf(advice.goal);
    if (!inr || !goal)
        return {};
    // A protocol that is not built in and has no name leaves out the parentheses altogether.
    const QString protocol =
        advice.builtInProtocol ? QStringLiteral("built-in protocol") : advice.protocolName;
    // Short enough to read as one line of the note: the clinic's own wording of the band is on
    // the screen, where the week was chosen.
    QString line = QStringLiteral("Dose advice");
    if (!protocol.isEmpty())
        line += QStringLiteral(" (") + protocol + u')';
    // Both limits belong to the goal: with a goal of 2.0 to 3.0, an INR of 3.0 reads "within goal"
    // and 3.1 "above goal". The INR is printed as it was given, not from the hundredths.
    line += QStringLiteral(": INR ") + advice.inr +
            (*inr < goal->low    ? QStringLiteral(" below goal")
             : *inr > goal->high ? QStringLiteral(" above goal")
                                 : QStringLiteral(" within goal"));
    // QString::number writes the minus sign but no plus, so the plus is added for increases: 10
    // gives "+10%", -10 gives "-10%" and 0 gives "0%".
    const int change = advice.band->changePercent;
    if (advice.suggestion)
        line += QStringLiteral(", ") + (change > 0 ? QStringLiteral("+") : QString()) +
                QString::number(change) + QStringLiteral("%");
    else
        line += QStringLiteral(", no change");
    // Zero doses to omit adds nothing, 1 has its own singular wording, and 2 reads "omit the next
    // 2 doses".
    if (advice.band->omitDoses == 1)
        line += QStringLiteral(", omit the next dose");
    else if (advice.band->omitDoses > 1)
        line += QStringLiteral(", omit the next %1 doses").arg(advice.band->omitDoses);
    // The note is in the record's form of numbers, as its dosing table is.
    if (advice.suggestion)
        line += QStringLiteral(", ") + RecordNumbers::fromWorkstation(advice.suggestion->weeklyMilligrams) +
                QStringLiteral(" mg a week");
    return line + QStringLiteral("; ") + UseText(use) + u'.';
}

// Fills only what the clinic, the session and the visit entry hold. The values read from the
// screen, such as INR, dosing, indication and complications, keep their defaults and must be set
// before the snapshot goes to IntakeNoteLines or InterimNoteLines.
TNoteSnapshot NoteSnapshotOfSession(const TClinicParameters &clinic, const TPatientSession &session,
                                    const TVisitEntry &visit) {
    TNoteSnapshot screen;
    screen.AutoPrimaryText = clinic.AutoPrimaryText;
    screen.AutoSecondaryText = clinic.AutoSecondaryText;
    screen.FICD10Active = clinic.FICD10Active;
    screen.ClinicName = clinic.ClinicName;
    screen.ClinicChanged = session.ClinicChanged;
    screen.PatientInstructions = visit.PatientInstructions;
    return screen;
}

QStringList IntakeNoteLines(const TNoteSnapshot &screen) {
    const QString enrolment =
        QStringLiteral("Patient is currently enrolled in the ") + ClinicPhrase(screen.ClinicName);
    return OpeningLines(enrolment, screen) + QStringList{oneSpace} + LabLines(screen) + ClosingLines(screen);
}

QStringList InterimNoteLines(const TNoteSnapshot &screen) {
    const QString followed =
        screen.ClinicChanged ? QStringLiteral("will now") : QStringLiteral("continues to");
    const QString enrolment = QStringLiteral("Patient ") + followed + QStringLiteral(" be followed in the ") +
                              ClinicPhrase(screen.ClinicName);
    // The interim note alone states the start date; the intake note has only a separator at this
    // place.
    const QString started =
        QStringLiteral("Patient was started on Warfarin (Coumadin): ") + screen.startDate + u'.';
    return OpeningLines(enrolment, screen) + QStringList{QString(), started} + LabLines(screen) +
           ClosingLines(screen);
}

// The last line gets a break too. MemoLines drops that one again, so splitting the result gives
// the same list back as long as no line holds a break itself.
QString NoteEditorText(const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString IcdLabel(bool FICD10Active) {
    return FICD10Active ? QStringLiteral("ICD-10-CM") : QStringLiteral("ICD-9-CM");
}

QString ClinicPhrase(const QString &ClinicName) {
    // The search ignores case, and a name that already has the word is returned unchanged. "North"
    // becomes "North Clinic.", with the full stop that ends the sentence.
    if (ClinicName.toUpper().contains(QStringLiteral("CLINIC")))
        return ClinicName;
    return ClinicName + QStringLiteral(" Clinic.");
}

// Lays out up to three indications. The one chosen on screen is the primary unless the clinic sets
// an automatic primary, which moves it to the additional place. With an automatic secondary as
// well, it goes on a line below that one, indented by the label's width so that the texts line up.
// An automatic secondary is ignored when there is no automatic primary.
QStringList IndicationBlockLines(const TNoteSnapshot &screen) {
    const QString chosen = screen.indicationText + QStringLiteral(" (") + IcdLabel(screen.FICD10Active) +
                           u' ' + screen.indicationCode + u')';
    const QString primary = QStringLiteral("Primary Indication: ");
    const QString additional = QStringLiteral("  Add'l Indication: ");
    QStringList lines{QString()};
    if (screen.AutoPrimaryText.isEmpty())
        lines << primary + chosen;
    else if (screen.AutoSecondaryText.isEmpty())
        lines << primary + screen.AutoPrimaryText << QString() << additional + chosen;
    else
        lines << primary + screen.AutoPrimaryText << QString() << additional + screen.AutoSecondaryText
              << QString(additional.size(), u' ') + chosen;
    lines << QString();
    return lines;
}

QString BloodCountLine(const TNoteSnapshot &screen) {
    QString line = screen.LastIsHemoglobin ? QStringLiteral("          Last Hgb: ")
                                           : QStringLiteral("          Last HCT: ");
    // The date is added only behind a value; without a value the label stands alone.
    if (!screen.lastHctValue.isEmpty()) {
        line += screen.lastHctValue;
        if (!screen.lastHctDate.isEmpty())
            line += QStringLiteral(" on ") + screen.lastHctDate;
    }
    return line;
}

QString DosingColumn(const QString &value) {
    constexpr int width = 6;
    // Right-aligns in six characters: "1.5" gets three spaces in front. qMax stops the padding at
    // zero, so a longer value is kept whole and pushes the rest of its row to the right.
    return QString(qMax(0, width - int(value.size())), u' ') + value;
}

QStringList DosingTableLines(const TNoteSnapshot &screen) {
    // The three spaces stand above the row labels, and the three before "Tot" match the gap in
    // DosingLine; changing one without the other shifts the columns.
    QString header = QStringLiteral("   ");
    for (const char *day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
        header += DosingColumn(QLatin1String(day));
    header += QStringLiteral("   ") + DosingColumn(QStringLiteral("Tot"));
    return {header, DosingLine(QStringLiteral("tab"), screen.dayTablets, screen.totalTablets),
            DosingLine(QStringLiteral("mgs"), screen.dayMilligrams, screen.totalMilligrams)};
}

// Reads entries closed by "^", where "MB:" marks a major bleed and "C:" a comment. After the
// "Complication(s):" line, "MB:nose^Bruising^C:mild^" lists "nose" under the major bleed heading,
// then "Bruising", then "mild" under "Comments:".
QStringList ComplicationBlockLines(const QString &complications) {
    if (complications.isEmpty())
        return {};
    const QString major = QStringLiteral("MB:");
    const QString comment = QStringLiteral("C:");
    QStringList pieces;
    // Reads as many pieces as there are carets, so the closing "^" of the last entry does not
    // produce an empty piece after it.
    for (int n = 1, count = CountOccurrences(complications, QStringLiteral("^")); n <= count; ++n)
        pieces << Piece(complications, u'^', n);

    QStringList lines{QStringLiteral("Complication(s):")};
    if (complications.contains(major))
        lines << QStringLiteral("  Major Bleed(s):");
    for (const QString &piece : pieces) {
        // Comments are passed over in this loop and collected by the next one, which places them
        // last whatever their position in the text.
        if (piece.contains(major))
            lines << QStringLiteral("    ") + AfterLabel(piece);
        else if (!piece.contains(comment))
            lines << QStringLiteral("  ") + piece;
    }
    if (complications.contains(comment))
        lines << QStringLiteral("  Comments:");
    for (const QString &piece : pieces) {
        if (piece.contains(comment))
            lines << QStringLiteral("    ") + AfterLabel(piece);
    }
    lines << oneSpace;
    return lines;
}
