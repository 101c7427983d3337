// The "Enter Information" page: its inner pages for the outside lab's INR, the new flow sheet
// entry and complications, and the notice that the entry is complete.
#pragma once

#include "DosingSeed.h"
#include "FlowsheetRecord.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QTabWidget;
class TComplicationsPage;
class TNewEntryPage;
class TOutsideLabPage;

class TEnterInformationPage : public QWidget {
    Q_OBJECT
public:
    explicit TEnterInformationPage(QWidget *parent = nullptr);

    void ShowInnerPage(QWidget *innerPage);
    // The outside-lab page when the entry's INR came from an outside lab, else the new entry.
    void ShowStartingInnerPage();
    void SetEntryDate(QDate entryDate);
    // The last visit's lab and dosing are where the new entry starts.
    void ShowLastVisit(const TFlowEntry &last, float defaultPillStrength);
    void RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last);
    void EnterNewPatientMode(const TDosingSeed &seed);
    // The start-up has finished: from now on the dose warnings are given.
    void StartWarnings();
    TOutsideLabPage *OutsideLab() const { return tsOLD; }
    TNewEntryPage *NewEntry() const { return tsNewFSEntry; }
    TComplicationsPage *Complications() const { return tsComplications; }
    // The notice that the entry is complete.
    QWidget *EntryComplete() const { return tsHidden; }

signals:
    void innerPageChanged(QWidget *innerPage);

private:
    QWidget *CreateEntryCompletePage();

    QTabWidget *pcInfo;
    TOutsideLabPage *tsOLD;
    TNewEntryPage *tsNewFSEntry;
    TComplicationsPage *tsComplications;
    QWidget *tsHidden;
    QLabel *lblHiddenDone;
};
