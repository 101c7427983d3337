/*
 * Holds an outside lab's contact data and the INR it reported, filled from the last visit or from
 * a temporarily saved entry. Both ways share ShowLabContact, and the lab's location decides
 * whether there is an outside lab to show.
 */
#include "OutsideLabPage.h"

#include "PageControls.h"
#include "WorkstationFormats.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

TOutsideLabPage::TOutsideLabPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsOLD"));
    auto *old = new QFormLayout(this);
    edtOLDLoc = edit("edtOLDLoc", this);
    edtOLDPhone = edit("edtOLDPhone", this);
    edtOLDFax = edit("edtOLDFax", this);
    edtOLDINR = edit("edtOLDINR", this);
    dtpOLD = datePicker("dtpOLD", this);
    old->addRow(QStringLiteral("Outside Lab:"), edtOLDLoc);
    old->addRow(QStringLiteral("Phone:"), edtOLDPhone);
    old->addRow(QStringLiteral("Fax:"), edtOLDFax);
    old->addRow(QStringLiteral("INR:"), edtOLDINR);
    old->addRow(QStringLiteral("INR Date:"), dtpOLD);
}

void TOutsideLabPage::SetEntryDate(QDate entryDate) {
    dtpOLD->setDate(entryDate);
}

// A blank phone or fax leaves the field as it is.
void TOutsideLabPage::ShowLabContact(const TFlowEntry &entry) {
    if (!entry.labPhone().isEmpty())
        edtOLDPhone->setText(entry.labPhone());
    if (!entry.labFax().isEmpty())
        edtOLDFax->setText(entry.labFax());
}

bool TOutsideLabPage::ShowLastVisit(const TFlowEntry &last) {
    if (!last.hasLab())
        return false;
    ShowLabContact(last);
    // The clinic's own lab still gets its phone and fax shown, but its location is cleared, so
    // NamesOutsideLab finds an empty field.
    if (IsClinicLab(last.labLocation())) {
        edtOLDLoc->clear();
        return false;
    }
    edtOLDLoc->setText(last.labLocation());
    return true;
}

void TOutsideLabPage::RestoreTempSavedEntry(const TFlowEntry &saved, const TFlowEntry &last) {
    const QString location = last.labLocation();
    // The leading :: is needed to reach the free function, which the member of the same name
    // hides.
    if (!::NamesOutsideLab(location))
        return;
    edtOLDLoc->setText(location);
    ShowLabContact(last);
    if (!last.inr().isEmpty()) {
        edtOLDINR->setText(saved.inr());
        // A date that cannot be parsed leaves the picker unchanged.
        if (const auto date = WorkstationFormats::parseShortDate(saved.inrDate()))
            dtpOLD->setDate(*date);
    }
}

bool TOutsideLabPage::NamesOutsideLab() const {
    return ::NamesOutsideLab(edtOLDLoc->text());
}
