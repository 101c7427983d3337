// "Lookup Diagnosis" against a live anticoag-server: searches with and without ICD-10-CM, the
// limit on matches, "&Extend Search", "+" terms and their sub-terms, and the value it gives back.
#include "Controls.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "ModalAnswer.h"
#include "QXNet.h"
#include "Screenshot.h"
#include "ServerProcess.h"
#include "SessionOpening.h"
#include "TemporarySettings.h"
#include "TreeGridFrame.h"
#include "Trpcb.h"
#include "fGVXLex.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The two tests that go through LookupIndicationDiagnosis pass the same date as text, once plain
// and once with a decimal part; keep the three in step when changing it.
const double encounterDate = 3241222;

// Walks the whole tree, sub-terms as well as top-level terms, and returns the first node whose
// code is equal to the one given, or null if there is none. The casts are unchecked, so it is only
// for trees filled with TLexTreeNode items.
TLexTreeNode *nodeWithCode(QTreeWidget *tree, const QString &code) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (static_cast<TLexTreeNode *>(*it)->Code == code)
            return static_cast<TLexTreeNode *>(*it);
    return nullptr;
}

// Looks only at the direct children of the item, so a deeper term is reached one level at a time,
// after its parent has been expanded. The comparison is for the whole code: asking for "I26.9"
// does not return "I26.99". Returns null if no child matches.
TLexTreeNode *childWithCode(QTreeWidgetItem *item, const QString &code) {
    for (int i = 0; i < item->childCount(); ++i)
        if (auto *child = static_cast<TLexTreeNode *>(item->child(i)); child && child->Code == code)
            return child;
    return nullptr;
}

// The first-column texts in the order shown, so that a comparison covers the order and any extra
// child as well as the wording.
QStringList childTexts(QTreeWidgetItem *item) {
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

// Drives the lookup dialog as a user would, by keys and clicks, and checks what it shows and the
// value it hands back. Qt Test runs initTestCase first, and the one server, broker session and
// main window it sets up serve every test after it. Most tests get a dialog of their own from
// open() and run search() on it; the last two go through LookupIndicationDiagnosis, which shows
// the dialog itself and returns its value. Anything a test changes on the main window must be put
// back, because later tests use the same window.
class TestLexiconLookup : public QObject {
    Q_OBJECT
    TemporarySettings settings;
    ServerProcess server;
    QMainWindow mainWindow;

    // Uses show() and not exec(), so control returns to the test while the dialog is up, and its
    // result and FCode can still be read after OK has closed it. The main window is its parent,
    // but the unique_ptr deletes it first at the end of the test, which also takes it off the
    // parent's list of children, so it is not deleted twice.
    std::unique_ptr<TfrmGVXLex> open(bool icd10) {
        auto dialog =
            std::make_unique<TfrmGVXLex>(&mainWindow, LexApp::Diagnosis, false, icd10, encounterDate);
        dialog->show();
        return dialog;
    }

    // The field is cleared first because keyClicks adds to the text already there. The tests read
    // the status and the tree straight after this returns, so they rely on the search being
    // finished by the time the click has been handled.
    void search(TfrmGVXLex &dialog, const QString &text) {
        dialog.txtSearch->clear();
        QTest::keyClicks(dialog.txtSearch, text);
        QTest::mouseClick(dialog.cmdSearch, Qt::LeftButton);
    }

private slots:
    // The order matters: the port is known only once the server has started, and the access and
    // verify codes must be set before the session is opened. If a check fails here, Qt Test runs
    // none of the tests, so a missing server gives one clear message instead of a failure in each
    // test.
    void initTestCase() {
        QVERIFY2(!ServerProcess::program().isEmpty(), "ANTICOAG_SERVER_BIN not set");
        QVERIFY2(server.start(), qPrintable(server.error()));
        SharedBroker()->SetAccessVerifyCodes("DEMOPROV1;PROVIDER#1");
        QVERIFY(OpenServerSession("QXAM ANTICOAGULATION CONTEXT",
                                  {"S=127.0.0.1", QStringLiteral("P=%1").arg(server.port())}));
        // The dialog is checked against this window's frame for width and centre, so it must be
        // shown and be clearly wider than the dialog's 640 pixels to leave room for widening.
        mainWindow.resize(1200, 800);
        mainWindow.show();
    }

    void theWindowAsItOpens() {
        auto dialog = open(true);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Lookup Diagnosis"));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog->width() >= 640 && dialog->height() >= 480);
        QCOMPARE(control<QLabel>(*dialog, QStringLiteral("lblSearch"))->text(),
                 QStringLiteral("Search for &Diagnosis:"));
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdSearch"))->isDefault());
        QVERIFY(!control<QLabel>(*dialog, QStringLiteral("lblSelect"))->isVisible());
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible());
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled());
        // With ICD-10-CM the flag is set before any search has been made, although the button for
        // extending is hidden.
        QVERIFY(dialog->FExtend);
        QCOMPARE(control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->toolTip(),
                 QStringLiteral("Search ICD-10-CM Diagnoses..."));
        QVERIFY(!control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->ShowTargetCode());
        // The second dialog is a temporary that lives until the comparison is done, which is long
        // enough to read its label. It shows that the caption for the target code depends on the
        // ICD-10-CM argument.
        QCOMPARE(open(false)->tgfLex->TargetTitle->text(), QStringLiteral("ICD-9-CM:  "));
    }

    void anEmptySearchAsksForATerm() {
        auto dialog = open(true);
        MessageBoxResponder responder;
        // The answer has to be set up before the click, because the message box opens while the
        // click is still being handled.
        responder.answer(MessageButton::Ok, "Enter a term to search for, then click \"SEARCH\"");
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdSearch")), Qt::LeftButton);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Information"));
    }

    void aDiagnosisFoundChosenAndGivenBack() {
        auto dialog = open(true);
        search(*dialog, "atrial fibrillation");
        // Only the end of the status is compared, so the number of matches may change with the
        // server's data without breaking the test.
        QVERIFY2(control<QLabel>(*dialog, QStringLiteral("lblStatus"))
                     ->text()
                     .endsWith(" matches found by ICD-10-CM Diagnoses Search."),
                 qPrintable(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text()));
        QVERIFY(control<QLabel>(*dialog, QStringLiteral("lblSelect"))->isVisible());
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible());
        TLexTreeNode *code = nodeWithCode(control<QTreeWidget>(*dialog, QStringLiteral("tv")), "I48.91");
        QVERIFY(code);
        QCOMPARE(code->text(0), QStringLiteral("Unspecified atrial fibrillation"));
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdOK"))
                     ->isEnabled()); // no term reads exactly "atrial fibrillation"

        // The node may lie below the visible part of a long list. It is scrolled into view first,
        // since visualItemRect gives its place relative to the viewport, and the click is sent to
        // the viewport at that point.
        control<QTreeWidget>(*dialog, QStringLiteral("tv"))->scrollToItem(code);
        const QRect place = control<QTreeWidget>(*dialog, QStringLiteral("tv"))->visualItemRect(code);
        QTest::mouseClick(control<QTreeWidget>(*dialog, QStringLiteral("tv"))->viewport(), Qt::LeftButton, {},
                          place.center());
        QCOMPARE(control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->DescText->text(),
                 QStringLiteral("Unspecified atrial fibrillation"));
        QCOMPARE(control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->CodeTitle->text(),
                 QStringLiteral("ICD-10-CM:  "));
        QCOMPARE(control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->CodeText->text(),
                 QStringLiteral("I48.91"));
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled() &&
                control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isDefault());
        saveScreenshot(dialog.get(), "lookup_diagnosis_atrial_fibrillation");

        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The value has four pieces separated by "^": code, term text, the node's CodeIEN and the
        // code system. The third is taken from the node instead of being written out here; the
        // node is still there to read because the dialog has been closed but not deleted.
        QCOMPARE(dialog->FCode, QStringLiteral("I48.91^Unspecified atrial fibrillation^") + code->CodeIEN +
                                    QStringLiteral("^ICD-10-CM"));
    }

    // A term whose full text equals the search, ignoring case, is selected without a click and OK
    // is enabled at once. "atrial fibrillation" alone does not do this with ICD-10-CM, as the test
    // before shows.
    void anExactTermIsSelected() {
        auto dialog = open(true);
        search(*dialog, "unspecified atrial FIBRILLATION");
        TLexTreeNode *selected = control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->SelectedNode();
        QVERIFY(selected);
        QCOMPARE(selected->Code, QStringLiteral("I48.91"));
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled());
    }

    void theLimitOnMatches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // "fracture" matches about 20,000 ICD-10-CM terms; "lower" 4,741, the most of any one
        // word under the limit.
        QTest::newRow("far too many") << "fracture" << true;
        QTest::newRow("just under the limit") << "lower" << false;
    }

    void theLimitOnMatches() {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        auto dialog = open(true);
        MessageBoxResponder responder;
        // An answer is set up only for the row that expects a box; the other row must end with no
        // boxes at all.
        if (refused)
            responder.answer(MessageButton::Ok);
        search(*dialog, text);
        QCOMPARE(responder.boxes().size(), refused ? 1 : 0);
        if (refused) {
            const MessageBoxResponder::Box box = responder.boxes()[0];
            QCOMPARE(box.caption, QStringLiteral("Refine Search"));
            // The number of records stands between the two parts compared and is left unchecked,
            // so it may vary with the data.
            QVERIFY2(
                box.text.startsWith("Your search 'fracture' matched ") &&
                    box.text.endsWith(" records, too many to display.\r\n\r\nSuggestions:\r\n    *   Refine "
                                      "your search by adding more words\r\n    *   Try different keywords"),
                qPrintable(box.text));
            // A refused search leaves nothing behind: no status text and no partial list.
            QCOMPARE(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text(), QString());
            QCOMPARE(control<QTreeWidget>(*dialog, QStringLiteral("tv"))->topLevelItemCount(), 0);
        } else {
            saveScreenshot(dialog.get(), "lookup_diagnosis_widened");
            const int shown = control<QTreeWidget>(*dialog, QStringLiteral("tv"))->topLevelItemCount();
            // The 4,741 matches for "lower" fall inside this range, which leaves some room for the
            // data to change. The lower bound shows that the list was not cut short, the upper one
            // that it stayed within the limit.
            QVERIFY(shown > 4500 && shown <= 5000);
            QCOMPARE(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text(),
                     QString::number(shown) + " matches found by ICD-10-CM Diagnoses Search.");
            // Widened for the longest term, never beyond the main window, and centred on it.
            QVERIFY(dialog->width() > 640 &&
                    dialog->frameGeometry().width() <= mainWindow.frameGeometry().width());
            // One pixel of difference is allowed because the centre of a rectangle is rounded to
            // whole pixels.
            QVERIFY(qAbs(dialog->frameGeometry().center().x() - mainWindow.frameGeometry().center().x()) <=
                    1);
        }
    }

    // Without ICD-10-CM the search looks at clinical terms first. The single SNOMED CT match is
    // selected without a click and shows the ICD-9-CM code it maps to, 427.31, as its target. The
    // user may take it or go on to the ICD-9-CM terms with the extend button, which then
    // disappears together with the target code.
    void withoutIcd10AClinicalTermMayBeExtended() {
        auto dialog = open(false);
        search(*dialog, "atrial fibrillation");
        QCOMPARE(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text(),
                 QStringLiteral("1 matches found."));
        TLexTreeNode *selected = control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->SelectedNode();
        QVERIFY(selected);
        QCOMPARE(selected->CodeSys, QStringLiteral("SNOMED CT"));
        QCOMPARE(control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->TargetText->text(),
                 QStringLiteral("427.31"));
        QVERIFY(control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->ShowTargetCode());
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible() &&
                control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isEnabled());
        saveScreenshot(dialog.get(), "lookup_diagnosis_clinical_term");

        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch")), Qt::LeftButton);
        QVERIFY2(control<QLabel>(*dialog, QStringLiteral("lblStatus"))
                     ->text()
                     .endsWith(" matches found by ICD-9-CM Diagnoses Search."),
                 qPrintable(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text()));
        QVERIFY(nodeWithCode(control<QTreeWidget>(*dialog, QStringLiteral("tv")), "427.31"));
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible());
        QVERIFY(!control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->ShowTargetCode());
        // The flag reads false although extended results are on show, so it cannot be used to tell
        // which kind of search filled the tree.
        QVERIFY(!dialog->FExtend);
    }

    // For a clinical term the first piece is the mapped ICD-9-CM code, 415.19, while the third and
    // fourth are the SNOMED CT code 59282003 and its system. Whoever reads the value must not take
    // the first piece to belong to the system named in the last.
    void aClinicalTermGivesBackItsIcdCode() {
        auto dialog = open(false);
        search(*dialog, "pulmonary embolism");
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled());
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(dialog->FCode,
                 QStringLiteral("415.19^Pulmonary embolism (SNOMED CT 59282003)^59282003^SNOMED CT"));
    }

    // When no clinical term matches, the same click carries on into ICD-9-CM, so there is nothing
    // left to extend and the button stays hidden.
    void withoutIcd10NoClinicalTermGoesOnToIcd9() {
        auto dialog = open(false);
        search(*dialog, "cholera");
        QVERIFY2(control<QLabel>(*dialog, QStringLiteral("lblStatus"))
                     ->text()
                     .endsWith(" matches found by ICD-9-CM Diagnoses Search."),
                 qPrintable(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text()));
        QVERIFY(nodeWithCode(control<QTreeWidget>(*dialog, QStringLiteral("tv")), "001.0"));
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible());
    }

    void aCodeSearchNeverOffersExtendSearch_data() {
        QTest::addColumn<bool>("icd10");
        QTest::newRow("with ICD-10-CM") << true;
        QTest::newRow("without ICD-10-CM") << false;
    }

    void aCodeSearchNeverOffersExtendSearch() {
        QFETCH(bool, icd10);
        auto dialog = open(icd10);
        search(*dialog, "427.31");
        // Both states are checked because a hidden button can still be enabled in Qt.
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible() &&
                !control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isEnabled());
        // Without ICD-10-CM the code is found as a term. With it, 427.31 belongs to the older
        // system, so the status names the diagnosis instead.
        if (!icd10)
            QVERIFY(nodeWithCode(control<QTreeWidget>(*dialog, QStringLiteral("tv")), "427.31"));
        else
            QCOMPARE(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text(),
                     QStringLiteral("427.31 is an ICD-9-CM code: Atrial fibrillation"));
    }

    // As a new user would: each search leads to the right code in at most one more step.
    void eachSearchLeadsToTheIndication_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");   // the start of the code of the first term shown
        QTest::addColumn<QString>("status"); // the start of the status after the search
        QTest::addColumn<QString>("offer");  // the caption of the further step; "" none
        QTest::newRow("mechanical heart valve") << "mechanical heart valve"
                                                << "Z95.2"
                                                << ""
                                                << "";
        QTest::newRow("MVR") << "MVR"
                             << "Z95.2"
                             << ""
                             << "";
        QTest::newRow("AF") << "AF"
                            << "I48"
                            << ""
                            << "";
        // The misspelling, with a single "l", is deliberate: it must match nothing so that the
        // corrected word is offered.
        QTest::newRow("fibrilation") << "fibrilation"
                                     << "I48"
                                     << "0 matches found"
                                     << "Did you &mean: fibrillation?";
        QTest::newRow("427.31") << "427.31"
                                << "I48"
                                << "427.31 is an ICD-9-CM code: Atrial fibrillation"
                                << "Search &words: Atrial fibrillation";
    }

    // Rows without an offer go straight to the check of the first term; the others first take the
    // offered step. The status is compared only when there is an offer, so a status given in a row
    // without one would not be tested.
    void eachSearchLeadsToTheIndication() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, status);
        QFETCH(QString, offer);
        auto dialog = open(true);
        search(*dialog, text);
        const QString shot = QStringLiteral("lookup_diagnosis_") + text.simplified().replace(u' ', u'_');
        if (!offer.isEmpty()) {
            QVERIFY2(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text().startsWith(status),
                     qPrintable(control<QLabel>(*dialog, QStringLiteral("lblStatus"))->text()));
            QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdSuggestion"))->isVisible() &&
                    control<QPushButton>(*dialog, QStringLiteral("cmdSuggestion"))->isDefault());
            // The "&" that marks the shortcut key is part of the button's text, so the expected
            // captions in the table have to contain it.
            QCOMPARE(control<QPushButton>(*dialog, QStringLiteral("cmdSuggestion"))->text(), offer);
            saveScreenshot(dialog.get(), shot + "_offer");
            // The key goes to the search field, not to the button; it works because the offer has
            // become the default button.
            QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")),
                            Qt::Key_Return); // Enter takes the offer
            QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdSuggestion"))->isVisible());
        }
        QTreeWidget *tree = control<QTreeWidget>(*dialog, QStringLiteral("tv"));
        QVERIFY(tree->topLevelItemCount() > 0);
        auto *first = static_cast<TLexTreeNode *>(tree->topLevelItem(0));
        // A prefix is enough here: "I48" accepts any atrial fibrillation code that comes first,
        // such as I48.91.
        QVERIFY2(first->Code.startsWith(code), qPrintable(first->Code + u' ' + first->text(0)));
        saveScreenshot(dialog.get(), shot);
    }

    // A term found through a synonym has " * synonym for MVR" added in the tree only. The
    // description below the tree and the value given back carry the plain term, so the marker
    // never reaches the caller.
    void aSynonymsTermIsMarkedAndGivesBackItsOwnText() {
        auto dialog = open(true);
        search(*dialog, "MVR");
        TLexTreeNode *valve = nodeWithCode(control<QTreeWidget>(*dialog, QStringLiteral("tv")), "Z95.2");
        QVERIFY(valve);
        QCOMPARE(valve->text(0), QStringLiteral("Presence of prosthetic heart valve * synonym for MVR"));
        control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->SetSelectedNode(valve);
        QCOMPARE(control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->DescText->text(),
                 QStringLiteral("Presence of prosthetic heart valve"));
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY2(dialog->FCode.startsWith("Z95.2^Presence of prosthetic heart valve^"),
                 qPrintable(dialog->FCode));
    }

    // The answers are stored as int because the column is declared as int, hence the casts.
    void aComplicationCodeAsksOnce_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("filed") << int(MessageButton::Yes);
        QTest::newRow("not filed") << int(MessageButton::No);
    }

    void aComplicationCodeAsksOnce() {
        QFETCH(int, answer);
        auto dialog = open(true);
        search(*dialog, "T82.01");
        TLexTreeNode *complication =
            nodeWithCode(control<QTreeWidget>(*dialog, QStringLiteral("tv")), "T82.01XA");
        QVERIFY(complication);
        control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->SetSelectedNode(complication);
        MessageBoxResponder responder;
        responder.answer(answer, "This is a complication code. File it as the indication?");
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].caption, QStringLiteral("Complication Code"));
        if (answer == MessageButton::Yes) {
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QVERIFY(dialog->FCode.startsWith("T82.01XA^"));
        } else {
            // Answering No keeps the dialog open with no value set, so that another term can be
            // chosen.
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->FCode, QString());
        }
    }
    // A term with sub-terms can be opened but not chosen: OK stays disabled while it is selected
    // and a double click does not close the dialog. The test goes down from I26 through I26.9 to
    // I26.99, which can be accepted.
    void aPlusTermOpensAndCannotBeAccepted() {
        auto dialog = open(true);
        search(*dialog, "pulmonary embolism");
        QTreeWidget *tree = control<QTreeWidget>(*dialog, QStringLiteral("tv"));
        TLexTreeNode *category = nodeWithCode(tree, "I26");
        QVERIFY(category && category->hasSubTerms());
        // Until a term is expanded, one placeholder child stands in for its sub-terms.
        QCOMPARE(childTexts(category), QStringList{"Searching..."});
        control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->SetSelectedNode(category);
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled());
        tree->scrollToItem(category);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(category).center());
        QVERIFY(dialog->isVisible());

        // Expanding replaces the placeholder with the real sub-terms before the call returns. If
        // the double click has already opened the node, this call changes nothing, so the check
        // holds either way.
        category->setExpanded(true);
        // The extra parentheses keep the comma inside the braces from being read as a separator
        // between macro arguments.
        QCOMPARE(childTexts(category), (QStringList{"Pulmonary embolism with acute cor pulmonale",
                                                    "Pulmonary embolism without acute cor pulmonale"}));
        TLexTreeNode *without = childWithCode(category, "I26.9");
        QVERIFY(without && without->hasSubTerms());
        without->setExpanded(true);
        QVERIFY(childTexts(without).contains("Other pulmonary embolism without acute cor pulmonale"));
        TLexTreeNode *other = childWithCode(without, "I26.99");
        QVERIFY(other);
        tree->scrollToItem(other);
        saveScreenshot(dialog.get(), "lookup_diagnosis_expanded");
        control<TTreeGridFrame>(*dialog, QStringLiteral("tgfLex"))->SetSelectedNode(other);
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdOK"))->isEnabled());
        QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(dialog->FCode.startsWith("I26.99^Other pulmonary embolism without acute cor pulmonale^"));
    }

    // Opened without ICD-10-CM because only then is there an extend button to see vanish. The new
    // text is added to "heart" without clearing the field, so it is the edit itself that empties
    // the tree, hides the button and brings the dialog back to 640 pixels. Search becomes the
    // default button again, so Enter starts the new search.
    void typingClearsTheResults() {
        auto dialog = open(false);
        search(*dialog, "heart");
        QVERIFY(control<QTreeWidget>(*dialog, QStringLiteral("tv"))->topLevelItemCount() > 0);
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible());
        QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")), " failure");
        QCOMPARE(control<QTreeWidget>(*dialog, QStringLiteral("tv"))->topLevelItemCount(), 0);
        QVERIFY(!control<QLabel>(*dialog, QStringLiteral("lblSelect"))->isVisible());
        QVERIFY(!control<QPushButton>(*dialog, QStringLiteral("cmdExtendedSearch"))->isVisible());
        QVERIFY(control<QPushButton>(*dialog, QStringLiteral("cmdSearch"))->isDefault());
        QCOMPARE(dialog->width(), 640);
    }

    void theLookupTakesTheMainWindowsFont() {
        const QFont kept = mainWindow.font();
        QFont large = kept;
        large.setPointSize(16);
        mainWindow.setFont(large);
        int pointSize = 0;
        QSize size;
        QPoint centre;
        // The handler is set up before the call that opens the dialog, since that call does not
        // return until the dialog is closed; Cancel at the end is what lets it return.
        // Measurements are copied to locals, because the checks are made after the dialog has
        // gone.
        answerModal<TfrmGVXLex>([&](TfrmGVXLex *dialog) {
            QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")), "pulmonary embolism");
            QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")), Qt::Key_Return);
            pointSize = control<QLineEdit>(*dialog, QStringLiteral("txtSearch"))->font().pointSize();
            size = dialog->size();
            centre = dialog->frameGeometry().center();
            saveScreenshot(dialog, "lookup_diagnosis_large_font");
            QTest::mouseClick(control<QPushButton>(*dialog, QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        LookupIndicationDiagnosis(&mainWindow, true, "3241222");
        // The font is put back before any check, because a failing check leaves the test at once
        // and would pass the large font on to the tests that follow.
        mainWindow.setFont(kept);
        QCOMPARE(pointSize, 16);
        QVERIFY(size.width() >= 640 && size.height() >= 480);
        QVERIFY(qAbs(centre.x() - mainWindow.frameGeometry().center().x()) <= 1);
    }

    void theLookupGivesBackTheChoiceOrNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("chosen") << false;
        QTest::newRow("cancelled") << true;
    }

    // The full term is typed so that it is selected by the search alone, and OK can be clicked
    // with no further step. In the cancelled row a term is therefore selected too, yet the result
    // must be empty. The date has a decimal part here, which the lookup has to accept as well as
    // the plain form.
    void theLookupGivesBackTheChoiceOrNothing() {
        QFETCH(bool, cancel);
        answerModal<TfrmGVXLex>([cancel](TfrmGVXLex *dialog) {
            QTest::keyClicks(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")),
                             "unspecified atrial fibrillation");
            QTest::keyClick(control<QLineEdit>(*dialog, QStringLiteral("txtSearch")), Qt::Key_Return);
            QTest::mouseClick(cancel ? control<QPushButton>(*dialog, QStringLiteral("cmdCancel"))
                                     : control<QPushButton>(*dialog, QStringLiteral("cmdOK")),
                              Qt::LeftButton);
        });
        const QString value = LookupIndicationDiagnosis(&mainWindow, true, "3241222.1030");
        if (cancel)
            QCOMPARE(value, QString());
        else
            QVERIFY2(value.startsWith("I48.91^Unspecified atrial fibrillation^") &&
                         value.endsWith("^ICD-10-CM"),
                     qPrintable(value));
    }
};

// The generated main creates the application object before the test object, which the QMainWindow
// member needs. The .moc file is included because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestLexiconLookup)
#include "tst_notes_lexicon_lookup.moc"
