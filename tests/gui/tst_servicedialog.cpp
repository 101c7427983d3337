// The "Service Connection" dialog offscreen: its boxes follow the rules as the user clicks them,
// OK refuses an unanswered question that applies and the dialog comes back as the user left it,
// Cancel keeps nothing, and the answers outlive the dialog for a second completion.
#include "../unit/tst_model_servicecodes.h"
#include "Controls.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "Screenshot.h"
#include "fGVX.h"
#include "fGVXVisitRelated.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Q = TServiceQuestion;

// Prepare takes these lines, and memSvcConn is expected to show them one below the other.
const QStringList Disabilities{QStringLiteral("Service Connected: 40%"), QStringLiteral("Tinnitus (10%)"),
                               QStringLiteral("Knee condition (30%)")};

// The boxes as the user sees them, one character per question in the order SC AO IR EC MST HNC CV
// SHAD: "." a disabled pair, "-" a usable pair with neither box checked, "Y" or "N" its checked box.
QString shown(const TfraVisitRelated &frame) {
    QString text;
    for (Q question : ServiceQuestions) {
        const QCheckBox *yes = frame.YesBox(question);
        const QCheckBox *no = frame.NoBox(question);
        // The two boxes of a question must be enabled or disabled together. A split pair gives a
        // text that no expected string equals, so the comparison fails and names the question's No
        // box.
        if (yes->isEnabled() != no->isEnabled())
            return QStringLiteral("pair split at ") + no->objectName();
        // Checked boxes are looked at before the enabled state, so "." says that a pair is
        // disabled and also empty; a disabled pair that kept its answer would still show "Y" or
        // "N". "!" stands for both boxes checked at once.
        const QChar mark = yes->isChecked() && no->isChecked() ? u'!'
                           : yes->isChecked()                  ? u'Y'
                           : no->isChecked()                   ? u'N'
                           : yes->isEnabled()                  ? u'-'
                                                               : u'.';
        text += mark;
    }
    return text;
}

// Clicks written as "SC+ AO- ...": "+" the question's Yes box, "-" its No box.
void click(const TfraVisitRelated &frame, const QString &clicks) {
    // The index of a key is cast straight to the question, so this order must be that of the enum:
    // "MST+" loses its sign, is found at 4 and becomes the fifth question. A step must use one of
    // these keys.
    const QStringList keys{"SC", "AO", "IR", "EC", "MST", "HNC", "CV", "SHAD"};
    for (const QString &step : clicks.split(u' ', Qt::SkipEmptyParts)) {
        const auto question = Q(keys.indexOf(step.chopped(1)));
        QCheckBox *box = step.endsWith(u'+') ? frame.YesBox(question) : frame.NoBox(question);
        // Clicking toggles, so "SC+ SC+" checks the Yes box and unchecks it again. On a disabled
        // box click() does nothing, as it would for the user.
        box->click();
    }
}

} // namespace

// Each test owns the TGVXData and declares it before the dialog that is built on it, so the
// answers outlive the dialog and can be read after it has closed.
class TestServiceDialog : public QObject {
    Q_OBJECT
private slots:
    void clicks_data();
    void clicks();
    void preparedFromTheStoredAnswers();
    void okRefusesUntilEveryApplicableQuestionIsAnswered_data();
    void okRefusesUntilEveryApplicableQuestionIsAnswered();
    void shownAgainAsTheUserLeftIt();
    void cancelGivesFalse();
    void everyBoxIsNamed();
};

void TestServiceDialog::clicks_data() {
    QTest::addColumn<QString>("allow");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("boxes");
    // One digit per question in the order that shown() uses; a 0 means the question does not
    // apply, and its pair is then disabled.
    const QString all = QStringLiteral("11111111");
    QTest::newRow("the combat question starts at Yes") << all << ""
                                                       << "------Y-";
    QTest::newRow("a No unchecks its Yes") << all << "CV-"
                                           << "------N-";
    // IR+ first makes SC a No. SC+ then turns it to Yes, and AO, IR, EC and SHAD are emptied as
    // well as disabled, which gives "Y...--Y."; MST, HNC and the combat default are left alone.
    QTest::newRow("SC Yes takes the exposures out") << all << "AO- IR+ SC+"
                                                    << "Y...--Y.";
    QTest::newRow("an exposure Yes makes SC a No") << all << "AO+"
                                                   << "NY----Y-";
    QTest::newRow("a disabled exposure cannot be clicked") << all << "SC+ AO+"
                                                           << "Y...--Y.";
    QTest::newRow("unchecking SC Yes gives the exposures back") << all << "SC+ SC+"
                                                                << "------Y-";
    QTest::newRow("without SC asked an exposure Yes leaves SC alone") << "01111111"
                                                                      << "SHAD+"
                                                                      << ".-----YY";
    QTest::newRow("unchecking a box leaves both empty") << all << "MST+ MST+"
                                                        << "------Y-";
}

void TestServiceDialog::clicks() {
    QFETCH(QString, allow);
    QFETCH(QString, clicks);
    QFETCH(QString, boxes);
    TGVXData answers;
    TfrmGVX dialog(answers);
    dialog.Prepare(Disabilities, allowing(allow));
    // The dialog is not shown here: an enabled box takes click() while hidden too, and the rules
    // act at once.
    click(*dialog.fraVisitRelated, clicks);
    QCOMPARE(shown(*dialog.fraVisitRelated), boxes);
}

void TestServiceDialog::preparedFromTheStoredAnswers() {
    // An earlier completion answered everything; this visit asks only SC and MST.
    TGVXData answers = answersOf(QStringLiteral("01111101"));
    TfrmGVX dialog(answers);
    dialog.Prepare(Disabilities, allowing(QStringLiteral("10001000")));
    // Of the stored "01111101" only the first and fifth answers apply, SC No and MST Yes. The
    // stored Yes for AO, IR, EC, HNC and SHAD must not appear in their disabled pairs.
    QCOMPARE(shown(*dialog.fraVisitRelated), QStringLiteral("N...Y..."));
    QCOMPARE(dialog.memSvcConn->toPlainText(), Disabilities.join(u'\n'));
    QVERIFY(dialog.SCConditions.AskAny);
    QVERIFY(dialog.memSvcConn->isReadOnly());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    saveScreenshot(&dialog, QStringLiteral("service-connection"));
}

void TestServiceDialog::okRefusesUntilEveryApplicableQuestionIsAnswered_data() {
    QTest::addColumn<QString>("allow");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("caption"); // empty: OK closes the dialog
    QTest::addColumn<QString>("answers");
    const QString all = QStringLiteral("11111111");
    // In the answers 1 is Yes, 0 is No and "-" is none. Nothing was clicked here, yet the seventh
    // is already 1: the combat question's default is stored like a clicked answer, even when OK
    // refuses.
    QTest::newRow("SC first") << all << ""
                              << "Service Connection Required"
                              << "------1-";
    QTest::newRow("SC Yes excuses the exposures") << all << "SC+"
                                                  << "MST Required"
                                                  << "1-----1-";
    QTest::newRow("then head and neck") << all << "SC+ MST-"
                                        << "Head and/or Neck Cancer Required"
                                        << "1---0-1-";
    QTest::newRow("everything answered") << all << "SC+ MST- HNC- CV-"
                                         << ""
                                         << "1---000-";
    QTest::newRow("SC No wants the exposures") << all << "SC- MST- HNC-"
                                               << "Agent Orange Exposure Required"
                                               << "0---001-";
    QTest::newRow("shipboard last") << all << "SC- AO- IR- EC- MST- HNC-"
                                    << "Shipboard Hazard and Defence Required"
                                    << "0000001-";
    // CV+ unchecks the Yes that Prepare has set, so the one question that applies is left without
    // an answer and nothing is stored.
    QTest::newRow("an unchecked combat default") << "00000010"
                                                 << "CV+"
                                                 << "Service Connection Required"
                                                 << "--------";
    QTest::newRow("questions that do not apply never block") << "00001000"
                                                             << "MST+"
                                                             << ""
                                                             << "----1---";
}

void TestServiceDialog::okRefusesUntilEveryApplicableQuestionIsAnswered() {
    QFETCH(QString, allow);
    QFETCH(QString, clicks);
    QFETCH(QString, caption);
    QFETCH(QString, answers);
    TGVXData data;
    TfrmGVX dialog(data);
    dialog.Prepare(Disabilities, allowing(allow));
    click(*dialog.fraVisitRelated, clicks);
    MessageBoxResponder boxes;
    // Where OK should close the dialog no answer is scripted, so an unexpected box fails the test.
    if (!caption.isEmpty())
        boxes.answer(MessageButton::Ok);
    // This has to be arranged before exec(), which blocks until the dialog closes.
    answerModal<TfrmGVX>([](TfrmGVX *shownDialog) { shownDialog->btnOK->click(); });
    const int result = dialog.exec();
    // A refusal ends exec() too, with Retry instead of Accepted; showing the dialog again is left
    // to the caller, as AskServiceConnection does.
    QCOMPARE(result, caption.isEmpty() ? int(QDialog::Accepted) : int(TfrmGVX::Retry));
    // One press of OK names one question, however many are still open: the "SC first" row leaves
    // seven unanswered and still expects a single box.
    QCOMPARE(boxes.boxes().size(), caption.isEmpty() ? 0 : 1);
    if (!caption.isEmpty()) {
        QCOMPARE(boxes.boxes().first().caption, caption);
        QCOMPARE(boxes.boxes().first().flags, MessageFlags::IconWarning);
        QVERIFY(boxes.boxes().first().text.startsWith(QStringLiteral("Need to choose Yes or No for ")));
    }
    // What the boxes said is kept, answered or not.
    QCOMPARE(codeOf(data), answers);
}

void TestServiceDialog::shownAgainAsTheUserLeftIt() {
    TGVXData answers;
    TfrmGVX dialog(answers);
    dialog.Prepare(Disabilities, allowing(QStringLiteral("10001010")));
    MessageBoxResponder boxes;
    boxes.answer(MessageButton::Ok,
                 QStringLiteral("Need to choose Yes or No for MST to receive GVX credit."));
    QStringList seen;
    answerModal<TfrmGVX>([&](TfrmGVX *first) {
        click(*first->fraVisitRelated, QStringLiteral("SC- CV-"));
        first->btnOK->click();
        // Arranged after the first OK has been refused, so that it meets the second showing and
        // not the first. MST is still empty there, while the two No answers have been kept.
        answerModal<TfrmGVX>([&](TfrmGVX *second) {
            seen << shown(*second->fraVisitRelated);
            click(*second->fraVisitRelated, QStringLiteral("MST+"));
            second->btnOK->click();
        });
    });
    QVERIFY(AskServiceConnection(dialog));
    QCOMPARE(seen, QStringList{QStringLiteral("N...-.N.")});
    QCOMPARE(boxes.boxes().size(), 1);
    // Every question has its field, with 1 for Yes, 0 for No and nothing after "~" for the ones
    // that were not asked.
    QCOMPARE(answers.GetSCString(), QStringLiteral("^SC~0^AO~^IR~^EC~^MST~1^HNC~^CV~0^SHAD~"));

    // The next completion of the run starts from these answers.
    TfrmGVX again(answers);
    again.Prepare({}, allowing(QStringLiteral("10001010")));
    // The stored No for combat wins over the default of Yes that a fresh set of answers would
    // start with.
    QCOMPARE(shown(*again.fraVisitRelated), QStringLiteral("N...Y.N."));
}

void TestServiceDialog::cancelGivesFalse() {
    TGVXData answers;
    TfrmGVX dialog(answers);
    dialog.Prepare(Disabilities, allowing(QStringLiteral("11111111")));
    answerModal<TfrmGVX>([](TfrmGVX *shownDialog) {
        click(*shownDialog->fraVisitRelated, QStringLiteral("SC+"));
        shownDialog->btnCancel->click();
    });
    QVERIFY(!AskServiceConnection(dialog));
    // Neither the clicked SC Yes nor the combat default set by Prepare may reach the answers.
    QCOMPARE(codeOf(answers), QStringLiteral("--------"));
}

void TestServiceDialog::everyBoxIsNamed() {
    TGVXData answers;
    TfrmGVX dialog(answers);
    const QStringList names{"cbSCYes", "cbSCNo", "cbAOYes",   "cbAONo",  "cbIRYes",  "cbIRNo",
                            "cbECYes", "cbECNo", "cbMSTYes",  "cbMSTNo", "cbHNCYes", "cbHNCNo",
                            "cbCVYes", "cbCVNo", "cbSHADYes", "cbSHADNo"};
    for (const QString &name : names) {
        REQUIRE_CONTROL(box, QCheckBox, dialog, name);
        // The visible label sits on the No box and the Yes box has no text of its own, so the
        // accessible name has to say which answer a box gives.
        const QLatin1String answer(name.endsWith(QLatin1String("Yes")) ? " Yes" : " No");
        QVERIFY2(box->accessibleName().endsWith(answer), qPrintable(name));
    }
    REQUIRE_CONTROL(hncNo, QCheckBox, dialog, "cbHNCNo");
    REQUIRE_CONTROL(scYes, QCheckBox, dialog, "cbSCYes");
    QCOMPARE(hncNo->text(), QStringLiteral("Head and/or Neck Cancer"));
    QCOMPARE(scYes->accessibleName(), QStringLiteral("Service Connected Condition Yes"));
    QVERIFY(scYes->text().isEmpty());
}

QTEST_MAIN(TestServiceDialog)
#include "tst_servicedialog.moc"
