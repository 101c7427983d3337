// The "Dose advice" box on its own: what it shows a user and a screen reader for an INR below the
// goal, the notice of the built-in protocol, no advice for a new patient, and what "Use advice"
// hands on.
#include "Controls.h"
#include "DoseAdviceBox.h"
#include "Screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// INR 1.7 for a goal of 2.0-3.0 on 30 mg a week of 5 mg tablets, seen on Monday 4 January 2027.
TDoseAdviceInput belowGoal() {
    TDoseAdviceInput input;
    input.inr = "1.7";
    input.goal = "2.0-3.0";
    input.dayMilligrams = {"5", "5", "5", "5", "5", "2.5", "2.5"};
    input.pillStrength = "5";
    input.visitDate = QDate(2027, 1, 4);
    return input;
}

// Changes only the wording, name, review date and omitted doses of the built-in protocol. Goal
// limits, percentages and recheck intervals stay the built-in ones, so the figures expected below
// follow any change made to those.
TDoseProtocol clinicProtocol() {
    TDoseProtocol protocol = BuiltInDoseProtocol();
    protocol.builtIn = false;
    protocol.name = "Lakeside maintenance dosing";
    protocol.reviewed = QDate(2026, 11, 4);
    // Bands are picked by position: 1.7 against 2.0-3.0 has to land in the second band, and 6 or
    // 6.2 in the last. A band added in front would move this text to another INR range. The text
    // is free wording; the percentage in it does not set the dose.
    protocol.bands[1].advice = "Below goal: raise the weekly dose by 10%.";
    protocol.bands.last().omitDoses = 2;
    protocol.bands.last().advice = "Far above goal: omit two doses, then lower the weekly dose by 20%.";
    return protocol;
}

// Keeps the box alive for the length of a test and shows it at once, since a label's isVisible()
// is true only while its window is shown.
struct ShownBox {
    TDoseAdviceBox box;
    explicit ShownBox(const TDoseAdvice &advice) {
        box.ShowAdvice(advice);
        // The height comes from the size hint after ShowAdvice, so it fits the lines this advice
        // shows.
        box.resize(560, box.sizeHint().height());
        box.show();
    }
};

} // namespace

// Each test runs AdviseDose itself and does not hand the box a made-up advice, so a failure here
// can come from the calculation as well as from the display.
class TestDoseAdviceBox : public QObject {
    Q_OBJECT
private slots:
    // The week of 30 mg plus 10% is 33 mg, which half tablets of 5 mg cannot give; the nearest
    // step of 2.5 mg is 32.5, that is six whole tablets and one half. The recheck falls 14 days
    // after the visit of January 4.
    void linesOfAnInrBelowTheGoal() {
        ShownBox shown(AdviseDose(clinicProtocol(), belowGoal()));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.box));
        QCOMPARE(shown.box.title(), "Dose advice");
        const QList<std::pair<const char *, QString>> lines{
            {"lblAdviceInr", "INR 1.7, goal 2.0-3.0"},
            {"lblAdviceText", "Below goal: raise the weekly dose by 10%."},
            {"lblAdviceSuggestion",
             "32.5 mg a week: Sun ½, Mon 1, Tue 1, Wed 1, Thur 1, Fri 1, Sat 1, tablets of 5 mg"},
            {"lblAdviceRecheck", "Next INR check: Monday, January 18, 2027"},
            {"lblAdviceProtocol", "Lakeside maintenance dosing, reviewed 11/04/26"},
        };
        // Matched to the lines above by index, so both lists need the same order and length. The
        // recheck line has no caption because its own text already says what it is.
        const QStringList captions{"INR and goal: ", "Protocol advice: ", "Suggested dose: ", "",
                                   "Protocol: "};
        for (qsizetype i = 0; i < lines.size(); ++i) {
            REQUIRE_CONTROL(label, QLabel, shown.box, QString::fromLatin1(lines[i].first));
            QVERIFY2(label->isVisible(), lines[i].first);
            QCOMPARE(label->text(), lines[i].second);
            QCOMPARE(label->accessibleName(), captions[i] + lines[i].second);
        }
        REQUIRE_CONTROL(use, QPushButton, shown.box, "btnUseAdvice");
        QVERIFY(use->isEnabled());
        // text() returns the ampersand as well; it marks the letter of the keyboard shortcut, here
        // Alt+A.
        QCOMPARE(use->text(), "Use &advice");
        QVERIFY(!saveScreenshot(&shown.box, "dose_advice_below_goal").isEmpty());
    }

    void omittedDosesAndNoChange_data() {
        QTest::addColumn<QString>("inr");
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("recheck");
        QTest::addColumn<bool>("usable");
        // The test below sets seven days of 5 mg, 35 mg a week. Less 20% is 28 mg, and the nearest
        // step of 2.5 mg is 27.5: four whole tablets and three halves. The recheck comes 3 days
        // after the visit.
        QTest::newRow("far above")
            << "6.2"
            << "27.5 mg a week: Sun ½, Mon 1, Tue ½, Wed 1, Thur ½, Fri 1, Sat 1, tablets of 5 "
               "mg; omit the next 2 doses"
            << "Next INR check: Thursday, January 7, 2027" << true;
        // An INR in the goal keeps the dose, so the recheck line gives words in place of a date
        // and the button is off.
        QTest::newRow("in goal") << "2.4"
                                 << "No change"
                                 << "Next INR check: at the clinic's usual interval" << false;
    }
    void omittedDosesAndNoChange() {
        QFETCH(QString, inr);
        QFETCH(QString, suggestion);
        QFETCH(QString, recheck);
        QFETCH(bool, usable);
        TDoseAdviceInput input = belowGoal();
        input.inr = inr;
        // Replaces the uneven week of belowGoal() by an even one, so the halves in the suggestion
        // come from the advice alone.
        input.dayMilligrams = QStringList(7, "5");
        ShownBox shown(AdviseDose(clinicProtocol(), input));
        REQUIRE_CONTROL(line, QLabel, shown.box, "lblAdviceSuggestion");
        QCOMPARE(line->text(), suggestion);
        REQUIRE_CONTROL(next, QLabel, shown.box, "lblAdviceRecheck");
        QCOMPARE(next->text(), recheck);
        REQUIRE_CONTROL(use, QPushButton, shown.box, "btnUseAdvice");
        QCOMPARE(use->isEnabled(), usable);
        // The row name becomes part of the file name, with spaces replaced: "far above" gives
        // dose_advice_far_above.
        saveScreenshot(&shown.box, QStringLiteral("dose_advice_") +
                                       QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }

    // Same patient as in the first test, so only the protocol differs: the box has to show the
    // built-in advice text and the notice in place of a name and review date.
    void builtInProtocolIsSaidToBeUnreviewed() {
        ShownBox shown(AdviseDose(BuiltInDoseProtocol(), belowGoal()));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.box));
        REQUIRE_CONTROL(protocol, QLabel, shown.box, "lblAdviceProtocol");
        QVERIFY(protocol->isVisible());
        QCOMPARE(protocol->text(), "built-in protocol, not reviewed by this clinic");
        QCOMPARE(protocol->accessibleName(), "Protocol: built-in protocol, not reviewed by this clinic");
        REQUIRE_CONTROL(advice, QLabel, shown.box, "lblAdviceText");
        QCOMPARE(advice->text(), "INR below goal: increase the weekly dose by 10%.");
        QVERIFY(!saveScreenshot(&shown.box, "dose_advice_builtin").isEmpty());
    }

    void noAdviceForANewPatient() {
        TDoseAdviceInput input = belowGoal();
        // Everything else still describes an INR of 1.7 that would get advice, so this flag alone
        // has to stop it.
        input.newPatient = true;
        ShownBox shown(AdviseDose(clinicProtocol(), input));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.box));
        REQUIRE_CONTROL(advice, QLabel, shown.box, "lblAdviceText");
        QVERIFY(advice->isVisible());
        QCOMPARE(advice->text(),
                 "No dose advice for a new patient: the protocol does not cover starting doses.");
        QCOMPARE(advice->accessibleName(), "Protocol advice: " + advice->text());
        for (const char *hidden :
             {"lblAdviceInr", "lblAdviceSuggestion", "lblAdviceRecheck", "lblAdviceProtocol"}) {
            REQUIRE_CONTROL(label, QLabel, shown.box, QString::fromLatin1(hidden));
            // isHidden() is true only for a label that was itself hidden; !isVisible() would also
            // pass if the window had merely not been shown.
            QVERIFY2(label->isHidden(), hidden);
        }
        REQUIRE_CONTROL(use, QPushButton, shown.box, "btnUseAdvice");
        QVERIFY(!use->isEnabled());
        QVERIFY(!saveScreenshot(&shown.box, "dose_advice_new_patient").isEmpty());
    }

    // Seven days of 30 mg make 210 mg, plus 10% is 231. Half a tablet of 7.5 mg is 3.75 mg, and 62
    // halves give the nearest total, 232.5 mg.
    void aDayAboveTheMaximumShowsNoSchedule() {
        TDoseAdviceInput input = belowGoal();
        input.dayMilligrams = QStringList(7, "30");
        input.pillStrength = "7.5";
        ShownBox shown(AdviseDose(BuiltInDoseProtocol(), input));
        REQUIRE_CONTROL(line, QLabel, shown.box, "lblAdviceSuggestion");
        QVERIFY(line->isVisible());
        // Compares only the start, so the limit named after "more than" may change without
        // breaking this test; on failure the whole text is printed.
        QVERIFY2(line->text().startsWith("No schedule: the suggested 232.5 mg a week would give more than"),
                 qPrintable(line->text()));
        REQUIRE_CONTROL(use, QPushButton, shown.box, "btnUseAdvice");
        QVERIFY(!use->isEnabled());
    }

    void useAdviceHandsOnTheSuggestion() {
        ShownBox shown(AdviseDose(clinicProtocol(), belowGoal()));
        QSignalSpy used(&shown.box, &TDoseAdviceBox::adviceUsed);
        REQUIRE_CONTROL(use, QPushButton, shown.box, "btnUseAdvice");
        QTest::mouseClick(use, Qt::LeftButton);
        QCOMPARE(used.size(), 1);
        // The days go out as tablets, not milligrams: 0.5 is Sunday's 2.5 mg. The outer
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(used[0][0].toStringList(), (QStringList{"0.5", "1", "1", "1", "1", "1", "1"}));
        QCOMPARE(used[0][1].toDate(), QDate(2027, 1, 18));
        QCOMPARE(used[0][2].toInt(), 0);

        // Advice that keeps the dose has nothing to use; a new INR brings the button back.
        TDoseAdviceInput inGoal = belowGoal();
        inGoal.inr = "2.5";
        // The same box gets new advice, which shows that nothing of the earlier suggestion stays
        // usable.
        shown.box.ShowAdvice(AdviseDose(clinicProtocol(), inGoal));
        QVERIFY(!use->isEnabled());
        // A click on a disabled button must not emit the signal, so the count stays at one.
        QTest::mouseClick(use, Qt::LeftButton);
        QCOMPARE(used.size(), 1);
        TDoseAdviceInput farAbove = belowGoal();
        farAbove.inr = "6";
        shown.box.ShowAdvice(AdviseDose(clinicProtocol(), farAbove));
        QTest::mouseClick(use, Qt::LeftButton);
        QCOMPARE(used.size(), 2);
        QCOMPARE(used[1][1].toDate(), QDate(2027, 1, 7));
        // The two omitted doses come from the last band of clinicProtocol(); the first signal
        // carried 0 because its band omits none.
        QCOMPARE(used[1][2].toInt(), 2);
    }
};

QTEST_MAIN(TestDoseAdviceBox)
#include "tst_doseadvicebox.moc"
