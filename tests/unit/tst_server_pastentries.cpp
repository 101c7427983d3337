// Correcting and deleting past flowsheet entries on the server: "QXAM1 LOG" changes what the
// flowsheet answers, removes complications or the whole entry, keeps every earlier version with
// the session's user and the time, and changes nothing when it refuses.
#include "tst_server_harness.h"

#include "FlowsheetRecord.h"
#include "PastEntryEdits.h"
#include "store/FlowsheetHistory.h"

#include "WorkstationFormats.h"

#include <QJsonArray>

namespace {

// The versions helper asks the store for 1005 as a number, so the two must change together.
const QString patient = QStringLiteral("1005");

using TSubscripts = QList<QPair<QString, QString>>;

// Keeps the order of the subscripts, which matters because the refusal tests alter the list by
// position.
Wire::Param listOf(const TSubscripts &subscripts) {
    Wire::Param list{Wire::ParamKind::List, {}, {}};
    for (const auto &[subscript, value] : subscripts)
        list.entries.append({subscript, value});
    return list;
}

// A change of the entry as the tool makes it, sent under another user's number than the session's.
TEntryEdit editOf(const TFlowEntry &entry) {
    TEntryEdit edit;
    edit.PatientIEN = patient;
    // The second piece of an entry's header is its number, the key by which tests find the entry
    // again after a change.
    edit.EntryNumber = entry.piece(2);
    // Dereferenced without a check, so the entry must carry a readable short date; an empty
    // TFlowEntry must not be passed in.
    edit.Date = *WorkstationFormats::parseShortDate(entry.inrDate());
    edit.Inr = entry.inr();
    edit.PatientNotice = entry.patientNotice();
    edit.WeeklyDose = entry.weeklyDose();
    edit.ProviderIEN = QStringLiteral("999");
    edit.ProviderShortName = QStringLiteral("DP");
    // The next-draw line is taken out of the comments and carried in its own field, so an edit
    // built here holds it apart from the comments a test may add to.
    const TNextDrawSplit split = SplitNextDrawLine(entry.comments);
    edit.Comments = split.comments;
    edit.KeptNextDrawLine = split.nextDrawLine;
    edit.Now = QDateTime(QDate::currentDate(), QTime(9, 30));
    return edit;
}

// Starts from a full edit so that patient, entry number and date still identify the entry, then
// empties the values and sets the flag. The server deletes when both signs are present, and
// emptyValuesAloneAreACorrection relies on being able to switch the flag back off.
TEntryEdit deletionOf(const TFlowEntry &entry) {
    TEntryEdit edit = editOf(entry);
    edit.Inr.clear();
    edit.PatientNotice.clear();
    edit.WeeklyDose.clear();
    edit.Comments.clear();
    edit.DeleteEntry = true;
    return edit;
}

} // namespace

// A test reads the flowsheet through the client, turns one entry into an edit, sends it with
// "QXAM1 LOG" and reads the flowsheet again to see what the workstation would now show. The
// earlier versions are read straight from the harness's store. Every test starts with a fresh
// client, signed on as the provider and holding the lock on the patient's chart; without that lock
// the changes are refused.
class TestServerPastEntries : public QObject {
    Q_OBJECT
    ServerHarness harness;
    std::unique_ptr<TestClient> client;

    // Asks the server anew on every call and caches nothing, so a record taken before a change
    // stays as the "before" picture to compare with.
    TFlowsheetRecord flowsheet() { return ParseFlowsheet(client->call("QXAM1 FLOWTT", patient).lines()); }
    // A copy: the record the entry comes from is often a temporary.
    std::optional<TFlowEntry> entryNumbered(const TFlowsheetRecord &record, const QString &number) {
        for (const TFlowEntry &e : record.entries)
            if (e.piece(2) == number)
                return e;
        // No match is an expected result as well: the deletion test relies on it to show that the
        // entry is gone.
        return std::nullopt;
    }
    // The entry with complications (the nosebleed).
    TFlowEntry bleed() {
        // The loop runs over a member of a temporary record, which keeps the whole record alive
        // until the loop ends. Going through a function that returns a reference would lose that.
        for (const TFlowEntry &e : flowsheet().entries)
            if (!e.complications.isEmpty())
                return e;
        // With no such entry the result is an empty one, which editOf could not take, having no
        // date to parse.
        return {};
    }
    // Takes the raw subscripts so that a test can damage them after they are built; the overload
    // for an edit builds them and comes through here.
    ClientAnswer log(const TSubscripts &subscripts, const QString &complications = {}) {
        return client->call("QXAM1 LOG", {listOf(subscripts), literal(complications)});
    }
    ClientAnswer log(const TEntryEdit &edit) {
        return log(EditLogSubscripts(edit), EditLogComplicationParameter(edit));
    }
    // Oldest first: the first item is the state before the first correction.
    QList<EntryVersion> versions() { return FlowsheetHistory(*harness.store).versions(1005); }

private slots:
    void initTestCase() { harness.makeTemplate(); }
    // The order counts: sign-on, then context, then the lock. A comparison that fails here makes
    // Qt Test skip the test itself, so no test runs on a half-prepared session.
    void init() {
        harness.start();
        client = std::make_unique<TestClient>(harness.server());
        client->connect();
        QCOMPARE(client->signOn(Demo::providerAccess, Demo::providerVerify).lines().value(0), QString("101"));
        QCOMPARE(client->createContext("QXAM ANTICOAGULATION CONTEXT").data, QString("1"));
        QCOMPARE(client->call("QXAM1 LOCK", patient + "^101").data.section(u'^', 0, 0), QString("1"));
    }
    void cleanup() {
        // The client was built on the harness's server, so it is released before that server is
        // stopped.
        client.reset();
        harness.stop();
    }

    void aCorrectionIsAnsweredBackAndTheOldVersionKept() {
        const TFlowsheetRecord before = flowsheet();
        const TFlowEntry old = before.entries.at(3);
        TEntryEdit edit = editOf(old);
        // One day back is a real change of date and can never fall after today, which the server
        // refuses.
        edit.Date = edit.Date.addDays(-1);
        edit.Inr = QStringLiteral("2.7");
        edit.PatientNotice = QStringLiteral("Letter");
        edit.Comments << QStringLiteral("Lab value corrected from the printed report.");
        QCOMPARE(log(edit).data, QString("1"));

        const TFlowsheetRecord after = flowsheet();
        QCOMPARE(after.entries.size(), before.entries.size());
        // Found by number and not by position, since a changed date may move the entry within the
        // flowsheet.
        const std::optional<TFlowEntry> changed = entryNumbered(after, old.piece(2));
        QVERIFY(changed);
        QCOMPARE(changed->inrDate(), WorkstationFormats::shortDate(edit.Date));
        QCOMPARE(changed->inr(), QStringLiteral("2.7"));
        QCOMPARE(changed->patientNotice(), QStringLiteral("Letter"));
        QCOMPARE(changed->weeklyDose(), old.weeklyDose());
        // EditedComments gives the comment lines the tool itself expects after the edit, so client
        // and server must agree on the full text.
        QCOMPARE(changed->comments, EditedComments(edit));
        // What the change does not name stays.
        QCOMPARE(changed->dailyDoses(), old.dailyDoses());
        QCOMPARE(changed->enteredBy(), old.enteredBy());

        const QList<EntryVersion> kept = versions();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].entryNumber, old.piece(2).toLongLong());
        QCOMPARE(kept[0].change, QStringLiteral("edited"));
        // The session's user, not the number the tool sent.
        QCOMPARE(kept[0].replacedBy, qint64(101));
        QVERIFY(qAbs(kept[0].replacedAt.secsTo(QDateTime::currentDateTime())) < 60);
        // The version holds the values from before the change: the old INR and not 2.7.
        QCOMPARE(kept[0].entry.value("inr").toString(), old.inr());
        QCOMPARE(kept[0].entry.value("daily_doses").toString(), old.piece(7));
        // The flowsheet writes dates in the short form while the version stores the ISO form, so
        // the old date is converted before comparing.
        QCOMPARE(kept[0].entry.value("inr_date").toString(),
                 WorkstationFormats::parseShortDate(old.inrDate())->toString(Qt::ISODate));
        QJsonArray comments = kept[0].entry.value("lines").toObject().value("comment").toArray();
        // An equal count shows that the line added by this edit did not slip into the older
        // version.
        QCOMPARE(comments.size(), old.comments.size());
        QCOMPARE(comments.last().toString(), old.comments.last());
    }

    void aSecondCorrectionKeepsBothEarlierVersions() {
        const TFlowEntry old = flowsheet().entries.at(2);
        TEntryEdit edit = editOf(old);
        edit.Inr = QStringLiteral("1.9");
        QCOMPARE(log(edit).data, QString("1"));
        // Built from the entry as the server now answers it, because the first correction may have
        // changed its comments; an edit made from the old copy would send outdated lines.
        TEntryEdit again = editOf(*entryNumbered(flowsheet(), old.piece(2)));
        again.Inr = QStringLiteral("2.1");
        QCOMPARE(log(again).data, QString("1"));
        const QList<EntryVersion> kept = versions();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].entry.value("inr").toString(), old.inr());
        // Each version is the state that was replaced: the original INR, then 1.9. The current 2.1
        // is in the flowsheet and not yet in the history.
        QCOMPARE(kept[1].entry.value("inr").toString(), QStringLiteral("1.9"));
        QCOMPARE(entryNumbered(flowsheet(), old.piece(2))->inr(), QStringLiteral("2.1"));
    }

    void removingComplicationsKeepsThemInTheHistory() {
        const TFlowEntry old = bleed();
        QVERIFY(!old.complications.isEmpty());
        TEntryEdit edit = editOf(old);
        edit.RemoveComplications = true;
        QCOMPARE(log(edit).data, QString("1"));
        const std::optional<TFlowEntry> changed = entryNumbered(flowsheet(), old.piece(2));
        QVERIFY(changed);
        QVERIFY(changed->complications.isEmpty());
        QCOMPARE(changed->gridCells().value(4), QString());
        // The removal note stands third from the end of the comments. Its fixed beginning is 31
        // characters long, counting the space after the colon; what follows is left uncompared.
        // With fewer than three lines, value() gives empty text and the comparison fails without a
        // crash.
        QCOMPARE(changed->comments.value(changed->comments.size() - 3).left(31),
                 QStringLiteral("Complication entry deleted by: "));
        const QJsonArray kept =
            versions().value(0).entry.value("lines").toObject().value("complication").toArray();
        QCOMPARE(kept.size(), old.complications.size());
        QCOMPARE(kept.first().toString(), old.complications.first());
    }

    void aChangeWithoutTheRemovalKeepsTheComplications() {
        const TFlowEntry old = bleed();
        QCOMPARE(log(editOf(old)).data, QString("1"));
        // Complications go when RemoveComplications is set; an ordinary edit that does not mention
        // them must leave them alone.
        QCOMPARE(entryNumbered(flowsheet(), old.piece(2))->complications, old.complications);
    }

    void aDeletedEntryLeavesTheFlowsheetAndItsFigures() {
        const TFlowsheetRecord before = flowsheet();
        const TFlowEntry old = before.entries.at(before.entries.size() - 2);
        // Taken before the deletion, because the second piece of this answer must then drop by
        // exactly one, for example from 12 to 11.
        const QString showRate = client->call("QXAM2 SHOWRATE", patient).data;
        QCOMPARE(log(deletionOf(old)).data, QString("1"));

        const TFlowsheetRecord after = flowsheet();
        QCOMPARE(after.entries.size(), before.entries.size() - 1);
        QVERIFY(!entryNumbered(after, old.piece(2)));
        QCOMPARE(client->call("QXAM2 SHOWRATE", patient).data.section(u'^', 1, 1).toInt(),
                 showRate.section(u'^', 1, 1).toInt() - 1);
        const QList<EntryVersion> kept = versions();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].change, QStringLiteral("deleted"));
        QCOMPARE(kept[0].entry.value("inr").toString(), old.inr());
        QCOMPARE(kept[0].entry.value("lines").toObject().value("comment").toArray().size(),
                 old.comments.size());
        // The entry is gone for good: changing it again is refused.
        QVERIFY(log(editOf(old)).data.startsWith("0^"));
    }

    // The deletion needs both the empty values and the deletion line last.
    void emptyValuesAloneAreACorrection_data() {
        QTest::addColumn<bool>("deletionLine");
        QTest::addColumn<bool>("emptyValues");
        // Each row supplies one half of a deletion and leaves out the other; both must be filed as
        // an ordinary correction.
        QTest::newRow("empty values, an edit line last") << false << true;
        QTest::newRow("the deletion line with an INR") << true << false;
    }
    void emptyValuesAloneAreACorrection() {
        QFETCH(bool, deletionLine);
        QFETCH(bool, emptyValues);
        const TFlowEntry old = flowsheet().entries.at(4);
        TEntryEdit edit = emptyValues ? deletionOf(old) : editOf(old);
        // Overrides what deletionOf or editOf set: the first row becomes empty values without the
        // deletion line, the second keeps its values but ends with that line.
        edit.DeleteEntry = deletionLine;
        QCOMPARE(log(edit).data, QString("1"));
        const std::optional<TFlowEntry> changed = entryNumbered(flowsheet(), old.piece(2));
        QVERIFY(changed);
        QCOMPARE(changed->inr(), emptyValues ? QString() : old.inr());
        QCOMPARE(versions().value(0).change, QStringLiteral("edited"));
    }

    void refusalsChangeNothing_data() {
        // The fault text selects the one thing the test spoils; the reason is a part of the
        // refusal, not the whole sentence.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such entry") << "entry 999999"
                                       << "no longer exists";
        QTest::newRow("another patient's entry") << "other patient"
                                                 << "no longer exists";
        QTest::newRow("a comment line missing") << "short"
                                                << "did not all arrive";
        QTest::newRow("not a date") << "date 13/45/26"
                                    << "not a date";
        QTest::newRow("a date after today") << "tomorrow"
                                            << "after today";
        QTest::newRow("a caret in the INR") << "inr 2^5"
                                            << "INR may not";
        QTest::newRow("a line break in a comment") << "break"
                                                   << "line break";
        QTest::newRow("the chart not held") << "unlocked"
                                            << "no longer holds the lock";
    }
    void refusalsChangeNothing() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const TFlowsheetRecord before = flowsheet();
        TEntryEdit edit = editOf(before.entries.at(1));
        // A value that differs from the stored one, so that a change wrongly accepted would show
        // in the entry's header.
        edit.Inr = QStringLiteral("3.3");
        if (fault == "entry 999999")
            edit.EntryNumber = QStringLiteral("999999");
        // The edit still names patient 1005 but carries the number of an entry of patient 1001.
        // The expected reason is the same as for a number that does not exist.
        if (fault == "other patient")
            edit.EntryNumber =
                ParseFlowsheet(client->call("QXAM1 FLOWTT", "1001").lines()).entries.at(0).piece(2);
        // Two days ahead, so the date is still after today even if midnight passes while the test
        // runs.
        if (fault == "tomorrow")
            edit.Date = QDate::currentDate().addDays(2);
        if (fault == "inr 2^5")
            edit.Inr = QStringLiteral("2^5");
        if (fault == "break")
            edit.Comments << QStringLiteral("two\r\nlines");
        if (fault == "unlocked")
            client->call("QXAM1 UNLOCK", patient);
        // The remaining two faults are made in the finished list: a QDate cannot hold 13/45/26,
        // and a missing line has to be lost after the list was built. The date is the third entry,
        // so its place in the list matters here.
        TSubscripts subscripts = EditLogSubscripts(edit);
        if (fault == "short")
            subscripts.removeLast();
        if (fault == "date 13/45/26")
            subscripts[2].second = QStringLiteral("13/45/26");
        const QString answer = log(subscripts).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains(reason), qPrintable(answer));
        QCOMPARE(client->call("QXAM1 FLOWTT", patient).lines().size(), before.lineCount);
        QCOMPARE(flowsheet().entries.at(1).header, before.entries.at(1).header);
        QCOMPARE(flowsheet().entries.at(1).comments, before.entries.at(1).comments);
        // No version may be left behind either: a refused change must not file the state it failed
        // to replace.
        QVERIFY(versions().isEmpty());
    }

    void aVisitInProgressIsNotChangedHere() {
        // The lock moves from patient 1005 to 1002, so that the refusal below comes from the
        // unfinished entry and not from a missing lock.
        client->call("QXAM1 UNLOCK", patient);
        QCOMPARE(client->call("QXAM1 LOCK", "1002^101").data.section(u'^', 0, 0), QString("1"));
        const TFlowsheetRecord before = ParseFlowsheet(client->call("QXAM1 FLOWTT", "1002").lines());
        // Points into the record read just above, which therefore has to stay in scope until the
        // last comparison.
        const TFlowEntry *saved = before.latest();
        QVERIFY(saved && saved->comments.last().startsWith("ENTRY IN PROGRESS"));
        TEntryEdit edit = editOf(*saved);
        // editOf fills in patient 1005; left so, the entry would be refused as another patient's
        // and the case meant here would not be reached.
        edit.PatientIEN = QStringLiteral("1002");
        const QString answer = log(edit).data;
        QVERIFY2(answer.startsWith("0^") && answer.contains("saved to be completed"), qPrintable(answer));
        QCOMPARE(ParseFlowsheet(client->call("QXAM1 FLOWTT", "1002").lines()).latest()->comments,
                 saved->comments);
    }
};

QTEST_GUILESS_MAIN(TestServerPastEntries)
#include "tst_server_pastentries.moc"
