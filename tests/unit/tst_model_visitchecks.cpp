// What completing a visit asks and refuses before anything is filed, and what the visit's step
// state lets a retry or the closing do again.
#include "VisitChecks.h"
#include "VisitProgress.h"

#include <QTest>

// Checks the decisions taken around completing a visit: what a next draw date leads to, which
// questions are asked, which field refuses the visit, and which steps are still due once others
// went through. The draw and refusal checks run from tables, while the texts, questions and step
// state are checked by direct calls. The two enum types are declared as metatypes so that table
// columns can carry them.
Q_DECLARE_METATYPE(TNextDrawCheck)
Q_DECLARE_METATYPE(TVisitField)

namespace {

// A fixed day keeps the results independent of the clock. Seen from it, yesterday is 03/09/26 and
// the draw two weeks ahead is 03/24/26, the same dates the message texts below use.
const QDate Today(2026, 3, 10);

} // namespace

class TestVisitChecks : public QObject {
    Q_OBJECT
private slots:
    void nextDraw_data() {
        QTest::addColumn<QDate>("nextDraw");
        QTest::addColumn<QDate>("filed"); // null: the profile has none
        QTest::addColumn<bool>("temporary");
        QTest::addColumn<bool>("discharged");
        QTest::addColumn<TNextDrawCheck>("check");

        const QDate past = Today.addDays(-1);
        const QDate future = Today.addDays(14);
        QTest::newRow("a future draw") << future << QDate() << false << false << TNextDrawCheck::Fine;
        // The limit is the day itself: a draw on Today passes, and the day before is the first to
        // be refused.
        QTest::newRow("today is no past day") << Today << QDate() << false << false << TNextDrawCheck::Fine;
        QTest::newRow("yesterday refused") << past << QDate() << false << false << TNextDrawCheck::NotFuture;
        QTest::newRow("past and as filed: refused first")
            << past << past << false << false << TNextDrawCheck::NotFuture;
        QTest::newRow("a discharge may keep a past draw")
            << past << QDate() << false << true << TNextDrawCheck::Fine;
        QTest::newRow("a temporary save may keep a past draw")
            << past << QDate() << true << false << TNextDrawCheck::Fine;
        // The question needs a filed date equal to the new one: 03/24/26 against 03/24/26 asks,
        // while against 03/25/26 in the next row it does not.
        QTest::newRow("as filed: asked") << future << future << false << false << TNextDrawCheck::Unchanged;
        QTest::newRow("moved from the filed one")
            << future << future.addDays(1) << false << false << TNextDrawCheck::Fine;
        // These are the dates of the "as filed" row, but on a temporary save the move to today
        // takes precedence over the question about an unchanged date.
        QTest::newRow("temporary save of a future draw: today")
            << future << future << true << false << TNextDrawCheck::MovedToToday;
        // Nothing is left to move here, and the equal filed date does not raise the question
        // either.
        QTest::newRow("temporary save of today") << Today << Today << true << false << TNextDrawCheck::Fine;
    }
    void nextDraw() {
        QFETCH(QDate, nextDraw);
        QFETCH(QDate, filed);
        QFETCH(bool, temporary);
        QFETCH(bool, discharged);
        TNextDrawFacts facts;
        facts.nextDraw = nextDraw;
        facts.today = Today;
        // A null column leaves filedNextDraw as TNextDrawFacts starts it, which stands for a
        // profile without a filed draw. Assigning the null date would instead hand over a filed
        // date that is invalid.
        if (filed.isValid())
            facts.filedNextDraw = filed;
        facts.temporary = temporary;
        facts.discharged = discharged;
        // QTEST fetches the expected value from the column named "check" itself, so that column
        // has no QFETCH above.
        QTEST(NextDrawCheckOf(facts), "check");
    }

    void nextDrawTexts() {
        QCOMPARE(
            NextDrawNotFutureText(QStringLiteral("03/09/26")),
            QStringLiteral("The next lab draw date of 03/09/26 is NOT a future date.\r\nPlease adjust it to "
                           "complete the update."));
        QCOMPARE(
            NextDrawUnchangedText(QStringLiteral("03/24/26")),
            QStringLiteral("The next lab draw date of 03/24/26 has not been changed.\r\nIf it is incorrect, "
                           "click NO and change the date\r\nbefore completing the visit."));
    }

    // Of the three pairs tried, only true with 0 goes without the missed-appointment question. For
    // the comments, blanks and line breaks count as nothing written, but one word between empty
    // lines is enough.
    void questions() {
        QVERIFY(AsksMissedAppointment(false, 0));
        QVERIFY(AsksMissedAppointment(true, 3));
        QVERIFY(!AsksMissedAppointment(true, 0));
        QVERIFY(AsksNoComments(QString()));
        QVERIFY(AsksNoComments(QStringLiteral("  \n\n ")));
        QVERIFY(!AsksNoComments(QStringLiteral("\nstable\n")));
    }

    // Most rows start from complete input and spoil one field, so a refusal can be traced to it.
    // The text column holds just the first line of the expected refusal.
    void refusal_data() {
        QTest::addColumn<QString>("clinicKey");
        QTest::addColumn<QString>("clinicText");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("indicationCode");
        QTest::addColumn<QString>("visitTypeCode");
        QTest::addColumn<bool>("noData");
        QTest::addColumn<bool>("icd10");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<TVisitField>("field");
        QTest::addColumn<QString>("text");

        const QString key = QStringLiteral("12");
        const QString clinic = QStringLiteral("ANTICOAG MAIN");
        const QString goal = QStringLiteral("2.0-3.0");
        const QString code = QStringLiteral("I48.91");
        const QString type = QStringLiteral("99212");
        // A filler for rows that expect no refusal; refusal() returns before it would compare the
        // field.
        const auto none = TVisitField::Clinic;
        QTest::newRow("everything there")
            << key << clinic << goal << code << type << false << true << false << none << "";
        QTest::newRow("no clinic key")
            << "" << clinic << goal << code << type << false << true << true << TVisitField::Clinic
            << "Must indicate the Clinic which is following this patient.";
        // The clinic needs its key and its text: a key left over after the box was emptied does
        // not count.
        QTest::newRow("clinic box emptied")
            << key << "" << goal << code << type << false << true << true << TVisitField::Clinic
            << "Must indicate the Clinic which is following this patient.";
        // Clinic, goal, indication and visit type are all unacceptable here, yet the clinic's text
        // is expected, so its check has to come first.
        QTest::newRow("the clinic comes before the goal")
            << ""
            << ""
            << "9"
            << ""
            << "" << false << true << true << TVisitField::Clinic
            << "Must indicate the Clinic which is following this "
               "patient.";
        QTest::newRow("no goal is no refusal")
            << key << clinic << "" << code << type << false << true << false << none << "";
        // A goal is judged only if there is one: the empty goal above passes, while 25 is refused
        // for having no two bounds.
        QTest::newRow("a goal that is no range")
            << key << clinic << "25" << code << type << false << true << true << TVisitField::Goal
            << "INR Goal 25 is not a goal range.";
        // The icd10 flag changes the wording and not the outcome; the next row is refused for the
        // same field.
        QTest::newRow("no indication, ICD-10")
            << key << clinic << goal << "" << type << false << true << true << TVisitField::Indication
            << "Please choose a valid ICD-10-CM indication before proceeding";
        QTest::newRow("no indication, ICD-9")
            << key << clinic << goal << "" << type << false << false << true << TVisitField::Indication
            << "Please choose a valid ICD-9-CM indication before proceeding";
        QTest::newRow("no visit type")
            << key << clinic << goal << code << "" << false << true << true << TVisitField::VisitType
            << "Please complete GVX Data before proceeding";
        // noData waives the indication and the visit type, but not the clinic, as the next row
        // shows.
        QTest::newRow("no data filed needs neither") << key << clinic << goal << ""
                                                     << "" << true << true << false << none << "";
        QTest::newRow("no data filed still needs a clinic")
            << "" << clinic << goal << ""
            << "" << true << true << true << TVisitField::Clinic
            << "Must indicate the Clinic which is following this "
               "patient.";
    }
    void refusal() {
        QFETCH(QString, clinicKey);
        QFETCH(QString, clinicText);
        QFETCH(QString, goal);
        QFETCH(QString, indicationCode);
        QFETCH(QString, visitTypeCode);
        QFETCH(bool, noData);
        QFETCH(bool, icd10);
        QFETCH(bool, refused);
        // The values are matched by position, and the first five are all strings, so two swapped
        // ones would still compile and test the wrong field.
        const auto refusal =
            VisitRefusalOf({clinicKey, clinicText, goal, indicationCode, visitTypeCode, noData, icd10});
        QCOMPARE(refusal.has_value(), refused);
        // Accepted rows end here: there is no refusal to read, and their field and text columns
        // are fillers.
        if (!refusal)
            return;
        QTEST(refusal->field, "field");
        // Cut at the first CRLF, so a refusal that goes on in further lines still matches.
        QTEST(refusal->text.section(QStringLiteral("\r\n"), 0, 0), "text");
        QVERIFY(!refusal->caption.isEmpty());
    }

    // A retry after a refusal files nothing twice: each step that went through is not due again.
    void progress() {
        TVisitProgress progress;
        // Lab orders are due for SAVE with a true last argument; TEMPSAVE or false is each enough
        // to hold them back.
        QVERIFY(LabOrdersDue(progress, QStringLiteral("SAVE"), true));
        QVERIFY(!LabOrdersDue(progress, QStringLiteral("TEMPSAVE"), true));
        QVERIFY(!LabOrdersDue(progress, QStringLiteral("SAVE"), false));
        QVERIFY(EncounterDue(progress, false));
        QVERIFY(!EncounterDue(progress, true));
        QVERIFY(EnrolmentDue(progress, 1));
        QVERIFY(!EnrolmentDue(progress, 0));
        // An empty string means there is no note to leave unsigned. With 4711 the note counts as
        // unsigned until NoteFiled is marked.
        QVERIFY(!NoteLeftUnsigned(progress, QString()));
        QVERIFY(NoteLeftUnsigned(progress, QStringLiteral("4711")));

        // The calls below repeat the arguments used above, so a changed answer can come only from
        // these marks.
        progress.Mark(TVisitStep::LabOrdersPlaced);
        progress.Mark(TVisitStep::EncounterFiled);
        progress.Mark(TVisitStep::PatientEnrolled);
        progress.Mark(TVisitStep::NoteFiled);
        QVERIFY(!LabOrdersDue(progress, QStringLiteral("SAVE"), true));
        QVERIFY(!EncounterDue(progress, false));
        QVERIFY(!EnrolmentDue(progress, 1));
        QVERIFY(!NoteLeftUnsigned(progress, QStringLiteral("4711")));
        // The marks are independent: four steps done do not make the visit itself count as filed.
        QVERIFY(!progress.Done(TVisitStep::VisitFiled));
    }

    // ReleaseLock takes back the LockHeld mark alone. Were VisitFiled lost with it, a filed visit
    // would look unfiled. Closing is a step of its own: it was not marked, and Closed being done
    // does not imply it.
    void lockGivenBackKeepsTheRest() {
        TVisitProgress progress;
        progress.Mark(TVisitStep::LockHeld);
        progress.Mark(TVisitStep::VisitFiled);
        progress.Mark(TVisitStep::Closed);
        progress.ReleaseLock();
        QVERIFY(!progress.Done(TVisitStep::LockHeld));
        QVERIFY(progress.Done(TVisitStep::VisitFiled));
        QVERIFY(progress.Done(TVisitStep::Closed));
        QVERIFY(!progress.Done(TVisitStep::Closing));
    }
};

QTEST_GUILESS_MAIN(TestVisitChecks)
#include "tst_model_visitchecks.moc"
