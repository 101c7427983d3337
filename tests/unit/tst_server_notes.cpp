// The notes procedures seen through the dispatcher: the signature code checked as typed and again,
// scrambled, when signing; a note's life from unsigned to signed or deleted, kept with every
// earlier state; who may change a note; which notes need a cosigner; and the people to choose.
#include "tst_server_harness.h"

#include "WorkstationFormats.h"
#include "store/Database.h"
#include "store/Notes.h"

namespace {

// Kept as text because the procedures take it in their parameters; calls on Notes convert it with
// toLongLong().
const QString patient = QStringLiteral("1005");
const QString title = QStringLiteral("ANTICOAGULATION INTERIM NOTE");
// The second user of these tests, number 105 where a call or an expected answer names a user; the
// provider is 101. The verify code here only signs the nurse on; signing a note takes the separate
// code NURSESIG2.
const QString nurseAccess = QStringLiteral("DEMONURSE1"), nurseVerify = QStringLiteral("NURSE#1");

// A list parameter has no text of its own, so the middle member stays empty and all content is in
// the entries. Both note text and field updates are sent this way.
Wire::Param list(const QList<Wire::Entry> &entries) {
    return {Wire::ParamKind::List, {}, entries};
}

// Builds the subscripts the note procedures expect, with the quotation marks as part of them and
// lines counted from 1: {"a", "b"} becomes "TEXT",1,0 with a and "TEXT",2,0 with b.
Wire::Param noteText(const QStringList &lines) {
    QList<Wire::Entry> entries;
    for (int i = 0; i < lines.size(); ++i)
        entries.append({QStringLiteral("\"TEXT\",%1,0").arg(i + 1), lines[i]});
    return list(entries);
}

} // namespace

// Each test acts through signed-on clients and then often reads the store directly, so an answer
// that merely claims success is not enough to pass. Qt Test runs init() and cleanup() around each
// data row as well, so the harness is started and stopped for each one.
class TestServerNotes : public QObject {
    Q_OBJECT
    ServerHarness harness;

    // The steps go in this order: the connection first, then the sign-on, then the context. Each
    // call gives a separate client, so a test can keep the provider and the nurse signed on side
    // by side. It takes no chart; a test that creates notes must lock the chart as well.
    std::unique_ptr<TestClient> signedOn(const QString &access, const QString &verify) {
        auto client = std::make_unique<TestClient>(harness.server());
        client->connect();
        client->signOn(access, verify);
        client->createContext(AnticoagContext);
        return client;
    }
    // Signed on as the provider, holding the patient's chart.
    std::unique_ptr<TestClient> providerWithChart() {
        // The lock call takes patient and user joined by a caret, here 1005^101. Without the lock,
        // creating a note is refused, as the "chart not held" row below shows.
        auto client = signedOn(Demo::providerAccess, Demo::providerVerify);
        client->call("QXAM1 LOCK", patient + "^101");
        return client;
    }
    // Returns the answer unchecked: the new note's number, or 0^ and a reason. A reason does not
    // convert to a number, so toLongLong() gives 0 for it and the caller's next check on the note
    // fails.
    static QString create(TestClient &client, const QStringList &lines = {"Patient continues", "  INR 2.4"}) {
        return client
            .call("DQN CREATE RECORD",
                  {literal(patient), literal(title), literal(""), literal(""), literal(""), noteText(lines),
                   literal("ANTICOAG OFFICE;3261222.0900;A")})
            .data;
    }
    // Reads the store rather than asking the server. A note that is not there gives "none", so a
    // comparison fails with a readable value instead of dereferencing an empty result.
    QString status(const QString &ien) {
        const auto note = Notes(*harness.store).note(ien.toLongLong());
        return note ? note->status : QStringLiteral("none");
    }

private slots:
    void initTestCase() { harness.makeTemplate(); }
    void init() { harness.start(); }
    void cleanup() { harness.stop(); }

    // Codes go to this check as typed; only DQN SIGN RECORD takes them scrambled. The nurse's code
    // is valid for the nurse, so that row shows the code is compared with the signed-on user's
    // own.
    void signatureCheck_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("answer");
        QTest::newRow("the provider's code") << "PROVSIG1"
                                             << "1";
        QTest::newRow("another user's code") << "NURSESIG2"
                                             << "0";
        QTest::newRow("letter case counts") << "provsig1"
                                            << "0";
        QTest::newRow("empty") << ""
                               << "0";
    }
    void signatureCheck() {
        QFETCH(QString, code);
        QFETCH(QString, answer);
        auto client = signedOn(Demo::providerAccess, Demo::providerVerify);
        QCOMPARE(client->call("QXAM SIGCHECK", code).data, answer);
    }

    void aNoteIsCreatedUnsignedWithItsLinesInOrder() {
        auto client = providerWithChart();
        // Entries may arrive in any order; the line numbers decide.
        const QString ien =
            client
                ->call("DQN CREATE RECORD",
                       {literal(patient), literal(title), literal(""), literal(""), literal(""),
                        list({{"\"TEXT\",2,0", "second"}, {"\"TEXT\",1,0", "first"}}),
                        literal("LOC;3261222.09;A")})
                .data;
        // The check for a note comes before the dereferences below, and prints the answer, which
        // carries the reason if creation was refused.
        const auto note = Notes(*harness.store).note(ien.toLongLong());
        QVERIFY2(note, qPrintable(ien));
        QCOMPARE(note->status, QStringLiteral("unsigned"));
        QCOMPARE(note->lines, (QStringList{"first", "second"}));
        // The create call names no author, so the note must get the provider's number without
        // being told it.
        QCOMPARE(note->authorDuz, 101);
        QCOMPARE(note->visit, QStringLiteral("LOC;3261222.09;A"));
    }

    void creationIsRefusedWithAReason_data() {
        QTest::addColumn<QString>("patientText");
        QTest::addColumn<bool>("holdChart");
        QTest::addColumn<QString>("text"); // one entry with this subscript
        QTest::addColumn<QString>("answer");
        // The provider holds chart 1005, not 99999, yet the expected answer is about the patient:
        // an unknown patient is reported ahead of a missing lock.
        QTest::newRow("no such patient") << "99999" << true << "\"TEXT\",1,0"
                                         << "0^There is no patient 99999.";
        QTest::newRow("chart not held")
            << patient << false << "\"TEXT\",1,0"
            << "0^This workstation no longer holds the lock on the chart; nothing was filed.";
        QTest::newRow("text not in TEXT entries") << patient << true << "1"
                                                  << "0^The note's text is not in \"TEXT\",line,0 entries.";
    }
    void creationIsRefusedWithAReason() {
        QFETCH(QString, patientText);
        QFETCH(bool, holdChart);
        QFETCH(QString, text);
        QFETCH(QString, answer);
        auto client = holdChart ? providerWithChart() : signedOn(Demo::providerAccess, Demo::providerVerify);
        QCOMPARE(
            client
                ->call("DQN CREATE RECORD", {literal(patientText), literal(title), literal(""), literal(""),
                                             literal(""), list({{text, "line"}}), literal("LOC;1;A")})
                .data,
            answer);
        // Looks at patient 1005 in every row, so for the 99999 row it shows that the note was not
        // filed under the chart that was held instead.
        QCOMPARE(Notes(*harness.store).forPatient(patient.toLongLong()).size(), 0);
    }

    // One note goes through all the steps, so their order matters: the wrong code must leave it
    // unsigned for the right one to work, and the refusals at the end need it signed.
    void signingChecksTheScrambledCodeAgain() {
        auto client = providerWithChart();
        const QString ien = create(*client);
        QCOMPARE(client->call("DQN SIGN RECORD", {literal(ien), literal(ScrambleText("WRONG1"))}).data,
                 QStringLiteral("0^The signature code is not correct; the note was not signed."));
        QCOMPARE(status(ien), QStringLiteral("unsigned"));
        QCOMPARE(client->call("DQN SIGN RECORD", {literal(ien), literal(ScrambleText("PROVSIG1"))}).data,
                 QStringLiteral("1"));
        QCOMPARE(status(ien), QStringLiteral("signed"));
        QVERIFY(Notes(*harness.store).note(ien.toLongLong())->signedAt);
        QCOMPARE(client->call("DQN SIGN RECORD", {literal(ien), literal(ScrambleText("PROVSIG1"))}).data,
                 QStringLiteral("0^This note is already signed."));
        // A signed note stays as it is.
        QCOMPARE(client->call("DQN DELETE RECORD", ien).data,
                 QStringLiteral("1^A signed note cannot be deleted."));
        // The refusals differ in their first digit. Delete answers 0 for success and 1^reason for
        // a refusal, while sign and update put 0^ before the reason.
        QCOMPARE(client->call("DQN UPDATE RECORD", {literal(ien), list({{"(1205)", "X"}})}).data,
                 QStringLiteral("0^A signed note cannot be changed."));
        QCOMPARE(status(ien), QStringLiteral("signed"));
        // Neither code reached the log.
        QVERIFY(!harness.log.join(u'\n').contains(QStringLiteral("PROVSIG1")));
    }

    void anEmptyCodeLeavesTheNoteUnsigned() {
        auto client = providerWithChart();
        const QString ien = create(*client);
        // The answer is 1, the same as for a real signature, so only the stored status shows that
        // nothing was signed. The empty code is sent as it is, not scrambled.
        QCOMPARE(client->call("DQN SIGN RECORD", {literal(ien), literal("")}).data, QStringLiteral("1"));
        QCOMPARE(status(ien), QStringLiteral("unsigned"));
    }

    void deletingKeepsTheNoteMarkedDeleted() {
        auto client = providerWithChart();
        const QString ien = create(*client);
        QCOMPARE(client
                     ->call("DQN UPDATE RECORD",
                            {literal(ien), list({{"(1205)", "OFFICE"}, {"(1211)", "OFFICE"}})})
                     .data,
                 ien);
        QCOMPARE(client->call("DQN DELETE RECORD", ien).data, QStringLiteral("0"));
        const auto note = Notes(*harness.store).note(ien.toLongLong());
        QCOMPARE(note->status, QStringLiteral("deleted"));
        QCOMPARE(note->lines.size(), 2);
        // Creation keeps no earlier state. The update keeps the note as created and the deletion
        // keeps it as updated, which makes two; the two fields sent in one update count as one
        // change.
        QCOMPARE(Notes(*harness.store).versionCount(ien.toLongLong()), 2);
        QCOMPARE(client->call("DQN DELETE RECORD", ien).data,
                 QStringLiteral("1^This note has been deleted."));
        QCOMPARE(client->call("DQN SIGN RECORD", {literal(ien), literal(ScrambleText("PROVSIG1"))}).data,
                 QStringLiteral("0^This note has been deleted."));
    }

    void onlyTheAuthorOrCosignerChangesANote() {
        auto provider = providerWithChart();
        const QString ien = create(*provider);
        // The nurse never locks the chart. The refusals therefore name the author and cosigner
        // rule, and the later update succeeds on being cosigner alone.
        auto nurse = signedOn(nurseAccess, nurseVerify);
        const QString refused = QStringLiteral("Only the note's author or cosigner may change it.");
        QCOMPARE(nurse->call("DQN DELETE RECORD", ien).data, "1^" + refused);
        QCOMPARE(nurse->call("DQN SIGN RECORD", {literal(ien), literal(ScrambleText("NURSESIG2"))}).data,
                 "0^" + refused);
        QCOMPARE(status(ien), QStringLiteral("unsigned"));
        // Made cosigner, the nurse may.
        QCOMPARE(
            provider->call("DQN UPDATE RECORD", {literal(ien), list({{"(1202)", "101"}, {"(1208)", "105"}})})
                .data,
            ien);
        // Field (1208) sets the cosigner by user number.
        QCOMPARE(Notes(*harness.store).note(ien.toLongLong())->cosignerDuz, std::optional<qint64>(105));
        QCOMPARE(nurse->call("DQN UPDATE RECORD", {literal(ien), list({{"(1205)", "OFFICE"}})}).data, ien);
        // An unknown person or field is refused, and nothing of the update is kept.
        QCOMPARE(
            provider->call("DQN UPDATE RECORD", {literal(ien), list({{"(1205)", "NEW"}, {"(1208)", "999"}})})
                .data,
            QStringLiteral("0^There is no user 999."));
        // The refused update had a valid (1205) ahead of the unknown user 999. The location is
        // still the OFFICE the nurse set, so an update is applied whole or not at all.
        QCOMPARE(Notes(*harness.store).note(ien.toLongLong())->location, QStringLiteral("OFFICE"));
        QCOMPARE(provider->call("DQN UPDATE RECORD", {literal(ien), list({{"(.01)", "X"}})}).data,
                 QStringLiteral("0^A note has no field (.01)."));
    }

    void editingTheTextKeepsTheEarlierLines() {
        auto client = providerWithChart();
        const QString ien = create(*client);
        QCOMPARE(
            client->call("DQN UPDATE RECORD", {literal(ien), noteText({"Seen again", "INR 2.6", "Ok"})}).data,
            ien);
        QCOMPARE(Notes(*harness.store).note(ien.toLongLong())->lines,
                 QStringList({"Seen again", "INR 2.6", "Ok"}));
        // Reads the tables directly, joining the kept lines to the note state they belong to. Only
        // one update has succeeded so far, so there is one earlier state and its two lines are the
        // whole result.
        Query earlier = harness.store->db().query(
            "SELECT group_concat(text, '|') FROM note_line_versions l JOIN note_versions v ON v.seq = "
            "l.version_seq WHERE v.note_ien = ?1");
        // The note number must be bound before next() runs the query, and next() must have reached
        // the row before text(0) is read.
        earlier.bind(1, ien.toLongLong()).next();
        QCOMPARE(earlier.text(0), QStringLiteral("Patient continues|  INR 2.4"));
        QCOMPARE(client->call("DQN UPDATE RECORD", {literal(ien), list({{"\"TEXT\",x,0", "?"}})}).data,
                 QStringLiteral("0^The note's text is not in \"TEXT\",line,0 entries."));
        // The bad subscript was refused before the stored text was touched: the three lines of the
        // last good update remain.
        QCOMPARE(Notes(*harness.store).note(ien.toLongLong())->lines.size(), 3);
    }

    // Only notes the signed-on user left unfiled: neither another user's, nor one filed unsigned
    // on purpose, nor a signed or deleted one.
    void unfiledNotesAreTheUsersOwnNeverFiled() {
        auto provider = providerWithChart();
        // The caret inside the first line is deliberate: it is also the separator in the answer,
        // and must come back as part of the text.
        const QString orphan = create(*provider, {"Left ^ behind", "second"});
        const QString filedUnsigned = create(*provider);
        provider->call("DQN UPDATE RECORD", {literal(filedUnsigned), list({{"(1205)", "OFFICE"}})});
        const QString deleted = create(*provider);
        provider->call("DQN DELETE RECORD", deleted);
        const QString signedNote = create(*provider);
        provider->call("DQN SIGN RECORD", {literal(signedNote), literal(ScrambleText("PROVSIG1"))});
        // Releases the chart so that the nurse can lock it and create a note of their own on the
        // same patient.
        provider->call("QXAM1 UNLOCK", patient);
        auto nurse = signedOn(nurseAccess, nurseVerify);
        nurse->call("QXAM1 LOCK", patient + "^105");
        const QString nursesNote = create(*nurse);

        // The expected date comes from the stored note, not from the clock at the time of the
        // comparison.
        const QString day =
            WorkstationFormats::shortDate(Notes(*harness.store).note(orphan.toLongLong())->created.date());
        // Each note is a NOTE line with number, title, date and visit, followed by one TEXT line
        // for each line of text, all ending in CR LF. The provider has given up the chart by now,
        // so listing does not need the lock.
        QCOMPARE(provider->call("QXAMNOTE UNFILED", patient).data,
                 "NOTE^" + orphan + "^" + title + "^" + day +
                     "^ANTICOAG OFFICE;3261222.0900;A\r\nTEXT^Left ^ behind\r\nTEXT^second\r\n");
        QCOMPARE(nurse->call("QXAMNOTE UNFILED", patient).data,
                 "NOTE^" + nursesNote + "^" + title + "^" + day +
                     "^ANTICOAG OFFICE;3261222.0900;A\r\nTEXT^Patient continues\r\nTEXT^  INR 2.4\r\n");
        QCOMPARE(provider->call("QXAMNOTE UNFILED", "1001").data, QString());
        // A patient without unfiled notes gives an empty answer, but one that is not a number is a
        // server error.
        QVERIFY(provider->call("QXAMNOTE UNFILED", "x").serverError);
    }

    // The first and last rows share user 105 and differ in title; the first and third share the
    // title and differ in user. Both therefore have to count.
    void cosignerRequiredByTitleAndUser_data() {
        QTest::addColumn<QString>("noteTitle");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("required");
        QTest::newRow("nurse, interim note") << title << "105"
                                             << "1";
        QTest::newRow("nurse, intake note") << "ANTICOAGULATION INTAKE NOTE"
                                            << "105"
                                            << "1";
        QTest::newRow("provider signs alone") << title << "101"
                                              << "0";
        QTest::newRow("nurse, another title") << "GENERAL NOTE"
                                              << "105"
                                              << "0";
    }
    void cosignerRequiredByTitleAndUser() {
        QFETCH(QString, noteTitle);
        QFETCH(QString, author);
        QFETCH(QString, required);
        auto client = signedOn(Demo::providerAccess, Demo::providerVerify);
        // The provider is signed on in every row, yet the rows for 105 expect 1: the author in the
        // third parameter decides, not the user who asks.
        QCOMPARE(client->call("DQN REQUIRES COSIGNATURE", {literal(noteTitle), literal("0"), literal(author)})
                     .data,
                 required);
    }

    void peopleToChooseFrom() {
        auto nurse = signedOn(nurseAccess, nurseVerify);
        // The nurse has a default cosigner, the provider; the provider has none and gets an empty
        // answer.
        QCOMPARE(nurse->call("QXWTPP GETDCOS").data, QStringLiteral("101^PROVIDER,DEMO"));
        auto provider = signedOn(Demo::providerAccess, Demo::providerVerify);
        QCOMPARE(provider->call("QXWTPP GETDCOS").data, QString());
        // In name order from the start text.
        const QStringList from =
            provider->call("QXWTPP GETCOS", {literal("PH"), literal("1"), literal("")}).lines();
        // The start text is a place in the name order, not a prefix: PROVIDER does not begin with
        // PH but sorts after it, so it is listed. An empty start text lists all five people.
        QCOMPARE(from,
                 (QStringList{"103^PHARMACIST,TWODIV^CLINICAL PHARMACIST", "101^PROVIDER,DEMO^PHYSICIAN"}));
        const QStringList all =
            provider->call("QXWTPP GETCOS", {literal(""), literal("1"), literal("")}).lines();
        QCOMPARE(all.size(), 5);
        QVERIFY(all.first().startsWith(QStringLiteral("104^CLERK,NOCONTEXT^")));
    }
};

// Supplies a main() with a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestServerNotes)
#include "tst_server_notes.moc"
