// The dosing calendar's days: from the visit to the next draw (four weeks without one, twelve at
// most), the weekly schedule laid onto the dates, the held first days and the INR day, with the
// tablets written as the letters write them; and what the letter's options hand the calendar.
#include "DosingCalendar.h"
#include "DrawDates.h"
#include "LetterFields.h"
#include "ReportFile.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Sunday first: halves on Monday, Thursday and Saturday.
const QStringList HalvesWeek{"1", "1.5", "1", "1", "1.5", "1", "0.5"};
const QDate Monday(2027, 1, 4);

// "01-04 1½ 3.75", with " No warfarin" and " INR test" when the day is marked.
QString DayText(const TCalendarDay &day) {
    QString text = day.date.toString("MM-dd") + u' ' + day.tablets + u' ' + day.milligrams;
    if (day.noWarfarin)
        text += u' ' + NoWarfarinMark;
    if (day.inrTest)
        text += u' ' + InrTestMark;
    return text;
}

QDate MovedOffSaturday(QDate saturday) {
    return saturday.addDays(WeekendQuestion(saturday)->daysToMonday);
}

} // namespace

class TestDosingCalendar : public QObject {
    Q_OBJECT
private slots:
    void days_data() {
        QTest::addColumn<QDate>("visit");
        QTest::addColumn<QDate>("nextDraw");
        QTest::addColumn<QStringList>("week");
        QTest::addColumn<int>("holdDays");
        QTest::addColumn<QString>("visitDayTablets");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("first"); // the first days, in order
        QTest::addColumn<QString>("last");

        const QDate fourWeeks = Monday.addDays(28);
        QTest::newRow("no hold, next draw in four weeks")
            << Monday << fourWeeks << HalvesWeek << 0 << QString() << 29
            << QStringList{"01-04 1½ 3.75", "01-05 1 2.5", "01-06 1 2.5", "01-07 1½ 3.75"}
            << "02-01 1½ 3.75 INR test";
        QTest::newRow("a hold of one day is the visit's day")
            << Monday << fourWeeks << HalvesWeek << 1 << QString() << 29
            << QStringList{"01-04 0 0 No warfarin", "01-05 1 2.5"} << "02-01 1½ 3.75 INR test";
        QTest::newRow("a hold of three days") << Monday << fourWeeks << HalvesWeek << 3 << QString() << 29
                                              << QStringList{"01-04 0 0 No warfarin", "01-05 0 0 No warfarin",
                                                             "01-06 0 0 No warfarin", "01-07 1½ 3.75"}
                                              << "02-01 1½ 3.75 INR test";
        QTest::newRow("next draw in three days")
            << Monday << Monday.addDays(3) << HalvesWeek << 0 << QString() << 4
            << QStringList{"01-04 1½ 3.75", "01-05 1 2.5", "01-06 1 2.5"} << "01-07 1½ 3.75 INR test";
        QTest::newRow("next draw twenty weeks away stops after twelve, unmarked")
            << Monday << Monday.addDays(140) << HalvesWeek << 0 << QString() << 85
            << QStringList{"01-04 1½ 3.75"} << "03-29 1½ 3.75";
        QTest::newRow("no next draw: four weeks, unmarked")
            << Monday << QDate() << HalvesWeek << 0 << QString() << 29 << QStringList{"01-04 1½ 3.75"}
            << "02-01 1½ 3.75";
        QTest::newRow("a next draw on the visit's day is none")
            << Monday << Monday << HalvesWeek << 0 << QString() << 29 << QStringList{"01-04 1½ 3.75"}
            << "02-01 1½ 3.75";
        QTest::newRow("a visit on a Saturday starts with Saturday's tablets")
            << QDate(2027, 1, 9) << QDate(2027, 1, 19) << HalvesWeek << 0 << QString() << 11
            << QStringList{"01-09 ½ 1.25", "01-10 1 2.5", "01-11 1½ 3.75"} << "01-19 1 2.5 INR test";
        QTest::newRow("a Saturday draw moved to Monday")
            << Monday << MovedOffSaturday(QDate(2027, 1, 16)) << HalvesWeek << 0 << QString() << 15
            << QStringList{"01-04 1½ 3.75"} << "01-18 1½ 3.75 INR test";
        QTest::newRow("a day of the schedule without tablets")
            << Monday << Monday.addDays(6) << QStringList{"1", "1", "1", "1", "1", "1", "0"} << 0 << QString()
            << 7 << QStringList{"01-04 1 2.5", "01-05 1 2.5", "01-06 1 2.5",
                                "01-07 1 2.5", "01-08 1 2.5", "01-09 0 0 No warfarin"}
            << "01-10 1 2.5 INR test";
        QTest::newRow("tablets of the visit's day, then the schedule")
            << Monday << fourWeeks << HalvesWeek << 0 << "2" << 29 << QStringList{"01-04 2 5", "01-05 1 2.5"}
            << "02-01 1½ 3.75 INR test";
        QTest::newRow("a count the dosing box shortened, milligrams as the box shows them")
            << Monday << Monday.addDays(1)
            << QStringList{"1.20", "1.20", "1.20", "1.20", "1.20", "1.20", "1.20"} << 0 << QString() << 2
            << QStringList{"01-04 1.20 3"} << "01-05 1.20 3 INR test";
        QTest::newRow("quarters") << Monday << Monday.addDays(1)
                                  << QStringList{"0.25", "0.75", "1.75", "1", "1", "1", "1"} << 0 << QString()
                                  << 2 << QStringList{"01-04 ¾ 1.88"} << "01-05 1¾ 4.38 INR test";
    }

    void days() {
        QFETCH(QDate, visit);
        QFETCH(QDate, nextDraw);
        QFETCH(QStringList, week);
        QFETCH(int, holdDays);
        QFETCH(QString, visitDayTablets);
        QFETCH(int, count);
        QFETCH(QStringList, first);
        QFETCH(QString, last);
        const TDosingCalendar calendar =
            DosingCalendar({visit, nextDraw, week, 2.5f, holdDays, visitDayTablets});
        QCOMPARE(calendar.days.size(), count);
        QCOMPARE(calendar.pillStrength, 2.5f);
        QStringList shown;
        for (qsizetype d = 0; d < first.size(); ++d)
            shown << DayText(calendar.days.value(d));
        QCOMPARE(shown, first);
        QCOMPARE(DayText(calendar.days.last()), last);
        // One day after another, each once, and the INR test on one day at most.
        int inrDays = 0;
        for (qsizetype d = 0; d < calendar.days.size(); ++d) {
            QCOMPARE(calendar.days[d].date, visit.addDays(d));
            inrDays += calendar.days[d].inrTest ? 1 : 0;
        }
        QVERIFY(inrDays <= 1);
    }

    void letterOptions_data() {
        QTest::addColumn<int>("instruction");
        QTest::addColumn<QString>("holdBox");
        QTest::addColumn<QString>("tabletsBox");
        QTest::addColumn<int>("holdDays");
        QTest::addColumn<QString>("visitDayTablets");
        const int hold = int(TLetterInstruction::HoldDose);
        const int take = int(TLetterInstruction::TakeTablets);
        QTest::newRow("hold 0 names the visit's day") << hold << "0"
                                                      << "" << 1 << "";
        QTest::newRow("hold 1") << hold << "1"
                                << "" << 1 << "";
        QTest::newRow("hold 3") << hold << "3"
                                << "" << 3 << "";
        QTest::newRow("hold without days") << hold << ""
                                           << "" << 0 << "";
        QTest::newRow("hold of no number") << hold << "x"
                                           << "" << 0 << "";
        QTest::newRow("take 2") << take << ""
                                << " 2 " << 0 << "2";
        QTest::newRow("take 0 is refused") << take << ""
                                           << "0" << 0 << "";
        QTest::newRow("take nothing") << take << ""
                                      << "" << 0 << "";
        QTest::newRow("just the schedule") << int(TLetterInstruction::JustSeeWeekly) << "3"
                                           << "2" << 0 << "";
        QTest::newRow("no option") << int(TLetterInstruction::None) << "3"
                                   << "2" << 0 << "";
    }

    // The calendar holds the days the letter's sentence holds, and no others.
    void letterOptions() {
        QFETCH(int, instruction);
        QFETCH(QString, holdBox);
        QFETCH(QString, tabletsBox);
        QFETCH(int, holdDays);
        QFETCH(QString, visitDayTablets);
        TDosingCalendarVisit visit{Monday, Monday.addDays(14), HalvesWeek, 2.5f, 0, {}};
        ApplyLetterInstruction(visit, {TLetterInstruction(instruction), holdBox, tabletsBox, "2.5", Monday});
        QCOMPARE(visit.holdDays, holdDays);
        QCOMPARE(visit.visitDayTablets, visitDayTablets);
    }

    // The calendar's report: the letter's file, the heading's fields, and the shipped file places
    // no field that is not given.
    void calendarReport() {
        TLetterSnapshot shown;
        shown.clinic.ReportFolder =
            QFileInfo(QFINDTESTDATA("../../src/letters/reports/CVisit.rav")).absolutePath() + u'/';
        shown.clinic.ClinicPhone = "207-555-0140";
        shown.clinic.LetterClinicName = "Lakeside Anticoagulation Clinic";
        shown.LetterName = "Mrs. MARGARET A BRENNAN";
        shown.tabletStrength = "5";
        const TDosingCalendar calendar = DosingCalendar({Monday, Monday.addDays(14), HalvesWeek, 5, 1, {}});
        const TLetterReport report = DosingCalendarLetter(shown, calendar);
        QCOMPARE(report.projectFile, shown.clinic.ReportFolder + "CVisit.rav");
        QCOMPARE(report.reportName, "VCalendar");
        QVERIFY(report.calendar);
        QCOMPARE(report.calendar->days.size(), 15);
        QCOMPARE(report.fields.value("X"), "Mrs. MARGARET A BRENNAN");
        QCOMPARE(report.fields.value("Strength"), "5");
        QCOMPARE(report.fields.value("phone"), "207-555-0140");
        QCOMPARE(report.fields.value("FirstDay"), "Monday, January 4, 2027");
        QCOMPARE(report.fields.value("LastDay"), "Monday, January 18, 2027");
        const auto file = ReadReportFile(report.projectFile);
        QVERIFY(std::holds_alternative<TReportFile>(file));
        const TReport shipped = std::get<TReportFile>(file).reports.value(report.reportName);
        QVERIFY(!shipped.blocks.isEmpty());
        for (const QString &field : shipped.fields)
            QVERIFY2(report.fields.contains(field), qPrintable(field));
    }
};

QTEST_GUILESS_MAIN(TestDosingCalendar)
#include "tst_model_dosingcalendar.moc"
