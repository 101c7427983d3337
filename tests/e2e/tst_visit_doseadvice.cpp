// The dose advice on "New Flow Sheet Entry" against a live anticoag-server: the main clinic's
// protocol read for an outside INR below the goal, "Use advice" filling the dosing box, the next
// draw and the letter's hold days for the clinician to accept, the accepted week filed with the
// visit, the advice following the INR and the strength in force, no advice for a new patient, the
// built-in protocol where the clinic keeps none, and the note's line on what became of the advice.
#include "Clock.h"
#include "Controls.h"
#include "DemoChartServer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "QXCtrls.h"
#include "Screenshot.h"
#include "WorkstationFormats.h"
#include "fAnticoagulator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

namespace {

const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QStringList dayTexts(const QWidget &window, const QString &kind) {
    QStringList shown;
    for (const char *day : weekdays)
        shown << control<QLineEdit>(window, kind + QLatin1String(day))->text();
    return shown;
}

QString shown(const QWidget &window, const char *label) {
    return control<QLabel>(window, QString::fromLatin1(label))->text();
}

// The main clinic's advice for INR 1.7 on a goal of 2.0-3.0 and 30 mg a week of 5 mg tablets:
// 13 half tablets, Sunday a half and every other day one.
const QString belowGoalSuggestion =
    QStringLiteral("32.5 mg a week: Sun ½, Mon 1, Tue 1, Wed 1, Thur 1, Fri 1, Sat 1, tablets of 5 mg");
const QStringList suggestedTablets{"0.5", "1", "1", "1", "1", "1", "1"};

} // namespace

class TestVisitDoseAdvice : public QObject {
    Q_OBJECT
    DemoChartServer server;
    std::optional<MessageBoxResponder> boxes;
    std::optional<TfrmAnticoagulate> w;

    // Margaret Brennan (1001) of the main clinic: goal 2.0-3.0, 30 mg a week of 5 mg tablets, an
    // INR of 2.4 this morning, and a reminder due today, which the window shows at opening.
    bool open(const QString &patient = QStringLiteral("1001")) {
        if (patient == QLatin1String("1001"))
            boxes->answer(MessageButton::Ok);
        w.emplace();
        if (!server.startWindow(*w, patient, QStringLiteral("DEMOPROV1;PROVIDER#1")))
            return false;
        w->show();
        showPage(*w, QStringLiteral("tsNewFSEntry"));
        w->activateWindow();
        return QTest::qWaitForWindowActive(&*w);
    }
    // An outside INR drawn today, accepted on the outside-lab page.
    void offerOutsideInr(const QString &inr) {
        showPage(*w, QStringLiteral("tsOLD"));
        control<QLineEdit>(*w, QStringLiteral("edtOLDINR"))->setText(inr);
        control<QDateEdit>(*w, QStringLiteral("dtpOLD"))->setDate(Clock::today());
        control<QLineEdit>(*w, QStringLiteral("edtOLDLoc"))->setText(QStringLiteral("Lakeside Lab"));
        control<QPushButton>(*w, QStringLiteral("btnOLDOK"))->click();
    }
    void useAdvice() {
        auto *use = control<QPushButton>(*w, QStringLiteral("btnUseAdvice"));
        QVERIFY(use->isEnabled());
        use->click();
    }
    // "&OK" of the dosing box.
    void acceptDosing() {
        auto *accept = control<QPushButton>(*w, QStringLiteral("btnDD"));
        QCOMPARE(accept->text(), QStringLiteral("&OK"));
        accept->click();
    }
    // The interim note as the editor proposes it.
    QStringList proposedNote() {
        showPage(*w, QStringLiteral("tsExit"));
        control<QCheckBox>(*w, QStringLiteral("ckbNoGVX"))->setChecked(true);
        control<QPushButton>(*w, QStringLiteral("btnInterimNote"))->click();
        return control<QPlainTextEdit>(*w, QStringLiteral("gbxDC/memDCnote"))->toPlainText().split(u'\n');
    }
    static QStringList adviceLines(const QStringList &note) {
        return note.filter(QStringLiteral("Dose advice"));
    }
    QString storedLastEntry(const QString &patient) {
        return server
            .rows("SELECT weekly_dose || '|' || daily_doses FROM flowsheet_entries WHERE in_progress = 0 AND "
                  "patient_ien = " +
                  patient + " ORDER BY inr_date DESC, entry_number DESC LIMIT 1")
            .value(0);
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    void init() {
        QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
        boxes.emplace();
    }
    void cleanup() {
        w.reset();
        boxes.reset();
        DemoChartServer::signOff();
    }

    void outsideInrBelowTheGoalIsAdvisedUsedAndFiled() {
        QVERIFY(open());
        QCOMPARE(storedLastEntry("1001"), QStringLiteral("30|5|5|5|5|2.5|5|2.5"));
        // This morning's 2.4 is in the goal: nothing to use.
        QCOMPARE(shown(*w, "lblAdviceText"), QStringLiteral("In goal: keep the weekly dose."));
        QCOMPARE(shown(*w, "lblAdviceSuggestion"), QStringLiteral("No change"));
        QVERIFY(!control<QPushButton>(*w, QStringLiteral("btnUseAdvice"))->isEnabled());

        offerOutsideInr(QStringLiteral("1.7"));
        QCOMPARE(shown(*w, "lblAdviceInr"), QStringLiteral("INR 1.7, goal 2.0-3.0"));
        QCOMPARE(shown(*w, "lblAdviceText"), QStringLiteral("Below goal: raise the weekly dose by 10%."));
        QCOMPARE(shown(*w, "lblAdviceSuggestion"), belowGoalSuggestion);
        QVERIFY(shown(*w, "lblAdviceProtocol")
                    .startsWith(QStringLiteral("Lakeside maintenance dosing, reviewed ")));
        const QString recheck = shown(*w, "lblAdviceRecheck");
        QVERIFY2(recheck.startsWith(QStringLiteral("Next INR check: ")), qPrintable(recheck));
        // Shown, nothing taken yet.
        QCOMPARE(dayTexts(*w, "edtCM"), (QStringList{"5", "5", "5", "5", "2.5", "5", "2.5"}));
        showPage(*w, QStringLiteral("tsNewFSEntry"));
        saveScreenshot(&*w, QStringLiteral("dose_advice_below_goal"));

        useAdvice();
        QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxDosing"))->title(),
                 QStringLiteral("New Daily Dosing"));
        QCOMPARE(dayTexts(*w, "edtCT"), suggestedTablets);
        QCOMPARE(dayTexts(*w, "edtCM"), (QStringList{"2.5", "5", "5", "5", "5", "5", "5"}));
        QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtTotM"))->text(), QStringLiteral("32.5"));
        QVERIFY(control<QLineEdit>(*w, QStringLiteral("edtCTSun"))->isEnabled());
        const QDate nextDraw = control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"))->date();
        QCOMPARE(recheck, QStringLiteral("Next INR check: ") + WorkstationFormats::longDate(nextDraw));
        QVERIFY(nextDraw > Clock::today().addDays(13));
        // This band omits no dose: the letter is left as it was.
        QVERIFY(!control<QCheckBox>(*w, QStringLiteral("ckbHold"))->isChecked());
        acceptDosing();
        QVERIFY(!control<QLineEdit>(*w, QStringLiteral("edtCTSun"))->isEnabled());

        control<QPlainTextEdit>(*w, QStringLiteral("memNewComments"))
            ->setPlainText(QStringLiteral("Doing well"));
        control<QCheckBox>(*w, QStringLiteral("ckbNoGVX"))->setChecked(true);
        showPage(*w, QStringLiteral("tsExit"));
        control<QPushButton>(*w, QStringLiteral("btnComplete"))->click();
        QVERIFY2(!w->isVisible(),
                 qPrintable(boxes->boxes().isEmpty() ? QString() : boxes->boxes().last().text));
        QCOMPARE(storedLastEntry("1001"), QStringLiteral("32.5|2.5|5|5|5|5|5|5"));
        QCOMPARE(
            server.rows("SELECT next_draw_date FROM profiles WHERE patient_ien = 1001").value(0).left(10),
            nextDraw.toString(Qt::ISODate));
    }

    // Nothing is filed that the clinician did not accept: cancelling the taken advice puts the
    // dose in force back.
    void cancellingTheTakenAdviceKeepsTheDoseInForce() {
        QVERIFY(open());
        offerOutsideInr(QStringLiteral("1.7"));
        showPage(*w, QStringLiteral("tsNewFSEntry"));
        useAdvice();
        control<QPushButton>(*w, QStringLiteral("btnCanDose"))->click();
        QCOMPARE(dayTexts(*w, "edtCM"), (QStringList{"5", "5", "5", "5", "2.5", "5", "2.5"}));
        QCOMPARE(control<QGroupBox>(*w, QStringLiteral("gbxDosing"))->title(),
                 QStringLiteral("Current Daily Dosing"));
    }

    void omittedDosesFillTheLetterHoldDays() {
        QVERIFY(open());
        // Above H + 2.0 the main clinic omits two doses and lowers the week by 20%.
        offerOutsideInr(QStringLiteral("5.5"));
        QVERIFY(shown(*w, "lblAdviceSuggestion").endsWith(QStringLiteral("; omit the next 2 doses")));
        useAdvice();
        QVERIFY(control<QRadioButton>(*w, QStringLiteral("rbMC"))->isChecked());
        QVERIFY(control<QCheckBox>(*w, QStringLiteral("ckbHold"))->isChecked());
        QCOMPARE(control<QLineEdit>(*w, QStringLiteral("edtHold"))->text(), QStringLiteral("2"));
        QCOMPARE(
            shown(*w, "lblAdviceRecheck"),
            QStringLiteral("Next INR check: ") +
                WorkstationFormats::longDate(control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"))->date()));
    }

    void adviceFollowsTheInrAndTheStrengthInForce() {
        QVERIFY(open());
        offerOutsideInr(QStringLiteral("1.7"));
        showPage(*w, QStringLiteral("tsNewFSEntry"));
        control<QPushButton>(*w, QStringLiteral("btnClearINR"))->click();
        QCOMPARE(shown(*w, "lblAdviceText"), QStringLiteral("No dose advice: the visit has no INR."));
        QVERIFY(!control<QPushButton>(*w, QStringLiteral("btnUseAdvice"))->isEnabled());
        control<QPushButton>(*w, QStringLiteral("btnClearINR"))->click();
        QCOMPARE(shown(*w, "lblAdviceSuggestion"), belowGoalSuggestion);

        // The same 30 mg a week in 2.5 mg tablets: 26 half tablets of 32.5 mg.
        auto *strength = control<TQXComboBox>(*w, QStringLiteral("cboPS"));
        strength->EditBox()->setFocus(Qt::TabFocusReason);
        strength->setItemIndex(strength->Items().IndexOf(QStringLiteral("2.5")));
        control<QPushButton>(*w, QStringLiteral("btnDD"))->setFocus(Qt::TabFocusReason);
        QCOMPARE(
            shown(*w, "lblAdviceSuggestion"),
            QStringLiteral("32.5 mg a week: Sun 1½, Mon 2, Tue 2, Wed 1½, Thur 2, Fri 2, Sat 2, tablets of "
                           "2.5 mg"));
    }

    void newPatientHasNoAdvice() {
        // Henrik Lindqvist is not yet in the anticoagulation file.
        boxes->answer(MessageButton::Yes);
        QVERIFY(open(QStringLiteral("1003")));
        QCOMPARE(
            shown(*w, "lblAdviceText"),
            QStringLiteral("No dose advice for a new patient: the protocol does not cover starting doses."));
        QVERIFY(!control<QPushButton>(*w, QStringLiteral("btnUseAdvice"))->isEnabled());
        QVERIFY(control<QLabel>(*w, QStringLiteral("lblAdviceSuggestion"))->isHidden());
    }

    // Raymond Holloway (1005) is of the north clinic, which keeps no protocol of its own.
    void aClinicWithoutAProtocolHasTheBuiltInOne() {
        QVERIFY(open(QStringLiteral("1005")));
        offerOutsideInr(QStringLiteral("1.7"));
        QCOMPARE(shown(*w, "lblAdviceProtocol"),
                 QStringLiteral("built-in protocol, not reviewed by this clinic"));
        QVERIFY(control<QPushButton>(*w, QStringLiteral("btnUseAdvice"))->isEnabled());
    }

    void noteLine_data() {
        QTest::addColumn<bool>("use");
        QTest::addColumn<QString>("mondayTablets"); // typed after, empty for none
        QTest::addColumn<bool>("inNote");
        QTest::addColumn<QStringList>("lines");
        const QString line = QStringLiteral(
            "Dose advice (Lakeside maintenance dosing): INR 1.7 below goal, +10%, 32.5 mg a week; ");
        QTest::newRow("used as suggested") << true << "" << true << QStringList{line + "used as suggested."};
        QTest::newRow("changed") << true << "1.5" << true << QStringList{line + "changed by the clinician."};
        QTest::newRow("not used") << false << "" << true << QStringList{line + "not used."};
        QTest::newRow("left out of the note") << true << "" << false << QStringList{};
    }
    void noteLine() {
        QFETCH(bool, use);
        QFETCH(QString, mondayTablets);
        QFETCH(bool, inNote);
        QFETCH(QStringList, lines);
        QVERIFY(open());
        offerOutsideInr(QStringLiteral("1.7"));
        showPage(*w, QStringLiteral("tsNewFSEntry"));
        auto *include = control<QCheckBox>(*w, QStringLiteral("ckbAdviceInNote"));
        QVERIFY(include->isChecked());
        include->setChecked(inNote);
        if (use) {
            useAdvice();
            if (!mondayTablets.isEmpty()) {
                auto *monday = control<QLineEdit>(*w, QStringLiteral("edtCTMon"));
                monday->setFocus(Qt::TabFocusReason);
                monday->selectAll();
                QTest::keyClicks(monday, mondayTablets);
            }
            acceptDosing();
        } else {
            // The demo's draw is booked for today; a Wednesday in two weeks asks nothing.
            const QDate today = Clock::today();
            control<QDateEdit>(*w, QStringLiteral("dtpNextDraw"))
                ->setDate(today.addDays(14 + (3 - today.dayOfWeek() + 7) % 7));
        }
        QCOMPARE(adviceLines(proposedNote()), lines);
    }
};

QTEST_MAIN(TestVisitDoseAdvice)
#include "tst_visit_doseadvice.moc"
