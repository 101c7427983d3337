// The workload answers as the tool reads them: the percent-in-goal heading, the lost-to-follow-up
// list, the 45-day load as one chart bar a day, and the report a shown result is printed with.
#include "ClinicWorkload.h"
#include "ReportFile.h"

#include <QTest>

// The test table stores its cells by meta-type; this lets a whole list of days be a column.
Q_DECLARE_METATYPE(QList<TClinicLoadDay>)

class TestClinicWorkload : public QObject {
    Q_OBJECT
private slots:
    void percentInGoalHeading_data() {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("heading"); // empty: no answer to show
        QTest::addColumn<QStringList>("notAtGoal");
        // No lines at all means there is no answer, while a single blank line is an answer that
        // reports no activity. The two must stay apart because the second still gets a heading.
        QTest::newRow("no lines at all") << QStringList{} << "30"
                                         << "" << QStringList{};
        QTest::newRow("no activity") << QStringList{""} << "30"
                                     << "MAIN: No Activity Last 30 days." << QStringList{};
        QTest::newRow("a blank percent is no activity") << QStringList{"  "} << "7"
                                                        << "MAIN: No Activity Last 7 days." << QStringList{};
        // The first line is the percent and the lines after it are the patients, passed on
        // unchanged.
        QTest::newRow("percent and the patients not at goal")
            << QStringList{"67", "SMITH,JO  S1234  no INR", "LEE,KIM  L9876  INR 3.4 above goal 2.0-3.0"}
            << "120"
            << "MAIN: 67% Last 120 days."
            << QStringList{"SMITH,JO  S1234  no INR", "LEE,KIM  L9876  INR 3.4 above goal 2.0-3.0"};
        // The days go into the heading as text; turned into a number, 030 would lose its zero.
        QTest::newRow("days as typed") << QStringList{"100"} << "030"
                                       << "MAIN: 100% Last 030 days." << QStringList{};
    }
    void percentInGoalHeading() {
        QFETCH(QStringList, answer);
        QFETCH(QString, days);
        QFETCH(QString, heading);
        QFETCH(QStringList, notAtGoal);
        const auto read = ParseClinicPercentInGoalAnswer(answer);
        // An empty heading in the table stands for no answer. The test has to leave before the
        // reading is used, because there is none to look into.
        QCOMPARE(read.has_value(), !heading.isEmpty());
        if (!read)
            return;
        QCOMPARE(ClinicPercentInGoalHeading("MAIN", *read, days), heading);
        QCOMPARE(read->notAtGoal, notAtGoal);
    }

    void lostToFollowUpLines_data() {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QStringList>("shown");
        const QStringList none{"No patient lost to follow-up noted"};
        QTest::newRow("no lines") << QStringList{} << none;
        // Lines holding nothing but blanks count as no patients and give the same message as an
        // empty answer.
        QTest::newRow("only blank lines") << QStringList{"", " "} << none;
        // Once a line has text the answer is shown as it came, down to its blank last line.
        QTest::newRow("patients as sent") << QStringList{"DOE,JAN  D1111  last entry 10/01/26", ""}
                                          << QStringList{"DOE,JAN  D1111  last entry 10/01/26", ""};
    }
    void lostToFollowUpLines() {
        QFETCH(QStringList, answer);
        QFETCH(QStringList, shown);
        QCOMPARE(LostToFollowUpLines(answer), shown);
    }

    void clinicLoadDays_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<TClinicLoadDay>>("days");
        const QDate first(2026, 12, 22);
        QTest::newRow("nothing booked") << QStringList{} << QList<TClinicLoadDay>{};
        // The days run without gaps from the first date to the last: 12/23 and 12/24 are filled in
        // with 0 between the 3 and the 12.
        QTest::newRow("missing days count no patients")
            << QStringList{"12/22/26  Tue     3", "12/25/26  Fri    12"}
            << QList<TClinicLoadDay>{
                   {first, 3}, {first.addDays(1), 0}, {first.addDays(2), 0}, {first.addDays(3), 12}};
        // Counts for the same date are added, 1 + 4 = 5 for 12/24, and the bars are put in date
        // order.
        QTest::newRow("lines out of order and a day twice")
            << QStringList{"12/24/26 Thu 1", "12/23/26 Wed 2", "12/24/26 Thu 4"}
            << QList<TClinicLoadDay>{{first.addDays(1), 2}, {first.addDays(2), 5}};
        // A line needs a real date and a count that is not negative. Lines that fail do not
        // stretch the range either: 12/22 appears twice without a usable count, so the chart
        // starts at 12/23.
        QTest::newRow("lines that do not read are not charted")
            << QStringList{"Date / Total Patients", "12/22/26", "12/22/26 Tue many",
                           "13/40/26 ? 2",          "",         "12/23/26 Wed -1",
                           "12/23/26  Wed  1"}
            << QList<TClinicLoadDay>{{first.addDays(1), 1}};
        // An escape of this form takes exactly four hex digits, so the 2 after the last no-break
        // space is the count. The carriage return at the end must not spoil it.
        QTest::newRow("words apart by tabs and no-break spaces, blanks around the line")
            << QStringList{"\t12/22/26\tTue\t3 ", QString::fromUtf8("12/23/26\u00a0Wed\u00a0\u00a02\r")}
            << QList<TClinicLoadDay>{{first, 3}, {first.addDays(1), 2}};
        QTest::newRow("a four-digit year")
            << QStringList{"1/2/2027 Sat 2"} << QList<TClinicLoadDay>{{QDate(2027, 1, 2), 2}};
    }
    void clinicLoadDays() {
        QFETCH(QStringList, lines);
        QFETCH(QList<TClinicLoadDay>, days);
        QCOMPARE(ClinicLoadDays(lines), days);
    }

    // Dates years apart in a garbled answer give a year of bars, not thousands.
    void clinicLoadDaysAreBounded() {
        // The limit counts the first day as well: 366 bars from January 1, 2026 end on January 1,
        // 2027, and the line for 2035 is cut off.
        const QList<TClinicLoadDay> days = ClinicLoadDays({"01/01/26 Thu 1", "12/31/35 Mon 1"});
        QCOMPARE(days.size(), 366);
        QCOMPARE(days.first(), (TClinicLoadDay{QDate(2026, 1, 1), 1}));
        QCOMPARE(days.last().date, QDate(2027, 1, 1));
    }

    // The shipped report places every field the result gives it, so nothing shown is lost in print.
    void workloadReportFitsTheShippedFile() {
        // The path is looked up from the test's own place, so it does not depend on the folder the
        // test is started in. It has no slash at the end, which is why one is added below.
        const QString folder =
            QFileInfo(QFINDTESTDATA("../../src/letters/reports/Workload.rav")).absolutePath();
        const TLetterReport report = WorkloadReport(
            folder + u'/', "Lakeside Anticoagulation Clinic", "MAIN: Forty-five Day Clinic Load",
            "Date / Total Patients", {"12/22/26  Tue  3", "12/23/26  Wed  1"}, QDate(2026, 12, 22));
        QCOMPARE(report.projectFile, folder + "/Workload.rav");
        QVERIFY(report.clearFieldsFirst);
        // The lines become one field with line breaks between them, not one field each.
        QCOMPARE(report.fields.value("lines"), QStringLiteral("12/22/26  Tue  3\n12/23/26  Wed  1"));
        QCOMPARE(report.fields.value("TDate"), QStringLiteral("December 22, 2026"));
        const auto file = ReadReportFile(report.projectFile);
        // A failed check leaves the test here, so the std::get below is not reached with another
        // alternative, on which it would throw.
        QVERIFY(std::holds_alternative<TReportFile>(file));
        QStringList placed = std::get<TReportFile>(file).reports.value(report.reportName).fields;
        QStringList given = report.fields.keys();
        // Both lists are sorted since their order says nothing. Comparing them whole works both
        // ways: a field given but not placed fails, and so does one placed but not given.
        placed.sort();
        given.sort();
        QCOMPARE(placed, given);
    }
};

// The guiless main is enough here, as the report is built and its file read without showing a
// window.
QTEST_GUILESS_MAIN(TestClinicWorkload)
#include "tst_model_clinicworkload.moc"
