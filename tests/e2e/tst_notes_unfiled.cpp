// A note submitted and never filed, as a connection lost before the visit was filed leaves it,
// against a live anticoag-server: the next start for the patient offers it to its author, who
// signs it, edits and signs it, or deletes it, and the store shows the result; another user's
// note is not offered, and a note once handled is not offered again.
#include "Controls.h"
#include "DemoChartServer.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "fAnticoagulator.h"
#include "fUnfiledNotes.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

const QString provider = QStringLiteral("DEMOPROV1;PROVIDER#1");
const QString patient = QStringLiteral("1005");
const QString firstLine = QStringLiteral("Seen today; the visit was never filed.");

} // namespace

class TestNotesUnfiled : public QObject {
    Q_OBJECT
    DemoChartServer server;

    // A window submits its interim note and is gone before anything else is filed: the session
    // ends, and the note stays on the server unsigned with no location. Its identifier.
    QString leaveAnUnfiledNote() {
        const QString before = server.rows("SELECT coalesce(max(ien), 0) FROM notes").value(0);
        {
            // A note left so before is left for later again.
            QTimer later;
            connect(&later, &QTimer::timeout, this, [] {
                if (auto *dialog = qobject_cast<TfrmUnfiledNotes *>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
            later.start(10);
            MessageBoxResponder boxes;
            TfrmAnticoagulate w;
            if (!server.startWindow(w, patient, provider))
                return {};
            w.show();
            showPage(w, QStringLiteral("tsExit"));
            control<QRadioButton>(w, QStringLiteral("rbSubsequentOffice"))->setChecked(true);
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnInterimNote")), Qt::LeftButton);
            QTextCursor cursor = control<QPlainTextEdit>(w, QStringLiteral("memDCnote"))->textCursor();
            cursor.movePosition(QTextCursor::Start);
            cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            cursor.insertText(firstLine);
            control<QLineEdit>(w, QStringLiteral("edtSigDC"))->setText(QStringLiteral("PROVSIG1"));
            QTest::mouseClick(control<QPushButton>(w, QStringLiteral("btnDCsign")), Qt::LeftButton);
        }
        DemoChartServer::signOff();
        return server.rows("SELECT ien FROM notes WHERE ien > " + before).join(u',');
    }
    // Another user's note of the patient, left the same way.
    void leaveANoteOfAnotherUser() {
        QCOMPARE(server.exec("INSERT INTO notes (patient_ien, title, visit, author_duz, created) VALUES "
                             "(1005, 'ANTICOAGULATION INTERIM NOTE', 'ANTICOAG OFFICE;3270102.09;A', 105, "
                             "'2027-01-02T09:00:00');"
                             "INSERT INTO note_lines (note_ien, line, text) VALUES (last_insert_rowid(), 1, "
                             "'The nurse''s note');"),
                 QString());
    }

private slots:
    void initTestCase() {
        if (ServerProcess::program().isEmpty())
            QFAIL("ANTICOAG_SERVER_BIN is not set: anticoag-server is not built");
        QVERIFY2(server.keepPristineCopy(), qPrintable(server.error()));
    }
    void init() {
        QVERIFY2(server.restorePristineCopy(), qPrintable(server.error()));
        CallLog().Clear();
    }
    void cleanup() { DemoChartServer::signOff(); }

    void theNextStartOffersTheNote_data();
    void theNextStartOffersTheNote();
    void notesLeftForLaterAreOfferedAgain();
    void editsSurviveLookingAtAnotherNote();
};

void TestNotesUnfiled::theNextStartOffersTheNote_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("line1");

    QTest::newRow("signed as it stands") << "sign"
                                         << "signed" << firstLine;
    QTest::newRow("edited, then signed") << "edit"
                                         << "signed"
                                         << "Seen today; INR 2.6, no change.";
    QTest::newRow("deleted") << "delete"
                             << "deleted" << firstLine;
}

void TestNotesUnfiled::theNextStartOffersTheNote() {
    QFETCH(QString, action);
    QFETCH(QString, status);
    QFETCH(QString, line1);
    const QString ien = leaveAnUnfiledNote();
    QVERIFY(!ien.isEmpty());
    leaveANoteOfAnotherUser();
    const QString visit = server.rows("SELECT visit FROM notes WHERE ien = " + ien).value(0);

    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    QStringList offered;
    QString shownText;
    const auto handle = [&](TfrmUnfiledNotes *dialog) {
        for (int i = 0; i < control<QListWidget>(*dialog, QStringLiteral("lbUnfiled"))->count(); ++i)
            offered << control<QListWidget>(*dialog, QStringLiteral("lbUnfiled"))->item(i)->text();
        shownText = control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))->toPlainText();
        saveScreenshot(dialog, QStringLiteral("unfiled_notes"));
        if (action == QLatin1String("delete")) {
            boxes.answer(MessageButton::Yes, QStringLiteral("Delete the note \"%1\"?").arg(offered.value(0)));
            QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("btnUnfiledDelete")),
                              Qt::LeftButton);
            return;
        }
        if (action == QLatin1String("edit")) {
            QVERIFY(control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))->isReadOnly());
            QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("btnUnfiledEdit")),
                              Qt::LeftButton);
            QVERIFY(!control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))->isReadOnly());
            QTextCursor cursor = control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))->textCursor();
            cursor.movePosition(QTextCursor::Start);
            cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            cursor.insertText(line1);
        }
        control<QLineEdit>(*dialog, QStringLiteral("edtUnfiledSig"))->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("btnUnfiledSign")), Qt::LeftButton);
    };
    answerModal<TfrmUnfiledNotes>([&](TfrmUnfiledNotes *dialog) {
        handle(dialog);
        // Any note still listed would hold the start: it is left for later, and counted above.
        if (dialog->isVisible())
            dialog->reject();
    });
    QVERIFY(server.startWindow(w, patient, provider));
    // Offered at the start, before the window is shown; only the user's own note.
    QCOMPARE(offered.size(), 1);
    QVERIFY2(offered.value(0).startsWith(QStringLiteral("ANTICOAGULATION INTERIM NOTE of ")),
             qPrintable(offered.value(0)));
    QVERIFY2(shownText.startsWith(firstLine + u'\n'), qPrintable(shownText));
    QVERIFY(boxes.allAnswersUsed());

    QCOMPARE(
        server.rows("SELECT status, location FROM notes WHERE ien = " + ien),
        QStringList{status + u'|' + (status == QLatin1String("signed") ? visit.section(u';', 0, 0) : "")});
    QCOMPARE(server.rows("SELECT text FROM note_lines WHERE note_ien = " + ien + " AND line = 1"),
             QStringList{line1});
    // The other user's note is as it was.
    QCOMPARE(server.rows("SELECT status FROM notes WHERE author_duz = 105"), QStringList{"unsigned"});
    // The visit's own note is still to be written: nothing else was created.
    QVERIFY(control<QPushButton>(w, QStringLiteral("btnInterimNote"))->isEnabled());
    QCOMPARE(server.rows("SELECT count(*) FROM notes WHERE author_duz = 101"), QStringList{"1"});
    w.close();
    DemoChartServer::signOff();

    // Handled once, it is not offered again.
    bool offeredAgain = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<TfrmUnfiledNotes *>(QApplication::activeModalWidget())) {
            offeredAgain = true;
            dialog->reject();
        }
    });
    watch.start(10);
    TfrmAnticoagulate again;
    QVERIFY(server.startWindow(again, patient, provider));
    QVERIFY(!offeredAgain);
}

// "&Later" leaves the note unsigned and unfiled; the next start offers it again.
void TestNotesUnfiled::notesLeftForLaterAreOfferedAgain() {
    const QString ien = leaveAnUnfiledNote();
    QVERIFY(!ien.isEmpty());
    for (int start = 0; start < 2; ++start) {
        MessageBoxResponder boxes;
        TfrmAnticoagulate w;
        int offered = 0;
        answerModal<TfrmUnfiledNotes>([&](TfrmUnfiledNotes *dialog) {
            offered = control<QListWidget>(*dialog, QStringLiteral("lbUnfiled"))->count();
            QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("btnUnfiledLater")),
                              Qt::LeftButton);
        });
        QVERIFY(server.startWindow(w, patient, provider));
        QCOMPARE(offered, 1);
        QCOMPARE(server.rows("SELECT status, location FROM notes WHERE ien = " + ien),
                 QStringList{"unsigned|"});
        DemoChartServer::signOff();
    }
}

// Two notes left unfiled: the first one's edits are kept while the second is looked at, and
// signing the first leaves the second offered.
void TestNotesUnfiled::editsSurviveLookingAtAnotherNote() {
    const QString first = leaveAnUnfiledNote();
    const QString second = leaveAnUnfiledNote();
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    MessageBoxResponder boxes;
    TfrmAnticoagulate w;
    int left = -1;
    QString secondShown;
    answerModal<TfrmUnfiledNotes>([&](TfrmUnfiledNotes *dialog) {
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("btnUnfiledEdit")), Qt::LeftButton);
        control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))
            ->setPlainText(QStringLiteral("Edited first note."));
        control<QListWidget>(*dialog, QStringLiteral("lbUnfiled"))->setCurrentRow(1);
        secondShown = control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))->toPlainText();
        control<QListWidget>(*dialog, QStringLiteral("lbUnfiled"))->setCurrentRow(0);
        QCOMPARE(control<QPlainTextEdit>(*dialog, QStringLiteral("memUnfiled"))->toPlainText(),
                 QStringLiteral("Edited first note."));
        control<QLineEdit>(*dialog, QStringLiteral("edtUnfiledSig"))->setText(QStringLiteral("PROVSIG1"));
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("btnUnfiledSign")), Qt::LeftButton);
        left = control<QListWidget>(*dialog, QStringLiteral("lbUnfiled"))->count();
        dialog->reject();
    });
    QVERIFY(server.startWindow(w, patient, provider));
    QVERIFY2(secondShown.startsWith(firstLine + u'\n'), qPrintable(secondShown));
    QCOMPARE(left, 1);
    QCOMPARE(
        server.rows("SELECT ien, status, group_concat(text) FROM notes JOIN note_lines ON note_ien = ien "
                    "WHERE ien = " +
                    first + " GROUP BY ien"),
        QStringList{first + "|signed|Edited first note."});
    QCOMPARE(server.rows("SELECT status FROM notes WHERE ien = " + second), QStringList{"unsigned"});
}

QTEST_MAIN(TestNotesUnfiled)
#include "tst_notes_unfiled.moc"
