// The note editor's two buttons act by the stage their captions show, and closing it resets them.
#include "NoteEditorGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Each test has its own editor and plays the part of its owner: it listens to the request signals
// and decides whether the editor is hidden or reset afterwards.
class TestNoteEditor : public QObject {
    Q_OBJECT
private slots:
    void signButtonActsByItsStage() {
        TNoteEditorGroup editor;
        editor.show();
        QSignalSpy submit(&editor, &TNoteEditorGroup::submitRequested);
        QSignalSpy complete(&editor, &TNoteEditorGroup::completeRequested);
        // Closed: "&Sign Note" first shows the signature field (the discharge note's first click).
        QCOMPARE(editor.btnDCsign->text(), QStringLiteral("&Sign Note"));
        // isHidden() tells the field's own state and does not depend on whether the editor around
        // it is on the screen.
        QVERIFY(editor.edtSigDC->isHidden());
        QTest::mouseClick(editor.btnDCsign, Qt::LeftButton);
        QVERIFY(!editor.edtSigDC->isHidden());
        QCOMPARE(editor.btnDCsign->text(), QStringLiteral("&Submit Note"));
        // The first click may just reveal the field and change the caption. A submission at this
        // point would come before a signature code could be typed.
        QCOMPARE(submit.count(), 0);
        // Then it submits.
        QTest::mouseClick(editor.btnDCsign, Qt::LeftButton);
        QCOMPARE(submit.count(), 1);
        // Any other caption only points on to completing the visit.
        editor.btnDCsign->setText(QStringLiteral("Done"));
        QTest::mouseClick(editor.btnDCsign, Qt::LeftButton);
        // The submit count checked next must still be 1: this click goes to completeRequested
        // instead of submitting a second time.
        QCOMPARE(complete.count(), 1);
        QCOMPARE(submit.count(), 1);
    }

    void enterInTheSignatureFieldSubmits_data() {
        QTest::addColumn<bool>("noteCreated");
        QTest::addColumn<QString>("viewEditAfter");
        // A refused code or a "No" keeps the note open, to be discarded or submitted again.
        QTest::newRow("submission stopped") << false << QStringLiteral("&Cancel");
        QTest::newRow("note created") << true << QStringLiteral("&View/Edit");
    }
    void enterInTheSignatureFieldSubmits() {
        QFETCH(bool, noteCreated);
        QFETCH(QString, viewEditAfter);
        TNoteEditorGroup editor;
        // Opens the editor directly at the submitting stage, so the first Return in the signature
        // field already submits.
        editor.ShowForSubmitting(QStringLiteral("Interim Progress Note"),
                                 QStringLiteral("Anticoagulation Clinic Note:"));
        QStringList duringSubmission;
        // The captions are read while the signal is being delivered, because the editor may change
        // them again as soon as the handler returns. Hiding the editor here stands for an owner
        // that has created the note.
        connect(&editor, &TNoteEditorGroup::submitRequested, this, [&] {
            duringSubmission = {editor.btnDCsign->text(), editor.btnDC->text(),
                                editor.btnDC->accessibleDescription()};
            if (noteCreated)
                editor.hide();
        });
        QTest::keyClicks(editor.edtSigDC, QStringLiteral("CODE1"));
        QTest::keyClick(editor.edtSigDC, Qt::Key_Return);
        // The handler runs within the key click, so the list is already filled. While the owner
        // works, btnDC shows "&View/Edit" and no longer offers to cancel.
        QCOMPARE(duringSubmission, (QStringList{QStringLiteral("&Submit Note"), QStringLiteral("&View/Edit"),
                                                QStringLiteral("Click to view and edit Progress Note.")}));
        // After the handler returns, "&Cancel" comes back if the editor is still open. If the
        // owner has hidden it, "&View/Edit" stays.
        QCOMPARE(editor.btnDC->text(), viewEditAfter);
        QCOMPARE(editor.btnDCsign->text(), QStringLiteral("&Submit Note"));
    }

    void cancelThenResetEmptiesEverything() {
        TNoteEditorGroup editor;
        editor.ShowForSubmitting(QStringLiteral("Interim Progress Note"),
                                 QStringLiteral("Anticoagulation Clinic Note:"));
        QCOMPARE(editor.btnDC->text(), QStringLiteral("&Cancel"));
        QCOMPARE(editor.btnDC->accessibleDescription(),
                 QStringLiteral("Click to discard changes to Progress Note."));
        QCOMPARE(editor.lblNBox->text(), QStringLiteral("Anticoagulation Clinic Note:"));
        QSignalSpy cancel(&editor, &TNoteEditorGroup::cancelRequested);
        editor.memDCnote->setPlainText(QStringLiteral("text"));
        editor.edtSigDC->setText(QStringLiteral("CODE1"));
        QTest::mouseClick(editor.btnDC, Qt::LeftButton);
        // The click is checked for its signal alone. Emptying the fields is the work of Reset(),
        // which the test calls itself, as an owner would.
        QCOMPARE(cancel.count(), 1);
        editor.Reset();
        QVERIFY(editor.isHidden());
        QVERIFY(editor.memDCnote->toPlainText().isEmpty());
        // The code must not survive a reset, or it would be there ready for the next note.
        QVERIFY(editor.SignatureCode().isEmpty());
        QCOMPARE(editor.btnDCsign->text(), QStringLiteral("&Sign Note"));
        QCOMPARE(editor.btnDCsign->accessibleDescription(),
                 QStringLiteral("Click to apply your electronic signature to the Progress Note."));
        // "&View/Edit" opens nothing by itself here: the discharge panel owns that step.
        QTest::mouseClick(editor.btnDC, Qt::LeftButton);
        // The count stays at 1 because Reset() put the caption back to "&View/Edit", and at that
        // stage the button does not ask to cancel.
        QCOMPARE(cancel.count(), 1);
    }
};

QTEST_MAIN(TestNoteEditor)
#include "tst_noteeditor.moc"
