// Building the main window's controls: the banner, the six pages and their inner pages.
#include "fAnticoagulator.h"

#include "Clock.h"
#include "QXCtrls.h"
#include "uInit.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Every control carries its member's name, so that tests and the accessibility layer find it.
template <typename W> W *named(W *widget, const char *name) {
    // The widget is returned with its own type, so that one expression can create it, name it and
    // assign it to a typed member. The name is copied into a QString, so the caller's buffer need
    // only last for the call; the dosing loop in CreateInformationPage relies on that.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The parent owns the label, but the caller still has to add it to a layout; without that it would
// sit unplaced in its parent's top left corner.
QLabel *label(const QString &text, const char *name, QWidget *parent) {
    return named(new QLabel(text, parent), name);
}

QGroupBox *box(const QString &title, const char *name, QWidget *parent) {
    return named(new QGroupBox(title, parent), name);
}

// Read-only stops typing, but the text can still be selected, copied and set from code, which a
// disabled field would not allow the user to do as freely.
QLineEdit *edit(const char *name, QWidget *parent, bool readOnly = false) {
    auto *e = named(new QLineEdit(parent), name);
    e->setReadOnly(readOnly);
    return e;
}

// A date edit has no blank state, so a field the user never touched reads as today's date. Code
// that needs to know whether a date was really chosen cannot tell from the value alone.
QDateEdit *datePicker(const char *name, QWidget *parent) {
    auto *d = named(new QDateEdit(parent), name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setDate(Clock::today());
    return d;
}

// Serves both as the column headings and as the endings of the dosing fields' object names, in the
// index order of edtCT and edtCM. Index 3 gives the heading "Wed" and the names "edtCTWed" and
// "edtCMWed", so changing a text here also renames two controls.
const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

} // namespace

// Builds the menus, then the banner, then the six pages in tab order, and installs the event
// filters last. The control pointers have no initial value in the class, so none may be used
// before the function that creates its control has run. The labels that show patient data stay
// empty here, because no server call is made while the controls are built.
TfrmAnticoagulate::TfrmAnticoagulate(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmAnticoagulate"));
    setWindowTitle(QStringLiteral("Anticoagulation Flow Sheet"));
    CreateMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    CreateBanner();
    layout->addWidget(pnlTop);

    pcMain = named(new QTabWidget(central), "pcMain");
    pcMain->setTabPosition(QTabWidget::South);
    // The page functions return widgets without a parent, and addTab makes the tab widget their
    // owner. Assigning the member inside the argument keeps a pointer to the page, so that a page
    // can be chosen by pointer and not by its position in the bar.
    pcMain->addTab(tsDem = CreateDemographicsPage(), QStringLiteral("Demographics"));
    pcMain->addTab(tsUp = CreatePreferencesPage(), QStringLiteral("Pt Preferences"));
    pcMain->addTab(tsFlow = CreateFlowsheetPage(), QStringLiteral("Flowsheet"));
    pcMain->addTab(tsInfo = CreateInformationPage(), QStringLiteral("Enter Information"));
    pcMain->addTab(tsExit = CreateExitPage(), QStringLiteral("Exit"));
    pcMain->addTab(tsSTAT = CreateUtilitiesPage(), QStringLiteral("Utilities"));
    // Connected only after the pages are in: adding the first tab already changes the current
    // index from -1 to 0 and would call SetNormalWindow in the middle of construction. Later calls
    // are cheap, since that method returns at once when the window no longer stays on top.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { SetNormalWindow(); });
    layout->addWidget(pcMain, 1);
    setCentralWidget(central);
    // Both combo boxes are created by CreatePreferencesPage, so this has to follow the page
    // building. The casts give the braced list a single element type, which the loop needs to
    // deduce it.
    for (QWidget *w : {tsDem, static_cast<QWidget *>(cbxINRGoal), static_cast<QWidget *>(cbxIndic)})
        w->installEventFilter(this);
    // An event filter sees only the events sent to the object it is installed on. Keys typed into
    // a combo box's edit field go to that inner widget, so it needs a filter of its own.
    for (QWidget *w : {cbxINRGoal->EditBox(), cbxIndic->EditBox()})
        w->installEventFilter(this);
    resize(820, 640);
}

// A window can be destroyed without having been closed, for instance when the start-up stopped,
// and then CloseSession has not stopped the timer.
TfrmAnticoagulate::~TfrmAnticoagulate() {
    // The timer's hooks call into this window.
    StopInactivityTimer();
}

// Lays the banner out in three columns: name and notices, contact information, last INR. Unlike
// the page functions it returns nothing but sets pnlTop, which the constructor adds to its layout
// right afterwards; the layout then makes the central widget its parent.
void TfrmAnticoagulate::CreateBanner() {
    pnlTop = named(new QWidget(this), "pnlTop");
    auto *grid = new QGridLayout(pnlTop);
    grid->setContentsMargins(2, 2, 2, 2);

    lblPtName = label(QString(), "lblPtName", pnlTop);
    QFont bold = lblPtName->font();
    bold.setBold(true);
    // Scaled from the label's own font and not set to a fixed size, so the name keeps its
    // proportion when the desktop font changes: 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblPtName->setFont(bold);
    lblBannerIndic = label(QString(), "lblBannerIndic", pnlTop);
    lblBannerGoal = label(QString(), "lblBannerGoal", pnlTop);
    lblBannerClinic = label(QString(), "lblBannerClinic", pnlTop);
    lblComplex = label(QStringLiteral("Complex Patient"), "lblComplex", pnlTop);
    lblComplex->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    // Hidden until it applies. A hidden widget takes no room in its layout, so the notices that do
    // show close up to the left, against the stretch at the end of the row.
    lblComplex->hide();
    lblAgreement = label(QString(), "lblAgreement", pnlTop);
    lblMsgPermission = label(QString(), "lblMsgPermission", pnlTop);
    lblMsgPermission->setWordWrap(true);
    lblAMMeds = label(QStringLiteral("Takes AM meds"), "lblAMMeds", pnlTop);
    lblAMMeds->hide();
    lblIncomplete = label(QStringLiteral("Incomplete Entry"), "lblIncomplete", pnlTop);
    lblIncomplete->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    lblIncomplete->hide();

    auto *left = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(lblPtName), static_cast<QWidget *>(lblBannerIndic),
                       static_cast<QWidget *>(lblBannerGoal), static_cast<QWidget *>(lblBannerClinic),
                       static_cast<QWidget *>(lblAgreement), static_cast<QWidget *>(lblMsgPermission)})
        left->addWidget(w);
    auto *notices = new QHBoxLayout;
    notices->addWidget(lblComplex);
    notices->addWidget(lblAMMeds);
    notices->addWidget(lblIncomplete);
    notices->addStretch();
    left->addLayout(notices);
    left->addStretch();
    grid->addLayout(left, 0, 0);

    gbxContact = box(QStringLiteral("Official Contact Information"), "gbxContact", pnlTop);
    auto *contact = new QVBoxLayout(gbxContact);
    contact->setSpacing(0);
    lblSadr1 = label(QString(), "lblSadr1", gbxContact);
    lblSadr2 = label(QString(), "lblSadr2", gbxContact);
    lblSadr3 = label(QString(), "lblSadr3", gbxContact);
    lblCSZ = label(QString(), "lblCSZ", gbxContact);
    lblHomePhone = label(QStringLiteral("Home Phone:"), "lblHomePhone", gbxContact);
    lblWorkPhone = label(QStringLiteral("Work Phone:"), "lblWorkPhone", gbxContact);
    for (QLabel *l : {lblSadr1, lblSadr2, lblSadr3, lblCSZ, lblHomePhone, lblWorkPhone})
        contact->addWidget(l);
    grid->addWidget(gbxContact, 0, 1);

    pnlLastINR = named(new QWidget(pnlTop), "pnlLastINR");
    // A plain child widget lets its parent's background show through. With this on, a background
    // colour set in the panel's palette is really painted.
    pnlLastINR->setAutoFillBackground(true);
    auto *inr = new QVBoxLayout(pnlLastINR);
    lblLastINR = label(QStringLiteral("Last INR:"), "lblLastINR", pnlLastINR);
    lblINRval = label(QString(), "lblINRval", pnlLastINR);
    QFont big = lblINRval->font();
    big.setBold(true);
    // The same scaling as for the patient's name but stronger, so 10 points become 16 and the
    // value stands out from its caption and date.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lblINRval->setFont(big);
    lblINRdate = label(QString(), "lblINRdate", pnlLastINR);
    for (QLabel *l : {lblLastINR, lblINRval, lblINRdate}) {
        l->setAlignment(Qt::AlignCenter);
        inr->addWidget(l);
    }
    // Keeps the panel from shrinking to the width of its caption while the value and date are
    // still empty.
    pnlLastINR->setMinimumWidth(110);
    grid->addWidget(pnlLastINR, 0, 2);
    // Only the first column takes up extra width, so widening the window gives room to the name
    // and notices while the other two columns keep their preferred size.
    grid->setColumnStretch(0, 1);
}

// Puts the figures in a narrow left column and the INR chart in the wide right one. The figure
// labels are created empty, and the new patient panel is prepared here but kept hidden.
QWidget *TfrmAnticoagulate::CreateDemographicsPage() {
    auto *page = named(new QWidget, "tsDem");
    auto *grid = new QGridLayout(page);

    gbxPGoal = box(QStringLiteral("Percent in Goal (stable):"), "gbxPGoal", page);
    gbxPGoal->setToolTip(
        QStringLiteral("The stable figure leaves out visits in which the patient was considered complex."));
    auto *pgoal = new QVBoxLayout(gbxPGoal);
    lblPGoalCount = label(QString(), "lblPGoalCount", gbxPGoal);
    lblPGoal = label(QString(), "lblPGoal", gbxPGoal);
    pgoal->addWidget(lblPGoalCount);
    pgoal->addWidget(lblPGoal);

    gbxShowRate = box(QStringLiteral("Show Rate"), "gbxShowRate", page);
    auto *show = new QVBoxLayout(gbxShowRate);
    lblShowCount = label(QString(), "lblShowCount", gbxShowRate);
    lblShowRate = label(QString(), "lblShowRate", gbxShowRate);
    show->addWidget(lblShowCount);
    show->addWidget(lblShowRate);

    gbxHCT = box(QStringLiteral("Last HCT"), "gbxHCT", page);
    auto *hct = new QVBoxLayout(gbxHCT);
    lblHCT = label(QString(), "lblHCT", gbxHCT);
    lblHCTdate = label(QString(), "lblHCTdate", gbxHCT);
    hct->addWidget(lblHCT);
    hct->addWidget(lblHCTdate);

    btnRemind = named(new QPushButton(QStringLiteral("Set &Reminder"), page), "btnRemind");

    auto *figures = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(gbxPGoal), static_cast<QWidget *>(gbxShowRate),
                       static_cast<QWidget *>(gbxHCT), static_cast<QWidget *>(btnRemind)})
        figures->addWidget(w);
    figures->addStretch();
    grid->addLayout(figures, 0, 0);

    // The chart view takes ownership of the chart that CreateChart returns, so the chart must not
    // be deleted separately.
    chrtINREnter = named(new QChartView(CreateChart(), page), "chrtINREnter");
    chrtINREnter->setMinimumSize(420, 260);
    chrtINREnter->setRenderHint(QPainter::Antialiasing);
    // Lets the Tab key reach the chart as well as a click. FocusCurrentPage passes over widgets
    // that do not accept tab focus, so with a weaker policy it would skip the chart.
    chrtINREnter->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(chrtINREnter, 0, 1);

    pnlNewPt = box(QStringLiteral("New Patient Entry Instructions"), "pnlNewPt", page);
    auto *instructions = new QVBoxLayout(pnlNewPt);
    auto *text =
        new QLabel(QStringLiteral("This patient is new to the anticoagulation clinic.\n\n"
                                  "Fill in the fields marked with * on the Pt Preferences page, "
                                  "enter the first flow sheet entry on the Enter Information page, "
                                  "choose the next INR draw on the Exit page and complete the visit."),
                   pnlNewPt);
    text->setWordWrap(true);
    btnNewPtClose = named(new QPushButton(QStringLiteral("X"), pnlNewPt), "btnNewPtClose");
    btnNewPtClose->setFixedWidth(28);
    instructions->addWidget(btnNewPtClose, 0, Qt::AlignRight);
    instructions->addWidget(text);
    instructions->addStretch();
    pnlNewPt->hide();
    // The panel shares its cell with the chart, so when shown it lies over the chart and not
    // beside it. It is created after the chart view, which puts it on top; creating it earlier
    // would leave it behind.
    grid->addWidget(pnlNewPt, 0, 1);
    grid->setColumnStretch(1, 1);
    connect(btnNewPtClose, &QPushButton::clicked, this, &TfrmAnticoagulate::btnNewPtCloseClick);
    return page;
}

// Arranges the profile fields as a form on the left, the permissions and free texts on the right,
// and the two buttons in a row below both.
QWidget *TfrmAnticoagulate::CreatePreferencesPage() {
    auto *page = named(new QWidget, "tsUp");
    auto *grid = new QGridLayout(page);
    auto *form = new QFormLayout;

    lblSite = label(QStringLiteral("Clinic Name:"), "lblSite", page);
    cbxSite = named(new TQXComboBox(page), "cbxSite");
    cbxSite->setListItemsOnly(true);
    cbxSite->setPieces(QStringLiteral("1"));
    form->addRow(lblSite, cbxSite);

    lblAutoPrimary = label(QStringLiteral("Primary Indication:"), "lblAutoPrimary", page);
    lblAutoPrimaryText = label(QString(), "lblAutoPrimaryText", page);
    form->addRow(lblAutoPrimary, lblAutoPrimaryText);
    lblAutoSecondary = label(QStringLiteral("Secondary Indication:"), "lblAutoSecondary", page);
    lblAutoSecondaryText = label(QString(), "lblAutoSecondaryText", page);
    form->addRow(lblAutoSecondary, lblAutoSecondaryText);
    // These two rows start hidden, and the form closes the gap they leave. The caption "Primary
    // Indication:" also belongs to the row with the combo box below, so at first the user sees it
    // just once.
    for (QLabel *l : {lblAutoPrimary, lblAutoPrimaryText, lblAutoSecondary, lblAutoSecondaryText})
        l->hide();

    lblIndic = label(QStringLiteral("Primary Indication:"), "lblIndic", page);
    cbxIndic = named(new TQXComboBox(page), "cbxIndic");
    cbxIndic->setListItemsOnly(true);
    cbxIndic->setPieces(QStringLiteral("1"));
    edtICD9 = edit("edtICD9", page, true);
    edtICD9->setMaximumWidth(90);
    auto *indication = new QHBoxLayout;
    indication->addWidget(cbxIndic, 1);
    indication->addWidget(edtICD9);
    form->addRow(lblIndic, indication);

    lblINRGoal = label(QStringLiteral("INR Goal:"), "lblINRGoal", page);
    cbxINRGoal = named(new TQXComboBox(page), "cbxINRGoal");
    // The first three items are ranges written as low, hyphen, high, but "Other" is not. Code that
    // splits the chosen text at the hyphen to get two numbers has to allow for that.
    for (const char *goal : {"1.5-2.5", "2.0-3.0", "2.5-3.5", "Other"})
        cbxINRGoal->Items().Add(QString::fromLatin1(goal));
    form->addRow(lblINRGoal, cbxINRGoal);

    // The dates on this page are plain text fields and not date pickers, so that they can stay
    // blank. In return they accept text that is not a date, and whoever reads them has to check
    // it.
    lblSDate = label(QStringLiteral("Start Date:"), "lblSDate", page);
    edtSDate = edit("edtSDate", page);
    form->addRow(lblSDate, edtSDate);
    lblStopDate = label(QStringLiteral("Stop Date:"), "lblStopDate", page);
    edtStopDate = edit("edtStopDate", page);
    form->addRow(lblStopDate, edtStopDate);
    lblDuration = label(QStringLiteral("Duration:"), "lblDuration", page);
    edtDuration = edit("edtDuration", page);
    form->addRow(lblDuration, edtDuration);
    lblOrientDate = label(QStringLiteral("Orientation Date:"), "lblOrientDate", page);
    edtOrientDate = edit("edtOrientDate", page);
    form->addRow(lblOrientDate, edtOrientDate);

    gbxComplexity = box(QStringLiteral("Level of Complexity"), "gbxComplexity", page);
    auto *complexity = new QHBoxLayout(gbxComplexity);
    // Radio buttons with the same parent exclude each other, so both must stay children of this
    // group box. Neither is checked here, which means that both can be off until the profile or
    // the user sets one.
    rbStandard = named(new QRadioButton(QStringLiteral("Standard"), gbxComplexity), "rbStandard");
    rbComplex = named(new QRadioButton(QStringLiteral("Complex"), gbxComplexity), "rbComplex");
    complexity->addWidget(rbStandard);
    complexity->addWidget(rbComplex);
    form->addRow(gbxComplexity);
    grid->addLayout(form, 0, 0);

    auto *right = new QVBoxLayout;
    ckbPtDC = named(new QCheckBox(QStringLiteral("d/c from clinic"), page), "ckbPtDC");
    ckbSigned = named(new QCheckBox(QStringLiteral("Signed Agreement"), page), "ckbSigned");
    ckbMsgMachine = named(
        new QCheckBox(QStringLiteral("Pt has given permission to leave anticoag msg on msg machine"), page),
        "ckbMsgMachine");
    ckbAMMeds = named(new QCheckBox(QStringLiteral("Takes meds in A.M."), page), "ckbAMMeds");
    ckbPeople =
        named(new QCheckBox(
                  QStringLiteral("Pt has given permission to leave msg with person(s) listed below:"), page),
              "ckbPeople");
    memPeople = named(new QPlainTextEdit(page), "memPeople");
    memPeople->setReadOnly(true);
    memPeople->setMaximumHeight(60);
    for (QWidget *w : {static_cast<QWidget *>(ckbPtDC), static_cast<QWidget *>(ckbSigned),
                       static_cast<QWidget *>(ckbMsgMachine), static_cast<QWidget *>(ckbAMMeds),
                       static_cast<QWidget *>(ckbPeople), static_cast<QWidget *>(memPeople)})
        right->addWidget(w);
    right->addWidget(new QLabel(QStringLiteral("Special  Instructions:"), page));
    memSpecInstr = named(new QPlainTextEdit(page), "memSpecInstr");
    right->addWidget(memSpecInstr);
    right->addWidget(new QLabel(QStringLiteral("Secondary Indication(s) / Risks:"), page));
    memRisk = named(new QPlainTextEdit(page), "memRisk");
    right->addWidget(memRisk);
    grid->addLayout(right, 0, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCUpdate = named(new QPushButton(QStringLiteral("&Apply"), page), "btnCUpdate");
    btnSExit = named(new QPushButton(QStringLiteral("&Save/Exit"), page), "btnSExit");
    buttons->addWidget(btnCUpdate);
    buttons->addWidget(btnSExit);
    // The button row spans both columns, and the stretch before the buttons pushes them to the
    // right edge.
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return page;
}

// Stacks the heading, the grid of past entries and the comments field. The grid and the comments
// share the spare height two to one.
QWidget *TfrmAnticoagulate::CreateFlowsheetPage() {
    auto *page = named(new QWidget, "tsFlow");
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QHBoxLayout;
    lblACAct = label(QStringLiteral("Anticoagulation Activity (in order of INR entry)"), "lblACAct", page);
    btnEdit = named(new QPushButton(QStringLiteral("&Edit"), page), "btnEdit");
    heading->addWidget(lblACAct, 1);
    heading->addWidget(btnEdit);
    layout->addLayout(heading);

    stgAC = named(new QTableWidget(1, 5, page), "stgAC");
    stgAC->setHorizontalHeaderLabels({QStringLiteral("INR date"), QStringLiteral("INR"),
                                      QStringLiteral("Pt Notice"), QStringLiteral("TWD"),
                                      QStringLiteral("Comp")});
    const int widths[5] = {66, 53, 53, 53, 42};
    // The multiplication comes first because this is integer arithmetic: 53 * 3 / 2 is 159 / 2,
    // which gives 79, while 3 / 2 taken first would be 1 and leave the width unchanged. The five
    // columns come out at 99, 79, 79, 79 and 63 pixels.
    for (int c = 0; c < 5; ++c)
        stgAC->setColumnWidth(c, widths[c] * 3 / 2);
    stgAC->verticalHeader()->hide();
    // With the scroll bar always there, the width left for the columns does not jump when the
    // number of rows passes what fits.
    stgAC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Turns off typing into the cells, so a double click or a key press cannot change a past entry
    // in the grid.
    stgAC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Removes the row the table was created with; the five columns and their headings stay. Until
    // entries are loaded the grid is therefore empty and does not show a blank line.
    stgAC->setRowCount(0);
    stgAC->installEventFilter(this);
    layout->addWidget(stgAC, 2);

    lblFlowComments = label(QStringLiteral("Comments:"), "lblFlowComments", page);
    memFlowComments = named(new QPlainTextEdit(page), "memFlowComments");
    memFlowComments->setReadOnly(true);
    layout->addWidget(lblFlowComments);
    layout->addWidget(memFlowComments, 1);
    return page;
}

// Builds the four inner pages first and adds them to pcInfo at the end, where the order of the
// addTab calls alone decides the order of the tabs.
QWidget *TfrmAnticoagulate::CreateInformationPage() {
    auto *page = named(new QWidget, "tsInfo");
    auto *layout = new QVBoxLayout(page);
    pcInfo = named(new QTabWidget(page), "pcInfo");
    layout->addWidget(pcInfo);

    tsOLD = named(new QWidget, "tsOLD");
    auto *old = new QFormLayout(tsOLD);
    edtOLDLoc = edit("edtOLDLoc", tsOLD);
    edtOLDPhone = edit("edtOLDPhone", tsOLD);
    edtOLDFax = edit("edtOLDFax", tsOLD);
    edtOLDINR = edit("edtOLDINR", tsOLD);
    dtpOLD = datePicker("dtpOLD", tsOLD);
    old->addRow(QStringLiteral("Outside Lab:"), edtOLDLoc);
    old->addRow(QStringLiteral("Phone:"), edtOLDPhone);
    old->addRow(QStringLiteral("Fax:"), edtOLDFax);
    old->addRow(QStringLiteral("INR:"), edtOLDINR);
    old->addRow(QStringLiteral("INR Date:"), dtpOLD);

    tsNewFSEntry = named(new QWidget, "tsNewFSEntry");
    auto *entry = new QGridLayout(tsNewFSEntry);
    lblNewEntry = label(QStringLiteral("New Flow Sheet Entry:"), "lblNewEntry", tsNewFSEntry);
    entry->addWidget(lblNewEntry, 0, 0, 1, 2);
    gbxDosing = box(QStringLiteral("Daily Dosing"), "gbxDosing", tsNewFSEntry);
    auto *dosing = new QGridLayout(gbxDosing);
    dosing->addWidget(new QLabel(QStringLiteral("Tablets"), gbxDosing), 1, 0);
    dosing->addWidget(new QLabel(QStringLiteral("mg"), gbxDosing), 2, 0);
    // Each day fills one column: heading in row 0, tablets in row 1, milligrams in row 2. Column 0
    // holds the row captions, hence d + 1: Sunday goes to column 1, Saturday to column 7, and the
    // totals follow in column 8.
    for (int d = 0; d < 7; ++d) {
        dosing->addWidget(new QLabel(QString::fromLatin1(weekdays[d]), gbxDosing), 0, d + 1, Qt::AlignCenter);
        // A QByteArray is needed because two plain character pointers cannot be joined with a plus
        // sign. The joined name is a temporary that lasts until the end of the statement, long
        // enough for named to copy it.
        const QByteArray day(weekdays[d]);
        edtCT[d] = named(new QLineEdit(gbxDosing), ("edtCT" + day).constData());
        edtCM[d] = named(new QLineEdit(gbxDosing), ("edtCM" + day).constData());
        // The milligram fields only display what code puts there; of the two rows, the user types
        // into the tablets alone.
        edtCM[d]->setReadOnly(true);
        for (QLineEdit *e : {edtCT[d], edtCM[d]})
            e->setMaximumWidth(48);
        dosing->addWidget(edtCT[d], 1, d + 1);
        dosing->addWidget(edtCM[d], 2, d + 1);
    }
    dosing->addWidget(new QLabel(QStringLiteral("Total"), gbxDosing), 0, 8, Qt::AlignCenter);
    edtTotT = edit("edtTotT", gbxDosing, true);
    edtTotM = edit("edtTotM", gbxDosing, true);
    edtTotT->setMaximumWidth(56);
    edtTotM->setMaximumWidth(56);
    dosing->addWidget(edtTotT, 1, 8);
    dosing->addWidget(edtTotM, 2, 8);
    lblPS = label(QStringLiteral("Pill Strength:"), "lblPS", gbxDosing);
    cboPS = named(new TQXComboBox(gbxDosing), "cboPS");
    // The strengths are kept as text, and "2.5" and "7.5" among them mean that they have to be
    // read as decimal numbers, not as integers.
    for (const char *strength : {"1", "2", "2.5", "3", "4", "5", "6", "7.5", "10"})
        cboPS->Items().Add(QString::fromLatin1(strength));
    dosing->addWidget(lblPS, 3, 0, 1, 2);
    dosing->addWidget(cboPS, 3, 2, 1, 2);
    ckbTWD = named(new QCheckBox(QStringLiteral("Record total weekly dose"), gbxDosing), "ckbTWD");
    // Starts in column 4 and spans five, so it ends in column 8 under the totals. The caption and
    // the combo box before it take columns 0 to 3.
    dosing->addWidget(ckbTWD, 3, 4, 1, 5);
    entry->addWidget(gbxDosing, 1, 0, 1, 2);

    auto *values = new QFormLayout;
    edtHCT = edit("edtHCT", tsNewFSEntry);
    edtPN = edit("edtPN", tsNewFSEntry);
    values->addRow(QStringLiteral("HCT:"), edtHCT);
    values->addRow(QStringLiteral("Pt Notice:"), edtPN);
    entry->addLayout(values, 2, 0);

    pnlNewComments = box(QStringLiteral("Comments"), "pnlNewComments", tsNewFSEntry);
    auto *comments = new QVBoxLayout(pnlNewComments);
    memNewComments = named(new QPlainTextEdit(pnlNewComments), "memNewComments");
    btnUpdate = named(new QPushButton(QStringLiteral("&Update"), pnlNewComments), "btnUpdate");
    // Hidden on its own as well as through the group box below, so showing the comments box does
    // not bring the button back; it has to be shown separately.
    btnUpdate->hide();
    comments->addWidget(memNewComments);
    comments->addWidget(btnUpdate, 0, Qt::AlignRight);
    pnlNewComments->hide();
    entry->addWidget(pnlNewComments, 2, 1);
    // Row 3 is empty and takes the spare height, which keeps the dosing fields together at the
    // top.
    entry->setRowStretch(3, 1);

    tsComplications = named(new QWidget, "tsComplications");
    auto *complications = new QFormLayout(tsComplications);
    dtpComp = datePicker("dtpComp", tsComplications);
    complications->addRow(QStringLiteral("Date of complication:"), dtpComp);
    btnCompExit =
        named(new QPushButton(QStringLiteral("File complication and &EXIT"), tsComplications), "btnCompExit");
    complications->addRow(btnCompExit);

    tsHidden = named(new QWidget, "tsHidden");
    auto *hidden = new QVBoxLayout(tsHidden);
    lblHiddenDone =
        label(QStringLiteral("Flow Sheet Entry Complete!\r\n\r\nProceed to the Exit tab to complete your "
                             "visit, the Complications tab to document a bleed \r\nor clot, or return to "
                             "any tab to modify your entry."),
              "lblHiddenDone", tsHidden);
    hidden->addWidget(lblHiddenDone);
    hidden->addStretch();

    pcInfo->addTab(tsOLD, QStringLiteral("Enter Outside Lab Data"));
    pcInfo->addTab(tsNewFSEntry, QStringLiteral("New Flow Sheet Entry"));
    pcInfo->addTab(tsComplications, QStringLiteral("Complications"));
    // addTab returns the new page's index, 3 here, and that index is used at once to take the tab
    // out of the bar. The page still belongs to pcInfo. Being last, it leaves the positions of the
    // other three as the user sees them.
    pcInfo->setTabVisible(pcInfo->addTab(tsHidden, QString()), false);
    return page;
}

// Places the return date above the lab orders on the left, the visit data box beside both, and the
// three closing buttons along the bottom.
QWidget *TfrmAnticoagulate::CreateExitPage() {
    auto *page = named(new QWidget, "tsExit");
    auto *grid = new QGridLayout(page);

    gbxReturn = box(QStringLiteral("Return for INR Draw"), "gbxReturn", page);
    auto *ret = new QHBoxLayout(gbxReturn);
    dtpNextDraw = datePicker("dtpNextDraw", gbxReturn);
    // No time is set here, so the field starts at midnight, whereas the date next to it starts at
    // today. Neither starting value means that a return visit has been chosen.
    dtpNextTime = named(new QTimeEdit(gbxReturn), "dtpNextTime");
    dtpNextTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    ret->addWidget(dtpNextDraw);
    ret->addWidget(dtpNextTime);
    ret->addStretch();
    gbxReturn->setFixedWidth(220);
    grid->addWidget(gbxReturn, 0, 0);

    auto *labs = new QVBoxLayout;
    ckbINROrder = named(new QCheckBox(QStringLiteral("Order Local &INR draw"), page), "ckbINROrder");
    ckbCBC = named(new QCheckBox(QStringLiteral("Order Local C&BC"), page), "ckbCBC");
    labs->addWidget(ckbINROrder);
    labs->addWidget(ckbCBC);
    labs->addStretch();
    grid->addLayout(labs, 1, 0);

    gbxGVX = box(QStringLiteral("GVX Data"), "gbxGVX", page);
    auto *gvx = new QVBoxLayout(gbxGVX);
    // The box works in the negative: ticked means that nothing is filed. It starts unticked, so
    // filing is the choice unless the user decides otherwise.
    ckbNoGVX = named(new QCheckBox(QStringLiteral("Do not file data for this visit"), gbxGVX), "ckbNoGVX");
    lblGVXDiag = label(QStringLiteral("Primary ICD-9:"), "lblGVXDiag", gbxGVX);
    gvx->addWidget(ckbNoGVX);
    gvx->addWidget(lblGVXDiag);
    gvx->addStretch();
    // Spans rows 0 and 1, to stand beside both the return box and the lab orders.
    grid->addWidget(gbxGVX, 0, 1, 2, 1);

    auto *buttons = new QHBoxLayout;
    // The letters after the ampersands on this page, I, B, A, T and C, all differ. Keep it so,
    // since a letter shared by two visible controls only moves the focus between them and triggers
    // neither.
    btnMissedAppt = named(new QPushButton(QStringLiteral("Missed &Appointment "), page), "btnMissedAppt");
    btnTempSave = named(new QPushButton(QStringLiteral("&Temp Save"), page), "btnTempSave");
    btnComplete = named(new QPushButton(QStringLiteral("&Complete visit"), page), "btnComplete");
    buttons->addWidget(btnMissedAppt);
    buttons->addStretch();
    buttons->addWidget(btnTempSave);
    buttons->addWidget(btnComplete);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// Offers the unlocking of a record in two steps: at first just one button shows, and the panel
// with the list and its own two buttons stays hidden below it.
QWidget *TfrmAnticoagulate::CreateUtilitiesPage() {
    auto *page = named(new QWidget, "tsSTAT");
    auto *layout = new QVBoxLayout(page);
    gbxUnlock = box(QStringLiteral("Unlock Record:"), "gbxUnlock", page);
    auto *unlock = new QVBoxLayout(gbxUnlock);
    btnUnlock = named(new QPushButton(QStringLiteral("U&nlock"), gbxUnlock), "btnUnlock");
    unlock->addWidget(btnUnlock, 0, Qt::AlignLeft);

    pnlUnlock = named(new QWidget(gbxUnlock), "pnlUnlock");
    auto *panel = new QVBoxLayout(pnlUnlock);
    lbxUnlock = named(new TQXListBox(pnlUnlock), "lbxUnlock");
    lbxUnlock->setPieces(QStringLiteral("2,3"));
    lbxUnlock->setTabPositions(QStringLiteral("5,45"));
    // The list's events pass through this window's eventFilter before the list handles them.
    lbxUnlock->installEventFilter(this);
    panel->addWidget(lbxUnlock);
    auto *buttons = new QHBoxLayout;
    // This button answers to Alt+U and the one above the panel to Alt+N, so the two do not clash
    // while both are visible.
    btnUnlockOK = named(new QPushButton(QStringLiteral("&Unlock"), pnlUnlock), "btnUnlockOK");
    btnUnlockCancel = named(new QPushButton(QStringLiteral("&Cancel"), pnlUnlock), "btnUnlockCancel");
    buttons->addStretch();
    buttons->addWidget(btnUnlockOK);
    buttons->addWidget(btnUnlockCancel);
    panel->addLayout(buttons);
    // Hiding the panel hides the list and both buttons with it, so one call is enough to show or
    // put away the whole second step.
    pnlUnlock->hide();
    unlock->addWidget(pnlUnlock);
    layout->addWidget(gbxUnlock);
    layout->addStretch();

    connect(btnUnlock, &QPushButton::clicked, this, &TfrmAnticoagulate::btnUnlockClick);
    connect(btnUnlockOK, &QPushButton::clicked, this, &TfrmAnticoagulate::btnUnlockOKClick);
    connect(btnUnlockCancel, &QPushButton::clicked, this, &TfrmAnticoagulate::btnUnlockCancelClick);
    return page;
}
