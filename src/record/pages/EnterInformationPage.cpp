/*
 * Puts the inner pages into one tab widget and decides which of them is in front. Visit data
 * passes through this page to the inner pages, which do the work; their signals come back here and
 * move the user on, mostly to the completion notice. Each change of tab, by the user or by code,
 * goes out as innerPageChanged.
 */
#include "EnterInformationPage.h"

#include "ComplicationsPage.h"
#include "NewEntryPage.h"
#include "OutsideLabPage.h"
#include "PageControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TEnterInformationPage::TEnterInformationPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsInfo"));
    auto *layout = new QVBoxLayout(this);
    pcInfo = named(new QTabWidget(this), "pcInfo");
    pcInfo->setAccessibleName(QStringLiteral("Enter Information pages"));
    layout->addWidget(pcInfo);
    pcInfo->addTab(tsOLD = new TOutsideLabPage, QStringLiteral("Enter Outside Lab Data"));
    pcInfo->addTab(tsNewFSEntry = new TNewEntryPage, QStringLiteral("New Flow Sheet Entry"));
    pcInfo->addTab(tsComplications = new TComplicationsPage, QStringLiteral("Complications"));
    const int hidden = pcInfo->addTab(tsHidden = CreateEntryCompletePage(), QString());
    pcInfo->setTabVisible(hidden, false);
    // A screen reader still lists the tab among the others.
    pcInfo->tabBar()->setAccessibleTabName(hidden, QStringLiteral("Flow Sheet Entry Complete"));
    // Ctrl+Tab passes over a disabled tab; only completing the entry shows this one.
    pcInfo->tabBar()->setTabEnabled(hidden, false);
    // Connected after the tabs are added: the first tab becomes current as it is added, and that
    // change is not passed on.
    connect(pcInfo, &QTabWidget::currentChanged, this,
            [this] { emit innerPageChanged(pcInfo->currentWidget()); });
    connect(tsNewFSEntry, &TNewEntryPage::commentsAccepted, this, [this] {
        // A lab that is named but has no result entered yet takes the user back to its page. With
        // no lab named, or with its data entered, the entry counts as complete and the notice is
        // shown.
        const bool labWaiting = !tsOLD->LabLocation().isEmpty() && !tsOLD->OutsideLabEntered();
        ShowInnerPage(labWaiting ? static_cast<QWidget *>(tsOLD) : tsHidden);
    });
    connect(tsOLD, &TOutsideLabPage::outsideLabCancelled, this, [this] { ShowInnerPage(tsHidden); });
    connect(tsComplications, &TComplicationsPage::complicationSettled, this,
            [this] { ShowInnerPage(tsHidden); });
}

// Also sets lblHiddenDone. The page is made without a parent; addTab gives it to the tab widget,
// which then owns it.
QWidget *TEnterInformationPage::CreateEntryCompletePage() {
    auto *page = named(new QWidget, "tsHidden");
    auto *hidden = new QVBoxLayout(page);
    lblHiddenDone =
        label(QStringLiteral("Flow Sheet Entry Complete!\r\n\r\nProceed to the Exit tab to complete your "
                             "visit, the Complications tab to document a bleed \r\nor clot, or return to "
                             "any tab to modify your entry."),
              "lblHiddenDone", page);
    hidden->addWidget(lblHiddenDone);
    hidden->addStretch();
    return page;
}

void TEnterInformationPage::ShowInnerPage(QWidget *innerPage) {
    pcInfo->setCurrentWidget(innerPage);
}

void TEnterInformationPage::ShowStartingInnerPage() {
    // The cast gives both branches one type, since neither page class converts to the other.
    pcInfo->setCurrentWidget(tsOLD->NamesOutsideLab() ? static_cast<QWidget *>(tsOLD) : tsNewFSEntry);
}

void TEnterInformationPage::SetEntryDate(QDate entryDate) {
    tsOLD->SetEntryDate(entryDate);
    tsComplications->ShowToday();
}

void TEnterInformationPage::ShowLastVisit(const TFlowEntry &last, float defaultPillStrength) {
    // The lab page's answer decides whether it comes to the front; on false the current tab stays.
    // The dosing is filled in either way.
    if (tsOLD->ShowLastVisit(last))
        pcInfo->setCurrentWidget(tsOLD);
    tsNewFSEntry->ShowDosing(DosingSeedFromLastVisit(last, defaultPillStrength));
}

void TEnterInformationPage::RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last) {
    // Both pages restore from the saved entry, but the lab page also needs the last visit.
    tsNewFSEntry->RestoreTempSavedEntry(saved);
    tsOLD->RestoreTempSavedEntry(saved, last);
}

void TEnterInformationPage::EnterNewPatientMode(const TDosingSeed &seed) {
    tsNewFSEntry->EnterNewPatientMode(seed);
    tsComplications->EnterNewPatientMode();
}

void TEnterInformationPage::StartWarnings() {
    tsNewFSEntry->StartDosingWarnings();
}
