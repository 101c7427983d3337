// Filing a visit on the server: the entry the tool builds for "QXAM1 COMPTEST" comes back from
// "QXAM1 FLOWTT" as the last entry, read by the tool's own flowsheet reader; a temporary save
// marks the profile and is replaced, not erased, by the entry that follows; a list the tool would
// not send, an unknown patient or a chart this session does not hold files nothing; "QXAM1
// PTENTER" enrols a patient once.
#include "tst_server_harness.h"

#include "FlowsheetRecord.h"
#include "PastEntryEdits.h"
#include "ProfileFiling.h"
#include "VisitFilingLines.h"
#include "handlers/VisitFilingList.h"
#include "store/AnticoagFile.h"
#include "store/FlowsheetHistory.h"

#include "Clock.h"
#include "WorkstationFormats.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Expected texts go through the same formatter as the dates the visits carry, so a comparison
// cannot fail over the date's style alone.
QString shortDate(QDate date) {
    return WorkstationFormats::shortDate(date);
}

// Margaret Brennan's visit today: the laboratory's INR of this morning, a dose change, a comment
// and the next draw in two weeks.
TVisitFiling brennanVisit() {
    // The clock is read once and the INR date, entry date and next draw are derived from it, so
    // they agree with each other. EncounterDateTime is a fixed text instead; a test compares it
    // unchanged with what comes back.
    const QDate today = Clock::today();
    TVisitFiling visit;
    visit.PatientIEN = QStringLiteral("1001");
    visit.EntryDate = shortDate(today);
    visit.EncounterDateTime = QStringLiteral("3261222.1015");
    visit.ProviderIEN = QStringLiteral("101");
    visit.ProviderShortName = QStringLiteral("DP");
    visit.ClinicKey = QStringLiteral("1;500");
    visit.BannerInrValue = QStringLiteral("2.4");
    visit.BannerInrDate = shortDate(today);
    visit.OutsideLabDate = today;
    visit.PillStrength = QStringLiteral("5");
    // One dose for each of seven days, and they must add up to MilligramTotal: five days of 5 mg
    // and two of 7.5 mg make 25 + 15 = 40. Change both together.
    visit.DayMilligrams = QStringList{"5", "7.5", "5", "5", "7.5", "5", "5"};
    visit.MilligramTotal = QStringLiteral("40");
    visit.PatientNotice = QStringLiteral("Clinic");
    visit.Comments = QStringList{"Raised to 40 mg weekly after the dental work."};
    visit.IndicationText = QStringLiteral("Atrial fibrillation");
    visit.InrGoal = QStringLiteral("2.0-3.0");
    // The date and its text are separate fields, and the text is what the status line "Next draw:
    // ..." shows. A test that moves the draw has to set both.
    visit.NextDraw = today.addDays(14);
    visit.NextDrawText = shortDate(visit.NextDraw);
    return visit;
}

// Starts from brennanVisit, so the INR, doses, comment and next draw are the same and a change
// there reaches this visit too. Patient 1002 matters because the demo data gives him an entry in
// progress.
TVisitFiling okaforVisit() {
    TVisitFiling visit = brennanVisit();
    visit.PatientIEN = QStringLiteral("1002");
    visit.ClinicKey = QStringLiteral("2;500A");
    visit.NoDrawDays = QStringLiteral("35");
    visit.IndicationText = QStringLiteral("Mechanical heart valve");
    visit.InrGoal = QStringLiteral("2.5-3.5");
    return visit;
}

// Flattens the tool's own subscript and value pairs into wire entries, so the server is tested
// with exactly what the tool builds. The subscripts run from 0 without gaps, which lets the
// helpers below use a position in the list as a subscript.
QList<Wire::Entry> subscripts(const TVisitFiling &visit) {
    QList<Wire::Entry> entries;
    for (const auto &[subscript, value] : CompletionSubscripts(visit))
        entries.append({subscript, value});
    return entries;
}

// Turns the wire entries into the type the server's list reader takes, so a test can call
// readVisitFiling directly, without a session or a lock.
QList<RpcEntry> rpcEntries(const QList<Wire::Entry> &entries) {
    QList<RpcEntry> out;
    for (const Wire::Entry &e : entries)
        out.append({e.subscript, e.value});
    return out;
}

// The list is taken by value, so the caller's good list stays intact for the next row. The
// subscript is used as a position and must exist in the list.
QList<Wire::Entry> replaced(QList<Wire::Entry> entries, int subscript, const QString &value) {
    entries[subscript].value = value;
    return entries;
}

// For a visit without instructions the last entry is the instruction count itself, so this takes
// the count away rather than one of the counted lines.
QList<Wire::Entry> withoutLast(QList<Wire::Entry> entries) {
    entries.removeLast();
    return entries;
}

// The extra line gets the next free subscript. The numbering therefore stays whole, and the
// refusal has to come from the instruction count and not from a missing subscript.
QList<Wire::Entry> withExtra(QList<Wire::Entry> entries) {
    entries.append({QString::number(entries.size()), "left over"});
    return entries;
}

} // namespace

// Each test files through remote calls as the tool would, then reads the result back both through
// the calls and straight from the tables. A filing needs the chart's lock first, so most tests
// begin with lock(); the new-patient test leaves it out on purpose.
class TestServerVisitFiling : public QObject {
    Q_OBJECT
    ServerHarness harness;
    // The session that files in most tests and the one the reading helpers use. It is made anew by
    // init() and has to go before the harness stops.
    std::unique_ptr<TestClient> client;

    // Opens a further session on the same server, in the order a workstation does: connect, sign
    // on, then create the context. Called a second time within a test, it gives the rival
    // workstation.
    std::unique_ptr<TestClient> signedOnClient() {
        auto c = std::make_unique<TestClient>(harness.server());
        c->connect();
        c->signOn(Demo::providerAccess, Demo::providerVerify);
        c->createContext(AnticoagContext);
        return c;
    }
    // Asks for the patient's chart as user 101, the provider the visits name. The answer comes
    // back raw: "1" means this session now holds the chart.
    QString lock(TestClient &c, const QString &patient) {
        return c.call("QXAM1 LOCK", patient + "^101").data;
    }
    // Sends the whole visit as a single list parameter. The answer is "1" when it was filed, or
    // "0^" and the reason when it was refused.
    QString fileVisit(TestClient &c, const QList<Wire::Entry> &entries) {
        return c.call("QXAM1 COMPTEST", {{Wire::ParamKind::List, {}, entries}}).data;
    }
    // Reads through the main session even when another one did the filing, so it must still be
    // signed on.
    QStringList flowsheet(const QString &patient) { return client->call("QXAM1 FLOWTT", patient).lines(); }
    // The fourth line of the answer holds the profile. Counted from 0, as section() does, its
    // pieces used here are 1 for the INR goal, 3 for the next draw and 12 for the mark of a
    // temporary save. A shorter answer gives an empty text.
    QString profileLine(const QString &patient) {
        return client->call("QXAM1 ACDATA", patient).lines().value(3);
    }
    // The text is pasted into the statement as it stands, so a caller may add a condition, as in
    // "profiles WHERE patient_ien = 1003". Pass fixed text and nothing else. Without a result row
    // it gives -1, which no expected count equals.
    int rows(const char *table) {
        Query q = harness.store->db().query(QStringLiteral("SELECT count(*) FROM %1").arg(table).toUtf8());
        return q.next() ? int(q.integer(0)) : -1;
    }

private slots:
    // Qt Test runs this once before the first test, while init() and cleanup() run around every
    // test and every data row. What one row files is therefore not there for the next.
    void initTestCase() { harness.makeTemplate(); }
    void init() {
        harness.start();
        client = signedOnClient();
    }
    // The client was built on the harness's server, so it is released before that server is
    // stopped.
    void cleanup() {
        client.reset();
        harness.stop();
    }

    // Fills in the optional parts brennanVisit leaves out (blood count, complication,
    // instructions), files the visit and follows each part to the place where it is kept.
    void aCompletedVisitIsTheLastFlowsheetEntry() {
        QCOMPARE(lock(*client, "1001"), QString("1"));
        TVisitFiling visit = brennanVisit();
        visit.Hct = QStringLiteral("38.0");
        visit.OutsideLabLocation = QStringLiteral("QZMC");
        visit.Complications.minorBleed = true;
        visit.Complications.commentChecked = true;
        visit.Complications.comment = QStringLiteral("Gums bled once.");
        // Two days before the visit, so that a complication filed under the visit's own date would
        // show up in the comparison below.
        visit.Complications.date = Clock::today().addDays(-2);
        visit.PatientInstructions = QStringList{"Take 7.5 mg on Monday and Friday.", "5 mg other days."};
        const TFlowsheetRecord before = ParseFlowsheet(flowsheet("1001"));
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));

        const TFlowsheetRecord after = ParseFlowsheet(flowsheet("1001"));
        QCOMPARE(after.entries.size(), before.entries.size() + 1);
        const TFlowEntry *last = after.last();
        // An entry dated today is both the newest filed and the end of the list. The two part when
        // an older INR is filed, as anEntryInProgressIsLastWhateverItsDate shows.
        QCOMPARE(after.latest(), last);
        QVERIFY(after.LatestEntryNumber > before.LatestEntryNumber);
        QCOMPARE(last->inrDate(), shortDate(Clock::today()));
        QCOMPARE(last->inr(), QString("2.4"));
        QCOMPARE(last->piece(4), QString("QZMC"));
        QCOMPARE(last->pillStrength(), QString("5"));
        QCOMPARE(last->weeklyDose(), QString("40"));
        QCOMPARE(last->dailyDoses(), visit.DayMilligrams);
        QCOMPARE(last->patientNotice(), QString("Clinic"));
        QCOMPARE(last->piece(9), visit.EncounterDateTime);
        QCOMPARE(last->enteredBy(), QString("PROVIDER,DEMO"));
        QCOMPARE(last->piece(11), visit.IndicationText);
        QCOMPARE(last->piece(12), visit.InrGoal);
        QCOMPARE(last->showCode(), QString("0"));
        // The visit gives the value and the laboratory but no date for the blood count; the entry
        // comes back with today's.
        QCOMPARE(last->hct(), "38.0|" + shortDate(Clock::today()) + "|QZMC");
        // The visit's own comment comes first and the status line after it, put together from
        // NextDrawText and the provider's short name.
        QCOMPARE(last->comments,
                 QStringList({visit.Comments[0], "Next draw: " + visit.NextDrawText + " -DP"}));
        QCOMPARE(last->complications, QStringList({"Minor Bleed", "C:Gums bled once."}));

        // Looks at the tables themselves for the complication's code and date, the clinic and the
        // instructions. The instructions are joined with "/" into one text, so a single row
        // answers for both tables.
        Query kept =
            harness.store->db().query("SELECT f.complication_code, f.complication_date, f.clinic_ien, "
                                      "(SELECT group_concat(text, '/') FROM entry_instructions i WHERE "
                                      "i.entry_number = f.entry_number) "
                                      "FROM entry_filings f WHERE f.entry_number = ?1");
        kept.bind(1, qint64(after.LatestEntryNumber));
        QVERIFY(kept.next());
        // The minor bleed is filed as code 10. The free comment beside it does not change the
        // code: the next test ticks the bleed without a comment and finds 10 as well.
        QCOMPARE(kept.integer(0), 10);
        QCOMPARE(kept.date(1), std::optional(visit.Complications.date));
        // The clinic number is the part of ClinicKey before the semicolon: "1;500" is filed as
        // clinic 1.
        QCOMPARE(kept.integer(2), 1);
        QCOMPARE(kept.text(3), visit.PatientInstructions.join(u'/'));

        const QString profile = profileLine("1001");
        QCOMPARE(profile.section(u'^', 3, 3), visit.NextDrawText);
        // A completed visit leaves no mark on the profile; a temporary save would put TEMPSAVE
        // here.
        QCOMPARE(profile.section(u'^', 12, 12), QString());
    }

    // A correction that deletes a filed visit takes what was filed with it along, and the
    // entry's version keeps all of it.
    void aFiledVisitDeletedByACorrectionIsKeptWhole() {
        QCOMPARE(lock(*client, "1001"), QString("1"));
        TVisitFiling visit = brennanVisit();
        visit.Complications.minorBleed = true;
        visit.Complications.date = Clock::today().addDays(-1);
        visit.PatientInstructions = QStringList{"Take 7.5 mg on Monday and Friday."};
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        const TFlowsheetRecord filed = ParseFlowsheet(flowsheet("1001"));
        const TFlowEntry entry = *filed.last();

        TEntryEdit deletion;
        deletion.PatientIEN = QStringLiteral("1001");
        // The second piece of a flowsheet entry is its number, which ties the correction to the
        // visit filed just before.
        deletion.EntryNumber = entry.piece(2);
        deletion.Date = Clock::today();
        deletion.ProviderIEN = QStringLiteral("101");
        deletion.ProviderShortName = QStringLiteral("DP");
        deletion.DeleteEntry = true;
        deletion.Now = QDateTime(Clock::today(), QTime(11, 0));
        Wire::Param list{Wire::ParamKind::List, {}, {}};
        for (const auto &[subscript, value] : EditLogSubscripts(deletion))
            list.entries.append({subscript, value});
        // The correction takes two parameters, the list and a separate text for the complications.
        // The second is sent even though a deletion changes no complication.
        const Wire::Param complications{Wire::ParamKind::Literal, EditLogComplicationParameter(deletion), {}};
        QCOMPARE(client->call("QXAM1 LOG", {list, complications}).data, QString("1"));

        QCOMPARE(ParseFlowsheet(flowsheet("1001")).entries.size(), filed.entries.size() - 1);
        // Counts the whole table and not just this entry, so the demo data must hold no filings or
        // instructions of its own.
        QCOMPARE(rows("entry_filings"), 0);
        QCOMPARE(rows("entry_instructions"), 0);
        const QList<EntryVersion> kept = FlowsheetHistory(*harness.store).versions(1001);
        QCOMPARE(kept.size(), 1);
        // The version keeps the entry as JSON, with the code as text, so it is compared with "10"
        // where the table gave the number 10.
        QCOMPARE(kept[0].entry.value("filing").toObject().value("complication_code").toString(),
                 QString("10"));
        QCOMPARE(kept[0].entry.value("lines").toObject().value("instruction").toArray().size(), 1);
    }

    // The status line names the next draw; the profile takes it with its time, so the visit and
    // the profile agree even when the profile was filed with another.
    void theNextDrawComesFromTheStatusLine_data() {
        QTest::addColumn<TVisitFiling>("visit");
        QTest::addColumn<QString>("nextDraw"); // as ACDATA answers it
        const TVisitFiling plain = brennanVisit();
        QTest::newRow("date") << plain << plain.NextDrawText;
        // The time is added to the text alone and NextDraw keeps the bare date. The profile can
        // show "@9:30 AM" only if it is filled from the text.
        TVisitFiling booked = plain;
        booked.NextDrawText += QStringLiteral("@9:30 AM");
        QTest::newRow("with the appointment time") << booked << booked.NextDrawText;
        // The callback adds a line behind the status line, so the status line is no longer the
        // last comment and has to be found among the others.
        TVisitFiling callback = booked;
        callback.NextDayCallback = true;
        callback.Complex = true;
        QTest::newRow("complex, with a callback line after it") << callback << booked.NextDrawText;
        TVisitFiling missed = plain;
        missed.ShowCode = 3;
        QTest::newRow("missed appointment") << missed << plain.NextDrawText;
    }
    void theNextDrawComesFromTheStatusLine() {
        QFETCH(TVisitFiling, visit);
        QFETCH(QString, nextDraw);
        QCOMPARE(lock(*client, "1001"), QString("1"));
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        QCOMPARE(profileLine("1001").section(u'^', 3, 3), nextDraw);
    }

    void aTemporarySaveIsMarkedAndSavedAgainInPlace() {
        QCOMPARE(lock(*client, "1001"), QString("1"));
        const int entries = ParseFlowsheet(flowsheet("1001")).entries.size();
        // Taken before the save, because the visit names a draw of its own in 14 days that must
        // not reach the profile yet.
        const QString drawBefore = profileLine("1001").section(u'^', 3, 3);
        TVisitFiling visit = brennanVisit();
        visit.SaveMode = QStringLiteral("TEMPSAVE");
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        QString profile = profileLine("1001");
        QCOMPARE(profile.section(u'^', 12, 12), QString("TEMPSAVE"));
        QCOMPARE(profile.section(u'^', 3, 3), drawBefore); // the profile filing moves it, not this
        TFlowsheetRecord record = ParseFlowsheet(flowsheet("1001"));
        QCOMPARE(record.entries.size(), entries + 1);
        // A temporary save ends with this mark, with the provider's short name in small letters,
        // where a completed visit has its "Next draw" line.
        QCOMPARE(record.last()->comments.last(), QString("ENTRY IN PROGRESS - dp"));

        visit.Comments = QStringList{"Second thoughts."};
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        record = ParseFlowsheet(flowsheet("1001"));
        // Still one entry more than at the start, not two: the second save is a new entry that
        // takes the first one's place in the list. The first stays on file, which the single row
        // in entry_replacements shows.
        QCOMPARE(record.entries.size(), entries + 1);
        QCOMPARE(record.last()->comments.first(), QString("Second thoughts."));
        QCOMPARE(profileLine("1001").section(u'^', 12, 12), QString("TEMPSAVE"));
        QCOMPARE(rows("entry_replacements"), 1);
    }

    // The tool restores an entry in progress from the last entry listed, so one saved for an older
    // outside INR is listed last all the same; completed, it takes its place by date.
    void anEntryInProgressIsLastWhateverItsDate() {
        QCOMPARE(lock(*client, "1001"), QString("1"));
        TVisitFiling visit = brennanVisit();
        // The banner's INR of 2.4 from today is still set in the visit. With these fields the
        // entry must take the outside value of 2.9 and its date 40 days ago instead.
        visit.PastINRMode = true;
        visit.OutsideLabEntered = true;
        visit.OutsideInr = QStringLiteral("2.9");
        visit.OutsideLabLocation = QStringLiteral("ST. BRIGID COMMUNITY LAB");
        visit.OutsideLabDate = Clock::today().addDays(-40);
        visit.SaveMode = QStringLiteral("TEMPSAVE");
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        TFlowsheetRecord record = ParseFlowsheet(flowsheet("1001"));
        QCOMPARE(record.latest(), record.last());
        QCOMPARE(record.last()->inr(), QString("2.9"));
        QCOMPARE(record.last()->inrDate(), shortDate(visit.OutsideLabDate));

        visit.SaveMode = QStringLiteral("SAVE");
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        record = ParseFlowsheet(flowsheet("1001"));
        QVERIFY(record.latest() != record.last());
        QCOMPARE(record.latest()->inr(), QString("2.9"));
        // Checks the place by its neighbours, with equal dates allowed on either side. The demo
        // flowsheet must therefore hold entries both before and after the day 40 days ago, or one
        // of the two positions would not exist.
        const qsizetype at = record.LatestEntryIndex;
        QVERIFY(WorkstationFormats::parseShortDate(record.entries[at - 1].inrDate()) <= visit.OutsideLabDate);
        QVERIFY(WorkstationFormats::parseShortDate(record.entries[at + 1].inrDate()) >= visit.OutsideLabDate);
    }

    // Samuel Okafor has an entry in progress: the completed visit takes its place, and the saved
    // one stays on file with who replaced it.
    void aCompletedVisitReplacesTheEntryInProgress() {
        QCOMPARE(lock(*client, "1002"), QString("1"));
        const TFlowsheetRecord before = ParseFlowsheet(flowsheet("1002"));
        // Noted before the filing, since afterwards the flowsheet no longer lists this entry and
        // its number is the one way to find it in the tables.
        const int savedNumber = before.LatestEntryNumber;
        QVERIFY(before.latest()->comments.last().startsWith("ENTRY IN PROGRESS"));
        QCOMPARE(profileLine("1002").section(u'^', 12, 12), QString("TEMPSAVE"));
        const int versions = rows("profile_versions");

        QCOMPARE(fileVisit(*client, subscripts(okaforVisit())), QString("1"));
        const TFlowsheetRecord after = ParseFlowsheet(flowsheet("1002"));
        // One entry goes and one comes, so the size alone would not show a replacement. The loop
        // below makes sure that the old number is gone.
        QCOMPARE(after.entries.size(), before.entries.size());
        QCOMPARE(after.last()->comments.last(), "Next draw: " + okaforVisit().NextDrawText + " -DP");
        for (const TFlowEntry &e : after.entries)
            QVERIFY(e.piece(2).toInt() != savedNumber);
        QCOMPARE(profileLine("1002").section(u'^', 12, 12), QString());
        // Clearing the mark and moving the next draw count as one change of the profile, so one
        // version more is kept.
        QCOMPARE(rows("profile_versions"), versions + 1);

        Query q = harness.store->db().query(
            "SELECT r.replaced_by, r.replaced_by_entry, e.inr, "
            "(SELECT count(*) FROM flowsheet_lines l WHERE l.entry_number = e.entry_number) "
            "FROM entry_replacements r JOIN flowsheet_entries e USING (entry_number) WHERE r.entry_number = "
            "?1");
        q.bind(1, qint64(savedNumber));
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 101);
        QCOMPARE(q.integer(1), qint64(after.LatestEntryNumber));
        QCOMPARE(q.text(2), QString("3.1"));
        QCOMPARE(q.integer(3), 3); // its comments are all still there
    }

    // The figures answer from the completed entries the flowsheet shows: an entry in progress, one
    // a later filing replaced and one older than a year count for none of them, and the newest
    // blood count is an entry's only when it is newer than the laboratory's (six days old here).
    void theFiguresCountOnlyTheCompletedEntriesShown() {
        // The entries are written through the store and not filed as visits, because a visit could
        // not set such ages, show codes and replacements freely. Patient 1003 has no profile in
        // the demo data, so he gets one here and these entries are all he has.
        AnticoagFile file(*harness.store);
        Transaction transaction(harness.store->db());
        Profile profile;
        profile.patientIen = 1003;
        profile.inrGoal = QStringLiteral("2.0-3.0");
        file.addProfile(profile);
        const QDate today = Clock::today();
        // Returns the new entry's number, which the replacements below need. The blood count gets
        // the INR's date, and no date at all when there is no value.
        const auto add = [&](int daysAgo, const char *inr, int showCode, const char *hct,
                             bool inProgress = false) {
            FlowsheetEntry e;
            e.patientIen = 1003;
            e.inrDate = today.addDays(-daysAgo);
            e.inr = QString::fromLatin1(inr);
            e.showCode = showCode;
            e.hctValue = QString::fromLatin1(hct);
            if (!e.hctValue.isEmpty())
                e.hctDate = e.inrDate;
            e.inProgress = inProgress;
            return file.addEntry(e);
        };
        add(400, "2.5", 1, "47.0");
        add(30, "2.5", 1, "");
        add(20, "4.0", 3, "40.0");
        add(8, "2.4", 1, "41.0"); // older than the laboratory's
        // The replaced entry was within the goal and its successor, 1.2, is not, so the figures
        // tell which of the two was counted.
        const qint64 replaced = add(4, "2.5", 1, "35.0");
        file.replaceEntry(replaced, add(4, "1.2", 1, ""), 101, QDateTime::currentDateTime());
        add(2, "2.5", 1, "30.0", true);
        const qint64 newest = add(1, "2.5", 1, "39.0");
        // Committed before the calls, so that the session reads the finished set.
        transaction.commit();

        // Five entries count: 2.5, 4.0, 2.4, 1.2 and 2.5, from 30, 20, 8, 4 and 1 days ago. Three
        // lie within 2.0-3.0, which makes 60 percent. Each entry left out is a 2.5, so letting one
        // in would give four of six.
        QCOMPARE(client
                     ->call("QXAM1 PCGOAL",
                            {{Wire::ParamKind::Literal, "1003", {}}, {Wire::ParamKind::Literal, "0", {}}})
                     .data,
                 QString("60^5"));
        // The same five entries: one has show code 3, a missed appointment, so four of five make
        // 80 percent.
        QCOMPARE(client->call("QXAM2 SHOWRATE", "1003").data, QString("80^5"));
        QCOMPARE(client->call("QXAM HCT", "1003").data, "39.0^" + shortDate(today.addDays(-1)) + "^HCT");
        // Without the newest, the laboratory's is newer than every entry still counted.
        Transaction taking(harness.store->db());
        // Here the older entry merely lends its number as the successor. With the newest gone, the
        // replaced 35.0 (four days old) and the unfinished 30.0 (two days) are still newer than
        // the laboratory's six days, so either would win if it were counted.
        file.replaceEntry(newest, replaced, 101, QDateTime::currentDateTime());
        taking.commit();
        QCOMPARE(client->call("QXAM HCT", "1003").data, "44.1^" + shortDate(today.addDays(-6)) + "^HCT");
    }

    // The list as the tool would never send it: nothing is filed, and the answer says why.
    void aMalformedListIsRefused_data() {
        QTest::addColumn<QList<Wire::Entry>>("entries");
        QTest::addColumn<QString>("reason");
        const QList<Wire::Entry> good = subscripts(brennanVisit());
        const QString line = good[1].value;
        // Changes one piece of the good entry line, counted from 1, and leaves the other twelve as
        // they are, so each row has a single thing wrong with it.
        const auto withPiece = [&line](int n, const QString &value) {
            QStringList pieces = line.split(u'^');
            pieces[n - 1] = value;
            return pieces.join(u'^');
        };
        QTest::newRow("no patient") << replaced(good, 0, "") << "names no patient";
        QTest::newRow("short entry line") << replaced(good, 1, "12/22/26^^2.4") << "not 13";
        QTest::newRow("INR date not a date") << replaced(good, 1, withPiece(1, "22.12.26")) << "not a date";
        QTest::newRow("no lab") << replaced(good, 1, withPiece(4, "")) << "no lab";
        QTest::newRow("six daily doses") << replaced(good, 1, withPiece(7, "5|5|5|5|5|5")) << "seven days";
        QTest::newRow("show code 4") << replaced(good, 1, withPiece(13, "4")) << "show code";
        QTest::newRow("save mode") << replaced(good, 2, "SAVED") << "save mode";
        // Subscript 3 holds the no-draw days first, the clinic second and the blood count fourth.
        // Clinic 1 is given here so that the days are the reason for the refusal.
        QTest::newRow("no-draw day 6") << replaced(good, 3, "6^1^^") << "no-draw days";
        QTest::newRow("no clinic") << replaced(good, 3, "^^^") << "no clinic";
        QTest::newRow("HCT date") << replaced(good, 3, "^1^^38|someday|QZMC") << "HCT date";
        QTest::newRow("complication code")
            << replaced(good, 4, "x|12/20/26^Minor Bleed^") << "complication code";
        QTest::newRow("complication date") << replaced(good, 4, "10|^Minor Bleed^") << "complication date";
        // The list holds far fewer than nine lines after the count, so the reader must check the
        // count against what is there.
        QTest::newRow("comment count too large") << replaced(good, 5, "9") << "comment count";
        QTest::newRow("comment count not a number") << replaced(good, 5, "two") << "comment count";
        QTest::newRow("instruction count missing") << withoutLast(good) << "instruction count";
        QTest::newRow("lines after the instructions") << withExtra(good) << "instruction count";
        // The number of entries stays right and only the numbering has a hole, so counting the
        // entries would not be enough to notice it.
        QList<Wire::Entry> gap = good;
        gap[3].subscript = "30";
        QTest::newRow("a subscript missing") << gap << "no subscript 3";
        QList<Wire::Entry> twice = good;
        twice[3].subscript = "2";
        QTest::newRow("a subscript twice") << twice << "twice";
    }
    void aMalformedListIsRefused() {
        QFETCH(QList<Wire::Entry>, entries);
        QFETCH(QString, reason);
        // The reader is asked directly first, then the same list goes through the call. That shows
        // both that the reader finds the problem and that its reason reaches the workstation.
        QCOMPARE(readVisitFiling(rpcEntries(entries)).problem.contains(reason), true);
        // The chart is held, so the refusal cannot come from a missing lock.
        QCOMPARE(lock(*client, "1001"), QString("1"));
        const QStringList before = flowsheet("1001");
        const QString profile = profileLine("1001");
        const QString answer = fileVisit(*client, entries);
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(flowsheet("1001"), before);
        QCOMPARE(profileLine("1001"), profile);
    }

    void aVisitForAClinicNotSetUpIsRefused() {
        QCOMPARE(lock(*client, "1001"), QString("1"));
        TVisitFiling visit = brennanVisit();
        // The list is well formed and the chart is held; the one thing wrong is the number before
        // the semicolon, which no clinic has.
        visit.ClinicKey = QStringLiteral("99;500");
        const QStringList before = flowsheet("1001");
        const QString answer = fileVisit(*client, subscripts(visit));
        QVERIFY2(answer.startsWith("0^") && answer.contains("No clinic 99"), qPrintable(answer));
        QCOMPARE(flowsheet("1001"), before);
    }

    void aCommentWithALineBreakStaysReadable() {
        QCOMPARE(lock(*client, "1001"), QString("1"));
        TVisitFiling visit = brennanVisit();
        // The flowsheet is answered line by line, so the break has to become two comment lines,
        // without a stray carriage return. The third comment counted below is the status line.
        visit.Comments = QStringList{"First line\r\nsecond line"};
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        const TFlowsheetRecord record = ParseFlowsheet(flowsheet("1001"));
        QCOMPARE(record.last()->comments.mid(0, 2), QStringList({"First line", "second line"}));
        QCOMPARE(record.last()->comments.size(), 3);
    }

    void aVisitIsNotFiledForAChartOrPatientItCannotBe_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("holder"); // "this", "other" or "" (nobody)
        QTest::addColumn<QString>("reason");
        QTest::newRow("chart not held") << "1001"
                                        << ""
                                        << "no longer holds the lock";
        QTest::newRow("chart held by another session") << "1001"
                                                       << "other"
                                                       << "another workstation";
        QTest::newRow("no such patient") << "4711"
                                         << ""
                                         << "no patient 4711";
        // This session holds the chart here, so the missing profile is what stops the filing and
        // not the lock.
        QTest::newRow("not in the anticoagulation file") << "1003"
                                                         << "this"
                                                         << "not in the anticoagulation file";
    }
    void aVisitIsNotFiledForAChartOrPatientItCannotBe() {
        QFETCH(QString, patient);
        QFETCH(QString, holder);
        QFETCH(QString, reason);
        auto other = signedOnClient();
        if (holder == "this")
            lock(*client, patient);
        if (holder == "other")
            QCOMPARE(lock(*other, patient), QString("1"));
        TVisitFiling visit = brennanVisit();
        visit.PatientIEN = patient;
        // Counts the table and not a patient's flowsheet, which works for a patient who does not
        // exist and would also notice an entry filed under someone else.
        const int entries = rows("flowsheet_entries");
        const QString answer = fileVisit(*client, subscripts(visit));
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(rows("flowsheet_entries"), entries);
        QCOMPARE(rows("entry_filings"), 0);
    }

    // A new patient, in the order the tool files him (no lock was taken at start-up): the first
    // filing of this session takes the chart, so a second workstation in new-patient mode for him
    // is refused at every step, and enrolling twice changes nothing.
    void aNewPatientIsFiledWholeByTheSessionThatFilesFirst() {
        QCOMPARE(client->call("QXAM1 PTCHECK", "1003").data, QString("1"));
        auto other = signedOnClient();
        // PTCHECK answers "1" while the patient is still to be enrolled and "0" afterwards.
        // Enrolling also takes the chart for this session, which is why lock() is not called in
        // this test.
        QCOMPARE(client->call("QXAM1 PTENTER", "1003").data, QString("1"));
        QCOMPARE(client->call("QXAM1 PTCHECK", "1003").data, QString("0"));
        const QString refused = other->call("QXAM1 PTENTER", "1003").data;
        QVERIFY2(refused.startsWith("0^") && refused.contains("another workstation"), qPrintable(refused));
        QCOMPARE(client->call("QXAM1 PTENTER", "1003").data, QString("1"));
        QCOMPARE(rows("profiles WHERE patient_ien = 1003"), 1);

        TProfileFiling profile;
        profile.PatientIEN = QStringLiteral("1003");
        profile.Goal = QStringLiteral("2.0-3.0");
        profile.IndicationText = QStringLiteral("Atrial fibrillation");
        profile.IndicationCode = QStringLiteral("I48.91");
        profile.NextDraw = Clock::today().addDays(7);
        profile.StartDate = shortDate(Clock::today());
        profile.Duration = QStringLiteral("90 days");
        profile.OrientationDate = shortDate(Clock::today());
        profile.ProviderIEN = QStringLiteral("101");
        profile.ClinicKey = QStringLiteral("1;500");
        QList<Wire::Entry> profileList;
        for (const auto &[subscript, value] : ProfileFilingSubscripts(profile))
            profileList.append({subscript, value});
        // Both sessions send the very same list, so who holds the chart is all that can decide
        // between refusal and filing.
        const QList<Wire::Param> addTop{{Wire::ParamKind::List, {}, profileList}};
        const QString otherProfile = other->call("QXAM1 ADDTOP", addTop).data;
        QVERIFY2(otherProfile.startsWith("0^"), qPrintable(otherProfile));
        QCOMPARE(client->call("QXAM1 ADDTOP", addTop).data, QString("1"));

        TVisitFiling visit = brennanVisit();
        visit.PatientIEN = QStringLiteral("1003");
        // The visit takes the profile's draw in seven days in place of its own in 14, in both the
        // date and the text, as the tool's two filings name the same day.
        visit.NextDraw = profile.NextDraw;
        visit.NextDrawText = shortDate(profile.NextDraw);
        QVERIFY(fileVisit(*other, subscripts(visit)).startsWith("0^"));
        QCOMPARE(fileVisit(*client, subscripts(visit)), QString("1"));
        // One entry, so the other session's refused visit left nothing in the flowsheet.
        QCOMPARE(ParseFlowsheet(flowsheet("1003")).entries.size(), 1);
        const QString filed = profileLine("1003");
        QCOMPARE(filed.section(u'^', 1, 1), QString("2.0-3.0"));
        QCOMPARE(filed.section(u'^', 3, 3), visit.NextDrawText);
    }

    void enrolmentRefusals_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("reason");
        // The text starts with digits, so it also shows that "10x3" is not read as patient 10.
        QTest::newRow("not a number") << "10x3"
                                      << "not a patient number";
        QTest::newRow("no such patient") << "4711"
                                         << "no patient 4711";
    }
    void enrolmentRefusals() {
        QFETCH(QString, patient);
        QFETCH(QString, reason);
        const int profiles = rows("profiles");
        const QString answer = client->call("QXAM1 PTENTER", patient).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(rows("profiles"), profiles);
        // No lock is left behind for a patient who does not exist.
        QVERIFY(client->call("QXAM1 GETPT").lines().isEmpty());
    }
};

// Runs the tests with an event loop but without a display. The class is declared in this source
// file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestServerVisitFiling)
#include "tst_server_visitfiling.moc"
