// The services around a visit on the server: the reminder kept on the profile, pending consults
// and their completion by a signed note, local lab orders, and complications filed on their own as
// a flowsheet entry. Each refusal answers "0^" + why and files nothing.
#include "tst_server_harness.h"

#include "store/LabOrders.h"
#include "store/Notes.h"

#include "Clock.h"
#include "WorkstationFormats.h"

namespace {

// Dates are counted from Clock::today() rather than written out, so a row meant as past, today or
// future stays so whatever day the tests run.
QString daysFromToday(int days) {
    return WorkstationFormats::shortDate(Clock::today().addDays(days));
}

// Each string becomes one literal parameter, in list order, so a value's position in the list is
// its parameter position in the remote call.
QList<Wire::Param> literals(const QStringList &values) {
    QList<Wire::Param> params;
    for (const QString &value : values)
        params << literal(value);
    return params;
}

} // namespace

// Every test function and every data row runs between its own init and cleanup, so locks, notes
// and orders are set up inside the test that needs them. The tests act as user 101 through one
// client, and look behind its answers by reading the harness's store directly.
class TestServerVisitServices : public QObject {
    Q_OBJECT
    ServerHarness harness;
    std::unique_ptr<TestClient> client;

    ClientAnswer call(const QString &name, const QStringList &values) {
        return client->call(name, literals(values));
    }
    // The lock parameter joins patient and user as "1005^101", and the first piece of the answer
    // must be "1". A failed check returns only from this helper: the test is marked as failed, but
    // its remaining lines still run.
    void lock(const QString &patient) {
        QCOMPARE(client->call("QXAM1 LOCK", patient + "^101").data.section(u'^', 0, 0), QString("1"));
    }
    // Gives the first column of the first row as a number, and -1 when the query yields no row, so
    // a missing result cannot pass for a count of zero.
    int count(const char *sql) {
        Query q = harness.store->db().query(sql);
        return q.next() ? int(q.integer(0)) : -1;
    }
    // A note of the patient by the demo provider, in the given state.
    qint64 note(qint64 patient, const QString &status) {
        // Creation and change of status share one transaction, so the note is committed in its
        // final state or not at all.
        Transaction transaction(harness.store->db());
        Notes notes(*harness.store);
        const qint64 ien = notes.create({0,
                                         patient,
                                         "ANTICOAGULATION INTAKE NOTE",
                                         "",
                                         101,
                                         "unsigned",
                                         {},
                                         "",
                                         QDateTime::currentDateTime(),
                                         {},
                                         {"Intake."}});
        // A note is created unsigned; "signed" and "deleted" are then reached through a change
        // made by user 101, while "unsigned" needs no second step.
        if (status != QLatin1String("unsigned")) {
            NoteChange change;
            change.status = status;
            notes.change(ien, change, 101, QDateTime::currentDateTime());
        }
        transaction.commit();
        return ien;
    }
    // The consult's number is the second piece of each line. The server's order is kept, which the
    // tests rely on when they pick a consult by index or compare whole lists.
    QStringList consultIds(const QString &patient) {
        QStringList ids;
        for (const QString &line : call("QXAMX CONSULT", {patient, "ANTICOAGULATION CONSULT"}).lines())
            ids << line.section(u'^', 1, 1);
        return ids;
    }

private slots:
    // QtTest runs this once, before the first init, so the template is made before any harness
    // start.
    void initTestCase() { harness.makeTemplate(); }
    void init() {
        // The harness has to start first because the client is built on its server. Sign-on comes
        // next, then the context.
        harness.start();
        client = std::make_unique<TestClient>(harness.server());
        client->connect();
        // The first line of the sign-on answer is the user number; 101 is the same number the
        // tests pass as user in locks, orders and completions.
        QCOMPARE(client->signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0), QString("101"));
        QCOMPARE(client->createContext("QXAM ANTICOAGULATION CONTEXT").data, QString("1"));
    }
    void cleanup() {
        // The client is built on the harness's server, so it goes before the harness stops.
        client.reset();
        harness.stop();
    }

    void aReminderIsKeptOnTheProfile() {
        lock("1005");
        const QString date = daysFromToday(1);
        // The doubled "^" leaves an empty middle piece. It is dropped: the profile then shows
        // "2^", the number of lines kept, followed by the two texts.
        QCOMPARE(call("QXAM2 REMIND", {"1005", date, "Call about the dentist^^bring the card"}).data,
                 QString("1"));
        const QStringList profile = client->call("QXAM1 ACDATA", "1005").lines();
        QCOMPARE(profile.value(4), QString("2^Call about the dentist^bring the card"));
        // Pieces are counted from zero, so the reminder's date is the eighteenth piece of the
        // profile's fourth line.
        QCOMPARE(profile.value(3).section(u'^', 17, 17), date);
        QCOMPARE(count("SELECT count(*) FROM profile_versions WHERE patient_ien = 1005"), 1);
    }

    void aReminderIsRefused_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("reason");
        const QString tomorrow = daysFromToday(1);
        QTest::newRow("dated today") << QStringList{"1005", daysFromToday(0), "Text"} << "later than today";
        QTest::newRow("dated yesterday")
            << QStringList{"1005", daysFromToday(-1), "Text"} << "later than today";
        QTest::newRow("not a date") << QStringList{"1005", "13/45/26", "Text"} << "is not a date";
        // Splitting "^ ^" gives an empty, a blank and an empty piece, so a text of several pieces
        // can still count as no text.
        QTest::newRow("no text") << QStringList{"1005", tomorrow, "^ ^"} << "no text";
        // The test locks only 1005. The empty reason matches any answer, so this row checks the
        // leading "0" and that nothing changed, not the wording.
        QTest::newRow("chart not held") << QStringList{"1004", tomorrow, "Text"} << "";
        QTest::newRow("no such patient") << QStringList{"x", tomorrow, "Text"} << "names no patient";
    }
    void aReminderIsRefused() {
        QFETCH(QStringList, values);
        QFETCH(QString, reason);
        lock("1005");
        // The profile is read for the patient named in the row, not always 1005, so the comparison
        // after the call covers the chart the refused reminder was aimed at.
        const QStringList before = client->call("QXAM1 ACDATA", values.value(0)).lines();
        const QString answer = call("QXAM2 REMIND", values).data;
        QCOMPARE(answer.section(u'^', 0, 0), QString("0"));
        QVERIFY2(answer.contains(reason), qPrintable(answer));
        QCOMPARE(client->call("QXAM1 ACDATA", values.value(0)).lines(), before);
        // Counts versions of all patients, so a reminder filed under the wrong chart would show up
        // too.
        QCOMPARE(count("SELECT count(*) FROM profile_versions"), 0);
    }

    void pendingConsultsAreListedWithTheirNumber_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("lines");
        QTest::newRow("one pending") << "1005"
                                     << "ANTICOAGULATION CONSULT" << 1;
        QTest::newRow("two pending") << "1004"
                                     << "ANTICOAGULATION CONSULT" << 2;
        QTest::newRow("service named in lower case") << "1004"
                                                     << "anticoagulation consult" << 2;
        QTest::newRow("none") << "1001"
                              << "ANTICOAGULATION CONSULT" << 0;
        QTest::newRow("another service") << "1004"
                                         << "CARDIOLOGY CONSULT" << 0;
    }
    void pendingConsultsAreListedWithTheirNumber() {
        QFETCH(QString, patient);
        QFETCH(QString, service);
        QFETCH(int, lines);
        const QStringList answer = call("QXAMX CONSULT", {patient, service}).lines();
        QCOMPARE(answer.size(), lines);
        for (const QString &line : answer) {
            QVERIFY2(line.section(u'^', 0, 0).contains("requested by"), qPrintable(line));
            // toLongLong gives 0 for a missing or non-numeric piece, so this one check covers
            // both.
            QVERIFY(line.section(u'^', 1, 1).toLongLong() > 0);
        }
    }

    void aSignedNoteCompletesAConsultOnce() {
        lock("1004");
        const QStringList before = consultIds("1004");
        QCOMPARE(before.size(), 2);
        const QString signedNote = QString::number(note(1004, "signed"));
        // The second of the two consults is completed, so the list left over shows that the one
        // named was taken and not simply the first pending.
        QCOMPARE(call("QXAM CONCOMP", {before[1], signedNote, "101"}).data, QString("1"));
        QCOMPARE(consultIds("1004"), QStringList{before[0]});
        const QString again = call("QXAM CONCOMP", {before[1], signedNote, "101"}).data;
        QVERIFY2(again.startsWith("0^") && again.contains("already completed"), qPrintable(again));
    }

    // An empty consult stands for the first one pending for 1004, since its number is known only
    // at run time. Those rows therefore fail on the note alone, and the others on the consult
    // alone.
    void aConsultIsNotCompleted_data() {
        QTest::addColumn<QString>("consult");
        QTest::addColumn<QString>("noteStatus");
        QTest::addColumn<qint64>("notePatient");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown consult") << "999999"
                                         << "signed" << qint64(1004) << "no consult";
        QTest::newRow("not a number") << "abc"
                                      << "signed" << qint64(1004) << "no consult";
        QTest::newRow("note not signed") << ""
                                         << "unsigned" << qint64(1004) << "not signed";
        QTest::newRow("note deleted") << ""
                                      << "deleted" << qint64(1004) << "no note";
        QTest::newRow("another patient's note") << ""
                                                << "signed" << qint64(1005) << "not this patient's";
    }
    void aConsultIsNotCompleted() {
        QFETCH(QString, consult);
        QFETCH(QString, noteStatus);
        QFETCH(qint64, notePatient);
        QFETCH(QString, reason);
        lock("1004");
        const QStringList pending = consultIds("1004");
        const QString noteIen = QString::number(note(notePatient, noteStatus));
        const QString answer =
            call("QXAM CONCOMP", {consult.isEmpty() ? pending.value(0) : consult, noteIen, "101"}).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        // The whole list is compared, so no pending consult may have gone, been added or changed
        // place.
        QCOMPARE(consultIds("1004"), pending);
    }

    void anOrderIsPlacedForTheNextDraw() {
        lock("1005");
        // The date may carry a time after "@", as in "@9:30", which is stored as a collect time of
        // its own; the second order has none, and its collect time stays unset rather than
        // midnight.
        QCOMPARE(call("QXAM ORDER", {"1005", "101", "220", "4821", daysFromToday(7) + "@9:30"}).data,
                 QString("1"));
        QCOMPARE(call("QXAM ORDER", {"1005", "101", "220", "4822", daysFromToday(0)}).data, QString("1"));
        const QList<LabOrder> orders = LabOrders(*harness.store).forPatient(1005);
        QCOMPARE(orders.size(), 2);
        QCOMPARE(orders[0].itemName, QString("PROTIME/INR"));
        QCOMPARE(orders[0].collectDate, Clock::today().addDays(7));
        QCOMPARE(orders[0].collectTime, std::optional<QTime>(QTime(9, 30)));
        QCOMPARE(orders[0].location, QString("220"));
        QCOMPARE(orders[1].collectTime, std::optional<QTime>());
    }

    void anOrderIsRefused_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("reason");
        const QString week = daysFromToday(7);
        QTest::newRow("unknown item")
            << QStringList{"1005", "101", "220", "9999", week} << "no orderable item";
        QTest::newRow("date in the past")
            << QStringList{"1005", "101", "220", "4821", daysFromToday(-1)} << "in the past";
        // User 105 is known to the server but may not order, whereas 777 in the next row is no
        // provider at all; the two get different reasons.
        QTest::newRow("nurse may not order")
            << QStringList{"1005", "105", "220", "4821", week} << "NURSE,DEMO is not allowed";
        QTest::newRow("no such provider") << QStringList{"1005", "777", "220", "4821", week} << "no provider";
        QTest::newRow("no location") << QStringList{"1005", "101", " ", "4821", week} << "no location";
        QTest::newRow("time not a time")
            << QStringList{"1005", "101", "220", "4821", week + "@25:99"} << "not a time";
        QTest::newRow("chart not held") << QStringList{"1004", "101", "220", "4821", week} << "";
    }
    void anOrderIsRefused() {
        QFETCH(QStringList, values);
        QFETCH(QString, reason);
        lock("1005");
        const QString answer = call("QXAM ORDER", values).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(count("SELECT count(*) FROM lab_orders"), 0);
    }

    void aComplicationIsFiledAsAnEntryOfItsOwn() {
        lock("1005");
        const QStringList before = client->call("QXAM1 FLOWTT", "1005").lines();
        const QString day = daysFromToday(0);
        // Five pieces split by "^", the fourth of them empty. The empty one is dropped, so the
        // flowsheet gains a header and four text lines, five in all.
        const QString text = "MB:Hospitalization^Minor Bleed^C:nosebleed^^         entered: " + day + " -DP";
        QCOMPARE(call("QXAM3 COMPENT", {"1005", "101", "11", text, day}).data, QString("1"));
        const QStringList after = client->call("QXAM1 FLOWTT", "1005").lines();
        // The old lines must come back unchanged at the front, which is what lets the rest be
        // taken as the new entry.
        QCOMPARE(after.mid(0, before.size()), before);
        const QStringList added = after.mid(before.size());
        QCOMPARE(added.size(), 5);
        const QString header = added[0];
        QCOMPARE(header.section(u'^', 0, 0), "0,4|" + day);
        QCOMPARE(header.section(u'^', 2, 2), QString()); // no INR
        QCOMPARE(header.section(u'^', 9, 9), QString("PROVIDER,DEMO"));
        // The dosing in force goes on, so the next visit's suggested dosing is unchanged.
        QString lastHeader;
        // Keeps the last line that has a "|" and a positive number as its second piece, which is
        // the newest header before the call; text lines are passed over.
        for (const QString &line : before)
            if (line.contains(u'|') && line.section(u'^', 1, 1).toLongLong() > 0)
                lastHeader = line;
        QCOMPARE(header.section(u'^', 4, 6), lastHeader.section(u'^', 4, 6));
        QCOMPARE(added.mid(1), (QStringList{"MB:Hospitalization", "Minor Bleed", "C:nosebleed",
                                            "         entered: " + day + " -DP"}));
        // Here count reads a value rather than a number of rows: the code in the first report,
        // which must be the 11 sent with the call.
        QCOMPARE(count("SELECT code FROM complication_reports"), 11);
    }

    void aComplicationIsRefused_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("reason");
        const QString today = daysFromToday(0);
        QTest::newRow("no score") << QStringList{"1005", "101", "0", "Minor Bleed^", today}
                                  << "no complication";
        QTest::newRow("score not a number")
            << QStringList{"1005", "101", "ten", "Minor Bleed^", today} << "no complication";
        QTest::newRow("no text") << QStringList{"1005", "101", "10", "^^", today} << "no complication text";
        QTest::newRow("date in the future")
            << QStringList{"1005", "101", "10", "Minor Bleed^", daysFromToday(1)} << "in the future";
        // The test holds 1003's chart as well, so this refusal comes from the missing enrolment
        // and not from a missing lock.
        QTest::newRow("not enrolled")
            << QStringList{"1003", "101", "10", "Minor Bleed^", today} << "not in the anticoagulation file";
        QTest::newRow("chart not held") << QStringList{"1004", "101", "10", "Minor Bleed^", today} << "";
    }
    void aComplicationIsRefused() {
        QFETCH(QStringList, values);
        QFETCH(QString, reason);
        lock("1005");
        lock("1003");
        // The entries are counted before the call and compared afterwards, so the check does not
        // depend on how many the database starts with.
        const int entries = count("SELECT count(*) FROM flowsheet_entries");
        const QString answer = call("QXAM3 COMPENT", values).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(count("SELECT count(*) FROM flowsheet_entries"), entries);
    }
};

// Runs the tests with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestServerVisitServices)
#include "tst_server_visitservices.moc"
