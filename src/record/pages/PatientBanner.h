// The patient banner above the pages: name, indication, goal and clinic, the notices, the contact
// information and the last INR, coloured by whether it lies in the goal.
#pragma once

#include "ContactInformation.h"
#include "ProfileRecord.h"

#include <QPalette>
#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;

class TPatientBanner : public QWidget {
    Q_OBJECT
public:
    explicit TPatientBanner(QWidget *parent = nullptr);

    void ShowPatient(const QString &nameAndSsn);
    void ShowClinic(const QString &clinicName);
    void ShowContact(const TPatientAddress &address, const TPatientPhones &phones);
    void ShowProfile(const TProfileRecord &profile);
    void ShowIndication(const QString &indication);
    // The value in the record's form of numbers ("2.4"); the banner shows it in the workstation's.
    void ShowLastInr(const QString &value, const QString &date);
    QString LastInrValue() const { return FLastInrValue; }
    QString LastInrDate() const;
    void ColourLastInr(const QString &goal);
    // "Old INR:" over an outside INR filed as a past entry, else "Last INR:".
    void ShowInrIsOld(bool old);
    // The contact box's address lines as shown.
    TAddressLines ShownAddress() const;
    void ShowIncompleteEntry();
    // The notices "&Apply" sets from the "Pt Preferences" page.
    void ShowAMMeds(bool takesMorningMeds);
    void ShowMessagePermission(const QString &notice);
    void ShowComplexity(int level);
    void ShowAgreement(const QString &notice);
    // Who may take a message; an empty notice hides it.
    void ShowPeople(const QString &notice);
    // The goal in the record's form, shown in the workstation's.
    void ShowGoal(const QString &goal);

private:
    QString FLastInrValue;
    // The goal the panel was last coloured for: a new value is coloured for it at once.
    std::optional<QString> FColourGoal;
    QPalette FPlainPalette;

    QLabel *lblPtName;
    QLabel *lblBannerIndic;
    QLabel *lblBannerGoal;
    QLabel *lblBannerClinic;
    QGroupBox *gbxContact;
    QLabel *lblSadr1;
    QLabel *lblSadr2;
    QLabel *lblSadr3;
    QLabel *lblCSZ;
    QLabel *lblHomePhone;
    QLabel *lblWorkPhone;
    QWidget *pnlLastINR;
    QLabel *lblLastINR;
    QLabel *lblINRval;
    QLabel *lblINRdate;
    QLabel *lblComplex;
    QLabel *lblAgreement;
    QLabel *lblMsgPermission;
    QLabel *lblAMMeds;
    QLabel *lblPeople;
    QLabel *lblIncomplete;
};
