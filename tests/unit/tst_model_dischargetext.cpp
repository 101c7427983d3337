// The discharge note's opening text for each reason, what stops it, and when the note may be signed.
#include "DischargeText.h"

#include <QTest>

// Lets the enum travel through the test tables as a column type. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(EDischargeReason)

namespace {

// Fills what the rows do not vary. The clinic name appears in the text for a move and the date in
// the text for a discontinuation, so both are part of the expected texts. The destination, the
// person and the reason lines are left for the caller to set.
TDischargeReasonInputs Inputs(EDischargeReason reason) {
    TDischargeReasonInputs inputs;
    inputs.reason = reason;
    inputs.ClinicName = "North Coumadin";
    inputs.onDate = "12/22/26";
    return inputs;
}

} // namespace

// Three functions are tested. DischargeReasonText builds the opening or says what is missing,
// DischargeReasonAllowsSigning judges the inputs alone, and NoteEditAllowsSigning judges the
// editor's text after a change. The required inputs are the same in the first two, so a changed
// rule needs rows in both tables.
class TestModelDischargeText : public QObject {
    Q_OBJECT
private slots:
    void reasonText_data();
    void reasonText();
    void signingByReason_data();
    void signingByReason();
    void signingAfterEdit_data();
    void signingAfterEdit();
};

void TestModelDischargeText::reasonText_data() {
    QTest::addColumn<EDischargeReason>("reason");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QStringList>("reasonLines");
    // The dash stands for an optional without a value. It keeps "no text" apart from an empty
    // text.
    QTest::addColumn<QString>("text"); // "-": none is built
    // Empty means that no message is expected.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("focusDestination");

    QTest::newRow("moved")
        << EDischargeReason::Moved << "VA Boston"
        << "" << QStringList()
        << "Patient has moved from the North Coumadin service area and will be transferring "
           "anticoagulation management to VA Boston"
        << "" << false;
    QTest::newRow("moved, no destination") << EDischargeReason::Moved << ""
                                           << "" << QStringList() << "-"
                                           << "Destination Needed" << true;
    // Blanks count as no destination, just as an empty field does.
    QTest::newRow("moved, blanks for a destination") << EDischargeReason::Moved << "   "
                                                     << "" << QStringList() << "-"
                                                     << "Destination Needed" << true;
    // This reason needs no further input, so its text is fixed and no message can hold it up.
    QTest::newRow("violated")
        << EDischargeReason::Violated << ""
        << "" << QStringList()
        << "Patient has not maintained conditions of Anticoagulation Treatment Agreement.  "
           "He/she has been notified that they have been discharged from this clinic, and "
           "will no longer receive warfarin from this facility."
        << "" << false;
    // Each reason line is closed with \r\n, the last one too, and the person and the date go into
    // the sentence before them.
    QTest::newRow("discontinued, two reason lines")
        << EDischargeReason::DischargedBy << ""
        << "Dr. Smith" << QStringList{"bleeding risk", "falls"}
        << "Anticoagulation discontinued on 12/22/26 by Dr. Smith for the following reason: \r\nbleeding "
           "risk\r\nfalls\r\n"
        << "" << false;
    // Here both the person and a reason are required, and a blank counts as missing. The focus
    // request stays off, since it concerns the destination field only.
    QTest::newRow("discontinued, no person") << EDischargeReason::DischargedBy << ""
                                             << " " << QStringList{"falls"} << "-"
                                             << "Required Information Needed" << false;
    // One line with only a blank in it is no reason, although the list is not empty.
    QTest::newRow("discontinued, no reason") << EDischargeReason::DischargedBy << ""
                                             << "Dr. Smith" << QStringList{" "} << "-"
                                             << "Required Information Needed" << false;
    // The one case with both a text and a message: the opening is built, and the user is still
    // told to write the reason. A caller must not take a message to mean that there is no text.
    QTest::newRow("other: the opening words and a reminder")
        << EDischargeReason::Other << ""
        << "" << QStringList()
        << "Patient discharged from Anticoagulation Clinic for the following reason(s): \r\n"
        << "Discharge Reason Needed" << false;
    QTest::newRow("nothing ticked") << EDischargeReason::None << ""
                                    << "" << QStringList() << "-"
                                    << "Information Required" << false;
}

void TestModelDischargeText::reasonText() {
    QFETCH(EDischargeReason, reason);
    QFETCH(QString, destination);
    QFETCH(QString, person);
    QFETCH(QStringList, reasonLines);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(bool, focusDestination);
    TDischargeReasonInputs inputs = Inputs(reason);
    inputs.destination = destination;
    inputs.person = person;
    inputs.reasonLines = reasonLines;
    const TDischargeText built = DischargeReasonText(inputs);
    // The text is compared with its line ends, so \r\n and a plain \n are different here.
    QCOMPARE(built.text.value_or("-"), text);
    // Without a message the caption is a null QString, which compares equal to the empty text in
    // the table.
    QCOMPARE(built.message ? built.message->caption : QString(), caption);
    QCOMPARE(built.focusDestination, focusDestination);
}

void TestModelDischargeText::signingByReason_data() {
    QTest::addColumn<EDischargeReason>("reason");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QStringList>("reasonLines");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("moved with a destination") << EDischargeReason::Moved << "Tampa"
                                              << "" << QStringList() << true;
    QTest::newRow("moved, blanks only") << EDischargeReason::Moved << "  "
                                        << "" << QStringList() << false;
    QTest::newRow("violated") << EDischargeReason::Violated << ""
                              << "" << QStringList() << true;
    QTest::newRow("discontinued, both given") << EDischargeReason::DischargedBy << ""
                                              << "Dr. Smith" << QStringList{"falls"} << true;
    QTest::newRow("discontinued, person only") << EDischargeReason::DischargedBy << ""
                                               << "Dr. Smith" << QStringList() << false;
    QTest::newRow("discontinued, reason only") << EDischargeReason::DischargedBy << ""
                                               << "  " << QStringList{"falls"} << false;
    // All the inputs are filled, and signing is still refused: for this reason only an edit of the
    // note can allow it, which NoteEditAllowsSigning decides.
    QTest::newRow("other waits for the note") << EDischargeReason::Other << "Tampa"
                                              << "Dr. Smith" << QStringList{"falls"} << false;
    // A destination without a ticked reason does not count.
    QTest::newRow("nothing ticked") << EDischargeReason::None << "Tampa"
                                    << "" << QStringList() << false;
}

void TestModelDischargeText::signingByReason() {
    QFETCH(EDischargeReason, reason);
    QFETCH(QString, destination);
    QFETCH(QString, person);
    QFETCH(QStringList, reasonLines);
    QFETCH(bool, allowed);
    TDischargeReasonInputs inputs = Inputs(reason);
    inputs.destination = destination;
    inputs.person = person;
    inputs.reasonLines = reasonLines;
    // The inputs are set up as in reasonText, but only the yes or no is checked, not the text.
    QCOMPARE(DischargeReasonAllowsSigning(inputs), allowed);
}

// The opening alone is not a reason, so with Other ticked the note has to hold something beyond
// it.
void TestModelDischargeText::signingAfterEdit_data() {
    QTest::addColumn<bool>("otherTicked");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<bool>("allowed");
    const QString opening =
        "Patient discharged from Anticoagulation Clinic for the following reason(s): \r\n";
    // The editor returns \n for \r\n and one more line break at the end. A plain comparison would
    // see a change here and allow signing, so line ends and trailing blanks must not count.
    QTest::newRow("other, only the opening (as the editor gives it back)")
        << true << "Patient discharged from Anticoagulation Clinic for the following reason(s): \n\n"
        << false;
    QTest::newRow("other, a reason written") << true << opening + "Patient prefers his own doctor.\n" << true;
    // Blanks and a line break differ from the opening, but they hold no reason either.
    QTest::newRow("other, the editor emptied") << true << "  \n" << false;
    // With another reason the editor's text is not examined: even an emptied note may be signed.
    QTest::newRow("another reason: any change") << false << "" << true;
}

void TestModelDischargeText::signingAfterEdit() {
    QFETCH(bool, otherTicked);
    QFETCH(QString, editorText);
    QFETCH(bool, allowed);
    // The same words stand in signingAfterEdit_data and in the expected text for Other in
    // reasonText_data. If the wording changes, all of them have to change together.
    const QString opening =
        "Patient discharged from Anticoagulation Clinic for the following reason(s): \r\n";
    QCOMPARE(NoteEditAllowsSigning(otherTicked, editorText, opening), allowed);
}

// This main creates a QCoreApplication but no GUI application, so the functions tested here must
// not need widgets, fonts or a screen.
QTEST_GUILESS_MAIN(TestModelDischargeText)
#include "tst_model_dischargetext.moc"
