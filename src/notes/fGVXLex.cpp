/*
 * Runs a modal lexicon lookup: the user's words go to the server, the answers fill a tree, and the
 * term accepted there becomes the caller's text value. FExtend steers the search: it picks the
 * server call, the wording of the status line and whether target codes show. With ICD-10 a
 * diagnosis lookup stays extended; with ICD-9 it starts on clinical terms and goes on to the
 * extended search by itself when nothing is found, or by button. A search that finds little asks
 * the server for a hint, which can be offered as one more search.
 */
#include "fGVXLex.h"

#include "Hourglass.h"
#include "LexiconTerms.h"
#include "MessageBox.h"
#include "QXFn.h"
#include "QXNet.h"
#include "QZUtils.h"
#include "TreeGridFrame.h"
#include "Trpcb.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// The limit itself still passes: a count of 5000 is fetched, 5001 is turned away with advice to
// refine.
constexpr int tooManyMatches = 5000;
constexpr int leastWidth = 640;
constexpr int leastHeight = 480;
// A search that finds fewer terms than this asks the server what else it could mean.
constexpr qsizetype aHandful = 5;

QPushButton *button(QWidget *parent, const QString &caption, const char *name) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Qt makes a dialog's buttons auto-default, so the focused one would take Enter; here
    // SetDefault alone decides which button that is.
    b->setAutoDefault(false);
    return b;
}

// The search and the later request for a term's code both take the application from here, so the
// two agree. Applications without a case of their own, ProblemList among them, get the last code.
QString applicationCode(int lexApp) {
    switch (lexApp) {
    case LexApp::Diagnosis:
        return QStringLiteral("ICD");
    case LexApp::Procedure:
        return QStringLiteral("CHP");
    default:
        return QStringLiteral("KRZW");
    }
}

} // namespace

// A diagnosis lookup starts extended whatever the caller passes; for other applications extend
// decides. With ICD-9 the first edit or click on Search undoes that start, so clinical terms are
// searched first.
TfrmGVXLex::TfrmGVXLex(QWidget *owner, int lexApp, bool extend, bool i10Active, double date)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), FLexApp(lexApp), FDate(date),
      FI10Active(i10Active),
      FICDVersion(i10Active ? QStringLiteral("10D^ICD-10-CM") : QStringLiteral("ICD^ICD-9-CM")),
      FExtend(lexApp == LexApp::Diagnosis || extend) {
    setObjectName(QStringLiteral("frmGVXLex"));
    const bool procedure = lexApp == LexApp::Procedure;
    setWindowTitle(procedure ? QStringLiteral("Lookup Procedure") : QStringLiteral("Lookup Diagnosis"));
    setMinimumSize(leastWidth, leastHeight);

    lblSearch = new QLabel(procedure ? QStringLiteral("Search for &Procedure:")
                                     : QStringLiteral("Search for &Diagnosis:"),
                           this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(procedure ? QStringLiteral("Search for Procedure")
                                           : QStringLiteral("Search for Diagnosis"));
    lblSearch->setBuddy(txtSearch);
    cmdSearch = button(this, QStringLiteral("&Search"), "cmdSearch");
    lblSelect = new QLabel(QStringLiteral("Select from one of the &following items:"), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->hide();
    tgfLex = new TTreeGridFrame(this);
    lblSelect->setBuddy(tgfLex->tv);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAccessibleDescription(QStringLiteral("Search status"));
    lblStatus->setWordWrap(true);
    cmdExtendedSearch = button(this, QStringLiteral("&Extend Search"), "cmdExtendedSearch");
    cmdExtendedSearch->setToolTip(QStringLiteral("Search ") + VersionName() +
                                  QStringLiteral(" Diagnoses..."));
    cmdExtendedSearch->hide();
    cmdExtendedSearch->setEnabled(false);
    cmdSuggestion = button(this, QString(), "cmdSuggestion");
    cmdSuggestion->hide();
    cmdOK = button(this, QStringLiteral("&OK"), "cmdOK");
    cmdOK->setEnabled(false);
    cmdCancel = button(this, QStringLiteral("&Cancel"), "cmdCancel");

    // Showing: the code row always, the target code only for clinical terms mapped to ICD-9-CM.
    tgfLex->SetShowDescription(true);
    tgfLex->SetShowCode(true);
    tgfLex->SetShowTargetCode(!FI10Active);
    tgfLex->SetHorizPanelSpace(8);
    tgfLex->SetVertPanelSpace(4);
    tgfLex->TargetTitle->setText(VersionName() + QStringLiteral(":  "));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSearch);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    layout->addLayout(searchRow);
    layout->addWidget(lblSelect);
    layout->addWidget(tgfLex, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(cmdSuggestion);
    bottom->addWidget(cmdExtendedSearch);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    layout->addLayout(bottom);
    resize(leastWidth, leastHeight);
    SetDefault(cmdSearch);

    connect(txtSearch, &QLineEdit::textChanged, this, &TfrmGVXLex::txtSearchChange);
    connect(cmdSearch, &QPushButton::clicked, this, &TfrmGVXLex::cmdSearchClick);
    connect(cmdExtendedSearch, &QPushButton::clicked, this, &TfrmGVXLex::cmdExtendedSearchClick);
    connect(cmdSuggestion, &QPushButton::clicked, this, &TfrmGVXLex::cmdSuggestionClick);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmGVXLex::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmGVXLex::cmdCancelClick);
    connect(tgfLex->tv, &QTreeWidget::itemExpanded, this, &TfrmGVXLex::tvExpanding);
    connect(tgfLex, &TTreeGridFrame::nodeSelected, this, &TfrmGVXLex::tvSelect);
    // Clicking the row that is already current changes no selection in Qt, so clicks are routed to
    // tvSelect as well.
    connect(tgfLex->tv, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { tvSelect(static_cast<TLexTreeNode *>(item)); });
    // On a term with sub-terms a double-click is left to the tree, which opens or closes the node.
    connect(tgfLex->tv, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!static_cast<TLexTreeNode *>(item)->hasSubTerms())
            cmdOKClick();
    });
    tgfLex->tv->installEventFilter(this);
}

QString TfrmGVXLex::VersionName() const {
    return Piece(FICDVersion, u'^', 2);
}

bool TfrmGVXLex::ResultsShown() const {
    return tgfLex->tv->topLevelItemCount() > 0;
}

void TfrmGVXLex::SetDefault(QPushButton *button) {
    for (QPushButton *b : {cmdSearch, cmdOK, cmdSuggestion})
        b->setDefault(b == button);
}

// An edit makes the earlier results and offers stale, so they go together. Under ICD-9 the search
// also drops back to clinical terms; under ICD-10 FExtend keeps its value.
void TfrmGVXLex::txtSearchChange() {
    SetDefault(cmdSearch);
    cmdExtendedSearch->hide();
    cmdExtendedSearch->setEnabled(false);
    cmdSuggestion->hide();
    cmdSuggestion->setEnabled(false);
    if (!FI10Active)
        FExtend = false;
    if (ResultsShown()) {
        tgfLex->Clear();
        lblSelect->hide();
        cmdOK->setEnabled(false);
        // ShowMatches may have widened the window; only the width goes back, the height stays as
        // the user left it.
        resize(leastWidth, height());
    }
}

void TfrmGVXLex::cmdSearchClick() {
    if (!FI10Active && FLexApp == LexApp::Diagnosis)
        FExtend = false;
    // An extended search hides the target code row, so a plain one has to bring it back.
    tgfLex->SetShowTargetCode(!FI10Active);
    Search();
}

// Reached from the button and from ShowNoMatch. FExtend must be set before Search(), which reads
// it for the call, the wording and the hints; under ICD-9 it is taken back afterwards so that the
// next search starts plain.
void TfrmGVXLex::cmdExtendedSearchClick() {
    FExtend = true;
    Search();
    cmdExtendedSearch->hide();
    cmdExtendedSearch->setEnabled(false);
    if (!FI10Active)
        FExtend = false;
}

// Gives only the words for the status line; FetchTerms chooses the call separately. An extended
// ICD-10 search reads "Searching ICD-10-CM Diagnoses...".
QString TfrmGVXLex::SearchKind() const {
    if (FLexApp == LexApp::Diagnosis && FExtend)
        return VersionName() + QStringLiteral(" Diagnoses");
    if (FLexApp == LexApp::Diagnosis || FLexApp == LexApp::ProblemList)
        return QStringLiteral("SNOMED CT Concepts");
    if (FLexApp == LexApp::Procedure)
        return QStringLiteral("Current Procedural Terminology (CPT)");
    return QStringLiteral("Clinical Lexicon");
}

// An extended ICD-10 diagnosis search has its own call, with just the text and the date. Other
// searches, the extended ICD-9 one included, share the general call and pass FExtend along. The
// text is what the user typed or, from tvExpanding, a node's code.
QStringList TfrmGVXLex::FetchTerms(const QString &text) {
    if (FLexApp == LexApp::Diagnosis && FExtend && FI10Active)
        CallRpc(QStringLiteral("QXWLEX GETI10DX"), {text, FDate});
    else
        CallRpc(QStringLiteral("QXWGVX4 LEX"), {text, applicationCode(FLexApp), FDate, FExtend, true});
    return SharedBroker()->Results();
}

// Counts before fetching, so that too common a word does not bring its terms over. Under ICD-9
// this can run a second time inside itself: ShowNoMatch starts the extended search, which shows
// its own outcome and hints, and the outer run then skips ShowHints.
void TfrmGVXLex::Search() {
    const QString text = txtSearch->text();
    if (text.isEmpty()) {
        ShowMessageBox(QStringLiteral("Enter a term to search for, then click \"SEARCH\""),
                       QStringLiteral("Information"), MessageFlags::IconInformation);
        return;
    }
    const QString kind = SearchKind();
    // Optional, so that the hourglass can be ended before a message box waits for the user.
    std::optional<THourglass> hourglass(std::in_place);
    cmdSuggestion->hide();
    cmdSuggestion->setEnabled(false);
    lblStatus->setText(QStringLiteral("Searching ") + kind + QStringLiteral("..."));
    // Painted at once, because the server calls below come before control returns to the event
    // loop.
    lblStatus->repaint();
    const int count = CallRpcValue(QStringLiteral("QXWLEX GETFREQ"), {text.toUpper()}).toInt();
    if (count > tooManyMatches) {
        lblStatus->clear();
        hourglass.reset();
        ShowMessageBox(
            QStringLiteral("Your search '") + text + QStringLiteral("'") + QStringLiteral(" matched ") +
                QString::number(count) +
                QStringLiteral(" records, too many to display.\r\n\r\nSuggestions:\r\n    *   Refine "
                               "your search by adding more words\r\n    *   Try different keywords"),
            QStringLiteral("Refine Search"), MessageFlags::IconInformation);
        return;
    }
    const QStringList lines = FetchTerms(text.toUpper());
    // The comma yields false after ShowMatches, which returns nothing, so wentOn is true only when
    // ShowNoMatch ran the extended search.
    const bool wentOn = IsNoLexMatch(lines) ? ShowNoMatch(kind) : (ShowMatches(lines, kind), false);
    // Only clinical terms carry a target code; the diagnoses of an extended search have none.
    if (FExtend)
        tgfLex->SetShowTargetCode(false);
    if (!wentOn)
        ShowHints(text, IsNoLexMatch(lines) ? 0 : lines.size());
}

// Four matches or fewer bring a hint; five or more, and procedures, do not. A code of the other
// code set outranks a spelling: when otherCode is filled, the spelling is not looked at, and a
// search is offered only if wordsHere has words for it.
void TfrmGVXLex::ShowHints(const QString &text, qsizetype found) {
    if (found >= aHandful || FLexApp == LexApp::Procedure)
        return;
    const QString codeSys =
        FLexApp == LexApp::Diagnosis && FExtend ? VersionName() : QStringLiteral("SNOMED CT");
    CallRpc(QStringLiteral("QXAMLEX HINTS"), {text.toUpper(), codeSys});
    const LexSearchHint hint = LexHintFromLines(SharedBroker()->Results());
    if (!hint.otherCode.isEmpty()) {
        lblStatus->setText(hint.otherCode + QStringLiteral(" is an ") + hint.otherCodeSys +
                           QStringLiteral(" code: ") + hint.otherText);
        if (!hint.wordsHere.isEmpty())
            OfferSearch(hint.wordsHere, QStringLiteral("Search &words: ") + hint.wordsHere);
    } else if (!hint.spelling.isEmpty()) {
        OfferSearch(hint.spelling, QStringLiteral("Did you &mean: ") + hint.spelling + u'?');
    }
}

void TfrmGVXLex::OfferSearch(const QString &text, const QString &caption) {
    // Kept apart from the caption, which adds a lead-in and a shortcut mark, so that the click
    // searches for the bare words.
    FSuggestedSearch = text;
    cmdSuggestion->setText(caption);
    cmdSuggestion->show();
    cmdSuggestion->setEnabled(true);
    // Enter takes the offer, unless a term found is already chosen.
    if (!cmdOK->isDefault())
        SetDefault(cmdSuggestion);
}

void TfrmGVXLex::cmdSuggestionClick() {
    // Setting a different text runs txtSearchChange at once, which clears the old results and
    // hides this offer before the new search starts.
    txtSearch->setText(FSuggestedSearch);
    cmdSearchClick();
}

void TfrmGVXLex::ShowMatches(const QStringList &lines, const QString &kind) {
    const QString ending =
        FExtend ? QStringLiteral(" by ") + kind + QStringLiteral(" Search.") : QStringLiteral(".");
    lblStatus->setText(QString::number(lines.size()) + QStringLiteral(" matches found") + ending);
    tgfLex->SetTerms(LexTreeFromLines(lines));
    WidenToTerms();
    lblSelect->show();
    tgfLex->tv->setEnabled(true);
    tgfLex->tv->setFocus();
    // A term matching the typed text is selected straight away and OK enabled for it, unless it
    // has sub-terms. Without a match exact is null and OK is disabled.
    TLexTreeNode *exact = tgfLex->FindNode(txtSearch->text());
    tgfLex->SetSelectedNode(exact);
    cmdOK->setEnabled(exact && !exact->hasSubTerms());
    if (FLexApp == LexApp::Diagnosis && !FExtend && !isNumeric(txtSearch->text())) {
        cmdExtendedSearch->show();
        cmdExtendedSearch->setEnabled(true);
    }
    // The focus is now in the tree, where Enter should not run the same search again.
    cmdSearch->setDefault(false);
}

// Empties the tree and returns the user to the search field with the text selected for retyping. A
// plain diagnosis search then goes on to the extended one; FExtend is true during that second run,
// so finding nothing again returns false instead of looping.
bool TfrmGVXLex::ShowNoMatch(const QString &kind) {
    const QString ending =
        FExtend ? QStringLiteral(" by ") + kind + QStringLiteral(" Search.") : QStringLiteral(".");
    lblStatus->setText(QStringLiteral("0 matches found") + ending);
    lblSelect->hide();
    txtSearch->selectAll();
    txtSearch->setFocus();
    cmdOK->setEnabled(false);
    tgfLex->tv->setEnabled(false);
    tgfLex->Clear();
    SetDefault(cmdSearch);
    if (FLexApp != LexApp::Diagnosis || FExtend)
        return false;
    cmdExtendedSearchClick();
    return true;
}

// The width is capped by the main window's, or the screen's without a parent, but stays at
// leastWidth or more. With a widest text of 900, a window of 640 and a viewport of 600, wanted is
// 900 + 30 + 640 - 600 = 970: a main window of 1200 gives 970, one of 800 gives 800, one of 500
// gives 640.
void TfrmGVXLex::WidenToTerms() {
    QWidget *mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = mainWindow ? mainWindow->frameGeometry() : screen()->availableGeometry();
    // The tree's text plus the room the window keeps around the tree's viewport.
    const int wanted = tgfLex->WidestTermText() + 30 + width() - tgfLex->tv->viewport()->width();
    const int newWidth = std::min(std::max(wanted, leastWidth), std::max(area.width(), leastWidth));
    resize(newWidth, height());
    move(area.left() + (area.width() - frameGeometry().width()) / 2, y());
}

// Sub-terms are fetched when a node is opened, with its code as the search text; SubTermsLoaded
// keeps a later opening from asking again.
void TfrmGVXLex::tvExpanding(QTreeWidgetItem *item) {
    auto *node = static_cast<TLexTreeNode *>(item);
    if (!node->hasSubTerms() || node->SubTermsLoaded)
        return;
    THourglass hourglass;
    const bool extend = FExtend;
    // FetchTerms reads FExtend, so it is raised for this one call and put back at once; left
    // raised, a plain ICD-9 lookup would pass for an extended one.
    FExtend = true;
    const QStringList lines = FetchTerms(node->Code);
    FExtend = extend;
    // Sub-terms are shown as one level under the node, whatever parent numbers they carry.
    QList<LexTreeEntry> entries;
    if (!IsNoLexMatch(lines))
        for (const QString &line : lines) {
            LexTreeEntry entry{LexTermFromLine(line), {}};
            // The placeholder child makes a sub-term with sub-terms of its own openable before
            // they are fetched.
            if (entry.term.hasSubTerms())
                entry.children.append({SearchingPlaceholder(), {}});
            entries.append(entry);
        }
    SortLexTree(entries);
    tgfLex->SetSubTerms(node, entries);
    tgfLex->tv->viewport()->update();
}

// A term with sub-terms can only be opened further, not accepted. Choosing one disables OK but
// leaves the default button where it was.
void TfrmGVXLex::tvSelect(TLexTreeNode *node) {
    const bool acceptable = node && !node->hasSubTerms();
    cmdOK->setEnabled(acceptable);
    if (acceptable)
        SetDefault(cmdOK);
}

// Applies the rule of tvSelect without touching the default button, so that a mere change of focus
// does not alter what Enter does.
void TfrmGVXLex::EnableOKForSelection() {
    const TLexTreeNode *node = tgfLex->SelectedNode();
    cmdOK->setEnabled(node && !node->hasSubTerms());
}

bool TfrmGVXLex::eventFilter(QObject *watched, QEvent *event) {
    if (watched == tgfLex->tv && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        EnableOKForSelection();
    return QDialog::eventFilter(watched, event);
}

// Checks the selection again because a double-click comes here without passing OK's enabled state.
// Declining the complication question leaves the dialog open. FCode is written just before
// accept(), so closing with Escape gives the caller an empty value.
void TfrmGVXLex::cmdOKClick() {
    const TLexTreeNode *node = tgfLex->SelectedNode();
    if (!node || node->hasSubTerms())
        return;
    const LexTermFields term = node->fields();
    // A complication of a device is seldom why a patient takes an anticoagulant, and its words
    // come up in the searches for the valve itself.
    if (FLexApp == LexApp::Diagnosis && IsDeviceComplicationCode(term.CodeSys, term.Code) &&
        ShowMessageBox(QStringLiteral("This is a complication code. File it as the indication?"),
                       QStringLiteral("Complication Code"),
                       MessageFlags::YesNo | MessageFlags::IconQuestion) != MessageButton::Yes)
        return;
    FCode = LexTermValue(term, FLexApp);
    // When the term itself yields no value, the server is asked for its code by KUID.
    if (FCode.isEmpty())
        FCode = LexCodeValue(CallRpcValue(QStringLiteral("QXWGVX LEXCODE"),
                                          {term.KUID.toLongLong(), applicationCode(FLexApp), FDate}),
                             term);
    accept();
}

void TfrmGVXLex::cmdCancelClick() {
    FCode.clear();
    reject();
}

QString ShowLexiconLookup(QWidget *owner, int lexApp, bool extend, bool i10Active, const QString &message,
                          double date) {
    TfrmGVXLex dialog(owner, lexApp, extend, i10Active, date);
    ScaleFormToMainFont(&dialog);
    if (!message.isEmpty())
        dialog.lblStatus->setText(message);
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    dialog.exec();
    return dialog.FCode;
}

// Passing false for extend changes nothing here: the constructor starts a diagnosis lookup
// extended anyway.
QString LookupIndicationDiagnosis(QWidget *owner, bool icd10Active, const QString &encounterDateTime) {
    return ShowLexiconLookup(owner, LexApp::Diagnosis, false, icd10Active, {},
                             ServerDateTextToNumber(encounterDateTime));
}
