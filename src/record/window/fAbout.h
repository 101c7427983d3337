// "About Anticoagulation Flowsheet": the program's version texts, link date, checksum and the
// accessibility notice.
#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;

// "Compiled " and the link date as mm/dd/yyyy.
QString CompiledText(QDate linkDate);
// "CRC: " and the checksum as eight upper-case hexadecimal digits.
QString CrcText(quint32 crc);

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);

    QLabel *lblProductName;
    QLabel *lblFileVersion;
    QLabel *lblDescription;
    QLabel *lblCompany;
    QLabel *lblCopyright;
    QLabel *lblCompiled;
    QLabel *lblAccessibility;
    QLabel *lblCRC;
    QPushButton *btnOK;
};
