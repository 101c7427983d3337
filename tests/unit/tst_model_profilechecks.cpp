// The "Pt Preferences" page's checks on leaving a field: which text, in which mode, keeps the user
// in the field and with what message.
#include "ProfileChecks.h"

#include <QTest>

// Checks what is decided when a profile field is left: no problem, or a caption and a message. The
// table gives the field, its text, the two modes and the indication code; problems() puts the
// modes and the code into a TProfileCheckContext and compares the answer. Two smaller tests set
// the context members the table leaves alone, icd10 and otherGoalShown. The same text can pass or
// fail depending on the context, so a row describes a whole situation.
Q_DECLARE_METATYPE(TProfileField)

class TestProfileChecks : public QObject {
    Q_OBJECT
private slots:
    void problems_data() {
        QTest::addColumn<TProfileField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("newPatient");
        QTest::addColumn<bool>("encounterDataFiled");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption"); // empty: no problem
        QTest::addColumn<QString>("firstLine");

        const auto goal = TProfileField::Goal;
        const auto indication = TProfileField::Indication;
        QTest::newRow("no clinic") << TProfileField::Clinic << "" << false << false << ""
                                   << "Clinic Required"
                                   << "Must have a Clinic selected to proceed.";
        QTest::newRow("a clinic") << TProfileField::Clinic << "ANTICOAGULATION MAIN" << false << false << ""
                                  << ""
                                  << "";
        // An empty goal is held against a new patient only; the same empty text passes for a known
        // one two rows down.
        QTest::newRow("new patient, empty goal") << goal << "" << true << false << ""
                                                 << "INR Goal Range Required"
                                                 << "INR Goal Range is required for New Patients.";
        // "Other" works the opposite way to an empty goal: it stops a known patient, while a new
        // one passes with it.
        QTest::newRow("known patient, goal left Other") << goal << "Other" << false << false << ""
                                                        << "INR Goal Range Required"
                                                        << "No specific INR Goal Range entered.";
        QTest::newRow("known patient, empty goal passes") << goal << "" << false << false << ""
                                                          << ""
                                                          << "";
        QTest::newRow("goal range passes") << goal << "2.0-3.0" << true << false << ""
                                           << ""
                                           << "";
        QTest::newRow("a number that is no range") << goal << "25" << false << false << ""
                                                   << "Invalid INR Goal"
                                                   << "INR Goal 25 is not a goal range.";
        // This text is well formed, so it is the upper bound of 6.0 that gets it refused.
        QTest::newRow("new patient, a range beyond 5.0") << goal << "2.0-6.0" << true << false << ""
                                                         << "Invalid INR Goal"
                                                         << "INR Goal 2.0-6.0 is not a goal range.";
        QTest::newRow("new patient, Other is no number to check") << goal << "Other" << true << false << ""
                                                                  << ""
                                                                  << "";
        QTest::newRow("new patient, empty indication") << indication << "" << true << false << ""
                                                       << "Indication Required"
                                                       << "Indication is required for New Patients.";
        // The new-patient rule wins over encounter filing: encounter data is filed here and the
        // code is empty, yet "Other" passes. The next row has the same text and code for a known
        // patient and is stopped.
        QTest::newRow("new patient, Other passes") << indication << "Other" << true << true << ""
                                                   << ""
                                                   << "";
        QTest::newRow("filing encounters, Other") << indication << "Other" << false << true << ""
                                                  << "Indication Required"
                                                  << "No specific indication entered.";
        // The text names a condition, but with encounters filed it is the code that counts: the
        // same DVT passes in the next row with I82.409.
        QTest::newRow("filing encounters, no code") << indication << "DVT" << false << true << ""
                                                    << "Indication Required"
                                                    << "No specific indication entered.";
        QTest::newRow("filing encounters, coded") << indication << "DVT" << false << true << "I82.409"
                                                  << ""
                                                  << "";
        QTest::newRow("not filing encounters, Other") << indication << "Other" << false << false << ""
                                                      << ""
                                                      << "";
        // Neither mode is set in this row, and the start date is still required.
        QTest::newRow("empty start date, any patient")
            << TProfileField::StartDate << "" << false << false << ""
            << "Start Date Required"
            << "You must supply a Start Date.";
        QTest::newRow("new patient, empty orientation date")
            << TProfileField::OrientationDate << "" << true << false << ""
            << "Orientation Date Required"
            << "Orientation Date is required for New Patients.";
        QTest::newRow("known patient, empty orientation date passes")
            << TProfileField::OrientationDate << "" << false << false << ""
            << ""
            << "";
        QTest::newRow("new patient, empty duration") << TProfileField::Duration << "" << true << false << ""
                                                     << "Duration Required"
                                                     << "Duration is required for New Patients.";
    }
    void problems() {
        QFETCH(TProfileField, field);
        QFETCH(QString, text);
        QFETCH(bool, newPatient);
        QFETCH(bool, encounterDataFiled);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, firstLine);
        TProfileCheckContext context;
        context.newPatient = newPatient;
        context.encounterDataFiled = encounterDataFiled;
        context.indicationCode = code;
        const auto problem = ProfileFieldProblem(field, text, context);
        // Presence is compared first, so a missing or an unexpected problem fails here. The return
        // below then covers the rows that rightly have none; without it the empty optional would
        // be dereferenced.
        QCOMPARE(problem.has_value(), !caption.isEmpty());
        if (!problem)
            return;
        QCOMPARE(problem->caption, caption);
        // The message may run over several lines joined by CR LF. Section 0 to 0 is the part
        // before the first break, or the whole text when there is no break.
        QCOMPARE(problem->text.section(QStringLiteral("\r\n"), 0, 0), firstLine);
    }

    // Looks at the end of the message, which the table does not compare. The first check relies on
    // icd10 being false by default; the second changes only that member, so the new ending comes
    // from it alone. The arrow needs a problem to be present, which an empty indication for a new
    // patient gives.
    void theCodingSystemIsNamed() {
        TProfileCheckContext context;
        context.newPatient = true;
        QVERIFY(ProfileFieldProblem(TProfileField::Indication, "", context)
                    ->text.endsWith("ICD-9-CM indication..."));
        context.icd10 = true;
        QVERIFY(ProfileFieldProblem(TProfileField::Indication, "", context)
                    ->text.endsWith("ICD-10-CM indication..."));
    }

    // The table stops a known patient on "Other" with otherGoalShown at its default; setting it
    // must be enough to let the same text pass.
    void anOpenOtherGoalBoxLetsOtherPass() {
        TProfileCheckContext context;
        context.otherGoalShown = true;
        QVERIFY(!ProfileFieldProblem(TProfileField::Goal, "Other", context));
    }
};

// A QCoreApplication is enough, as no widget is created.
QTEST_GUILESS_MAIN(TestProfileChecks)
#include "tst_model_profilechecks.moc"
