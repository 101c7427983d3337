// The rules of the services around a visit: the reminder's checks and how it rides on the
// profile, pending consult answers, the draw an order is for, an order's refusal and the text of a
// complication report.
#include "ProfileRecord.h"
#include "VisitServices.h"

#include "WorkstationFormats.h"

#include <QTest>

// Checks small functions that each turn a value or a server answer into a decision or a text,
// mostly from tables of rows. The reminder checks go through TProfileRecord: SetReminder writes
// the date into the ^ line and keeps the text apart, ReminderStateOn reads the state for a given
// day, and FilingClearsDueReminder weighs that state against the profile as it then stands. Dates
// are passed in as fixed days, so nothing depends on the clock.
class TestModelVisitServices : public QObject {
    Q_OBJECT
private slots:
    void reminderProblem_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("daysFromToday");
        QTest::addColumn<int>("problem");
        QTest::newRow("tomorrow") << QStringList{"Call"} << 1 << int(TReminderProblem::None);
        QTest::newRow("today") << QStringList{"Call"} << 0 << int(TReminderProblem::NotInFuture);
        QTest::newRow("yesterday") << QStringList{"Call"} << -1 << int(TReminderProblem::NotInFuture);
        // The text is asked for first, whatever the date.
        QTest::newRow("no text, today") << QStringList{} << 0 << int(TReminderProblem::NoText);
        // Tomorrow is an acceptable date, so the blank lines alone must cause the problem.
        QTest::newRow("only blank lines") << QStringList{" ", ""} << 1 << int(TReminderProblem::NoText);
    }
    void reminderProblem() {
        QFETCH(QStringList, lines);
        QFETCH(int, daysFromToday);
        QFETCH(int, problem);
        const QDate today(2026, 12, 22);
        // The enum travels through the table as int, which spares it a metatype declaration.
        QCOMPARE(int(ReminderProblem(lines, today.addDays(daysFromToday), today)), problem);
    }

    void aSetReminderReplacesOnlyItsPiece_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // The reminder date is the 18th ^ piece, and the pieces on both sides of it must survive.
        // The short line in the next row is padded with empty pieces until the date falls in the
        // 18th.
        QTest::newRow("whole line") << "1^a^b^c^d^e^f^g^h^i^j^k^l^m^n^o^p^01/01/26^s^t"
                                    << "1^a^b^c^d^e^f^g^h^i^j^k^l^m^n^o^p^12/24/26^s^t";
        QTest::newRow("short line") << "1^a"
                                    << "1^a^^^^^^^^^^^^^^^^12/24/26";
    }
    void aSetReminderReplacesOnlyItsPiece() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        TProfileRecord profile;
        profile.ProfileLine = line;
        profile.SetReminder(QDate(2026, 12, 24), {"Call", "the dentist"});
        QCOMPARE(profile.ProfileLine, expected);
        QCOMPARE(profile.ReminderDate(), std::optional<QDate>(QDate(2026, 12, 24)));
        QCOMPARE(profile.ReminderLines, (QStringList{"Call", "the dentist"}));
        // Asked for the day before the reminder is due, so it counts as set and not yet as due.
        QCOMPARE(ReminderStateOn(profile, QDate(2026, 12, 23)), ReminderSet);
        // No date and no lines together clear the reminder.
        profile.SetReminder(std::nullopt, {});
        QCOMPARE(ReminderStateOn(profile, QDate(2026, 12, 23)), ReminderNone);
    }

    // Filing the profile drops a due reminder; only one the user has not cleared is still there
    // to lose, so only then is the user asked.
    void filingClearsADueReminder_data() {
        QTest::addColumn<int>("daysFromToday");
        QTest::addColumn<bool>("clearedByUser");
        QTest::addColumn<bool>("clears");
        QTest::newRow("due today") << 0 << false << true;
        QTest::newRow("overdue") << -3 << false << true;
        QTest::newRow("due today, cleared by the user") << 0 << true << false;
        QTest::newRow("set for tomorrow") << 1 << false << false;
    }
    void filingClearsADueReminder() {
        QFETCH(int, daysFromToday);
        QFETCH(bool, clearedByUser);
        QFETCH(bool, clears);
        const QDate today(2026, 12, 23);
        TProfileRecord profile;
        profile.SetReminder(today.addDays(daysFromToday), {"Ask about the dentist"});
        // The state is read while the reminder still stands, and only then does the user clear it.
        // It therefore still describes the old reminder, and FilingClearsDueReminder has to look
        // at the profile as well. Reading the state after the clearing would leave that case
        // untested.
        const TReminderState state = ReminderStateOn(profile, today);
        if (clearedByUser)
            profile.SetReminder(std::nullopt, {});
        QCOMPARE(FilingClearsDueReminder(profile, state), clears);
    }
    void noReminderIsNotCleared() {
        TProfileRecord profile;
        QVERIFY(!FilingClearsDueReminder(profile, ReminderStateOn(profile, QDate(2026, 12, 23))));
    }

    void pendingConsults_data() {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QStringList>("pending");
        QTest::newRow("none") << QStringList{} << QStringList{};
        // A first line of 0 means none pending, even when further lines follow it.
        QTest::newRow("first line 0") << QStringList{"0", "12/01/26 old^5"} << QStringList{};
        QTest::newRow("two") << QStringList{"12/01/26 a^5", "12/02/26 b^6"}
                             << QStringList{"12/01/26 a^5", "12/02/26 b^6"};
    }
    void pendingConsults() {
        QFETCH(QStringList, answer);
        QFETCH(QStringList, pending);
        QCOMPARE(PendingConsultLines(answer), pending);
    }

    // A consult line is its text, a ^ and the id. An answer counts as completed only if it is
    // exactly 1, so "1^" does not pass. The reason for a refusal is the second piece, and an empty
    // answer has an empty reason.
    void consultLineAndAnswer() {
        QCOMPARE(ConsultIdOf("12/01/26 Resume warfarin^5001"), QString("5001"));
        QCOMPARE(ConsultTextOf("12/01/26 Resume warfarin^5001"), QString("12/01/26 Resume warfarin"));
        QVERIFY(ConsultCompleted("1"));
        QVERIFY(!ConsultCompleted("1^"));
        QVERIFY(!ConsultCompleted(""));
        QCOMPARE(ConsultRefusalReason("0^Note 7 is not signed."), QString("Note 7 is not signed."));
        QCOMPARE(ConsultRefusalReason(""), QString());
    }

    void orderDrawText_data() {
        QTest::addColumn<bool>("timeShown");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // The time is filled in but must be ignored, because timeShown is false.
        QTest::newRow("no time") << false << QTime(14, 30) << "12/29/2026";
        QTest::newRow("afternoon keeps its mark") << true << QTime(14, 30) << "12/29/2026@2:30 PM";
        QTest::newRow("morning") << true << QTime(7, 5) << "12/29/2026@7:05 AM";
    }
    void orderDrawText() {
        QFETCH(bool, timeShown);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        // The rows spell the date one way, and it is swapped here for what shortDate gives, so the
        // test holds whatever date form that function uses. The part after @ is compared as
        // written.
        QCOMPARE(OrderDrawText(QDate(2026, 12, 29), timeShown, time),
                 text.replace("12/29/2026", WorkstationFormats::shortDate(QDate(2026, 12, 29))));
    }

    void orderRefusal_data() {
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("reason");
        QTest::newRow("placed") << "1" << false << "";
        // An empty answer is no refusal; it takes a 0 with a reason after the ^ to make one.
        QTest::newRow("nothing said") << "" << false << "";
        QTest::newRow("refused") << "0^The laboratory has no orderable item 9999." << true
                                 << "The laboratory has no orderable item 9999.";
    }
    void orderRefusal() {
        QFETCH(QString, firstLine);
        QFETCH(bool, refused);
        QFETCH(QString, reason);
        const auto refusal = OrderRefusal(firstLine);
        // Both are compared because value_or alone could not tell an order that was placed from
        // one refused with an empty reason.
        QCOMPARE(refusal.has_value(), refused);
        QCOMPARE(refusal.value_or(QString()), reason);
    }

    // The report is carried over unchanged with its own closing ^, and a further ^ comes before
    // the blanks, the entry date and the initials.
    void complicationReportText() {
        const QDate today(2026, 12, 22);
        QCOMPARE(ComplicationReportText("MB:Death^Minor Bleed^", today, "DP"),
                 "MB:Death^Minor Bleed^^         entered: " + WorkstationFormats::shortDate(today) + " -DP");
    }
};

QTEST_GUILESS_MAIN(TestModelVisitServices)
#include "tst_model_visitservices.moc"
