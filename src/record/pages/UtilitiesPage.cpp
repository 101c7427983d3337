/*
 * Lays out the page, with the workload queries and the lock release side by side above the shared
 * results, and runs the lock release. The Unlock button opens a panel with the locked records
 * fetched at that moment, focus entering the list selects its first row, and the panel's own
 * button releases the selected one. The event filter serves both halves: it notices that focus and
 * shows or hides the explanations of the queries.
 */
#include "UtilitiesPage.h"

#include "PageControls.h"
#include "PatientSession.h"
#include "QXCtrls.h"
#include "RecordCalls.h"
#include "ScreenReader.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

TUtilitiesPage::TUtilitiesPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsSTAT"));
    auto *layout = new QVBoxLayout(this);
    // The queries and the unlocking side by side, so that the results get the page's height.
    auto *top = new QHBoxLayout;
    gbxWorkload = box(QStringLiteral("Clinic Workload:"), "gbxWorkload", this);
    auto *workload = new QVBoxLayout(gbxWorkload);
    workload->addWidget(CreateWorkloadQueries(gbxWorkload));
    top->addWidget(gbxWorkload, 0, Qt::AlignTop);

    gbxUnlock = box(QStringLiteral("Unlock Record:"), "gbxUnlock", this);
    auto *unlock = new QVBoxLayout(gbxUnlock);
    btnUnlock = named(new QPushButton(QStringLiteral("U&nlock"), gbxUnlock), "btnUnlock");
    unlock->addWidget(btnUnlock, 0, Qt::AlignLeft);

    pnlUnlock = named(new QWidget(gbxUnlock), "pnlUnlock");
    auto *panel = new QVBoxLayout(pnlUnlock);
    lbxUnlock = named(new TQXListBox(pnlUnlock), "lbxUnlock");
    // Rows show pieces 2 and 3 of a line; btnUnlockOKClick takes the patient from the item itself
    // through LockedRecordPatient.
    lbxUnlock->setPieces(QStringLiteral("2,3"));
    // The holder's column starts past the longest patient name the server keeps (30 characters).
    lbxUnlock->setTabPositions(QStringLiteral("40"));
    lbxUnlock->setAccessibleName(QStringLiteral("Locked records"));
    lbxUnlock->installEventFilter(this);
    panel->addWidget(lbxUnlock);
    auto *buttons = new QHBoxLayout;
    btnUnlockOK = named(new QPushButton(QStringLiteral("&Unlock"), pnlUnlock), "btnUnlockOK");
    btnUnlockCancel = named(new QPushButton(QStringLiteral("&Cancel"), pnlUnlock), "btnUnlockCancel");
    buttons->addStretch();
    buttons->addWidget(btnUnlockOK);
    buttons->addWidget(btnUnlockCancel);
    panel->addLayout(buttons);
    pnlUnlock->hide();
    unlock->addWidget(pnlUnlock);
    unlock->addStretch();
    top->addWidget(gbxUnlock, 1);
    layout->addLayout(top);
    layout->addWidget(CreateResults(this), 1);

    connect(btnUnlock, &QPushButton::clicked, this, &TUtilitiesPage::btnUnlockClick);
    connect(btnUnlockOK, &QPushButton::clicked, this, &TUtilitiesPage::btnUnlockOKClick);
    connect(btnUnlockCancel, &QPushButton::clicked, this, &TUtilitiesPage::btnUnlockCancelClick);
}

// The filter only watches: it passes the event on to the base class, so the list and the labels
// still handle it themselves.
bool TUtilitiesPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lbxUnlock && event->type() == QEvent::FocusIn)
        lbxUnlockEnter();
    // Each query's label explains the query while the mouse is over it.
    const std::pair<QObject *, QLabel *> hints[] = {
        {lblPercent, pnlPercentHint}, {lblLoad, pnlLoadHint}, {lblLost, pnlLostHint}};
    for (const auto &[queryLabel, hint] : hints) {
        if (watched != queryLabel)
            continue;
        if (event->type() == QEvent::Enter)
            ShowHint(hint, static_cast<QWidget *>(watched));
        else if (event->type() == QEvent::Leave)
            hint->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void TUtilitiesPage::hideEvent(QHideEvent *event) {
    // Qt hides children along with their page but shows them again with it unless they were hidden
    // explicitly, so an open explanation would otherwise reappear.
    for (QLabel *hint : {pnlPercentHint, pnlLoadHint, pnlLostHint})
        hint->hide();
    QWidget::hideEvent(event);
}

void TUtilitiesPage::btnUnlockClick() {
    pnlUnlock->show();
    // The list is filled before it takes the focus, because lbxUnlockEnter, run by the focus
    // event, can select a first row only if there is one.
    lbxUnlock->Items().Assign(FetchLockedRecords());
    lbxUnlock->setFocus();
}

void TUtilitiesPage::lbxUnlockEnter() {
    if (lbxUnlock->Items().Count() > 0)
        lbxUnlock->setItemIndex(0);
    if (ScreenReader::isRunning())
        ScreenReader::speak(
            QStringLiteral("Type patient name, last initial/last 4, or use the up or down cursor "
                           "keys to find the patient whose record you wish to unlock."));
}

void TUtilitiesPage::btnUnlockOKClick() {
    // The index is negative when nothing is selected, as with an empty list; the panel then closes
    // and no lock is released.
    const int index = lbxUnlock->ItemIndex();
    if (index >= 0)
        ReleaseRecordLock(LockedRecordPatient(lbxUnlock->Items()[index]));
    pnlUnlock->hide();
}

void TUtilitiesPage::btnUnlockCancelClick() {
    pnlUnlock->hide();
}
