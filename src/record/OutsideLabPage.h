// The "Enter Outside Lab Data" page of Enter Information: the INR an outside lab reported, and
// how to reach that lab.
#pragma once

#include "FlowsheetRecord.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLineEdit;

class TOutsideLabPage : public QWidget {
    Q_OBJECT
public:
    explicit TOutsideLabPage(QWidget *parent = nullptr);

    void SetEntryDate(QDate entryDate);
    // True when the last visit's INR came from an outside lab, which is then shown.
    bool ShowLastVisit(const TFlowEntry &last);
    void RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last);
    // The entry names an outside lab.
    bool NamesOutsideLab() const;

    QLineEdit *edtOLDLoc;
    QLineEdit *edtOLDPhone;
    QLineEdit *edtOLDFax;
    QLineEdit *edtOLDINR;
    QDateEdit *dtpOLD;

private:
    void ShowLabContact(const TFlowEntry &entry);
};
