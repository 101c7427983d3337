/*
 * Builds the About box from the running program's own file: its version values, link date and
 * checksum. Two small functions format the date and the checksum, and a helper makes the centred
 * labels. Everything is read once, in the constructor, and OK closes the dialog.
 */
#include "fAbout.h"

#include "QXFn.h"
#include "VersionInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// An invalid date formats as an empty string, leaving just the word and its space.
QString CompiledText(QDate linkDate) {
    return QStringLiteral("Compiled ") + linkDate.toString(QStringLiteral("MM/dd/yyyy"));
}

// Pads to eight hexadecimal digits, so 0x1a2b gives "CRC: 00001A2B". Only the digits are put in
// upper case.
QString CrcText(quint32 crc) {
    return QStringLiteral("CRC: ") + QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

namespace {

// The parent owns the label and deletes it.
QLabel *line(const QString &text, const char *name, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Anticoagulation Flowsheet"));
    const QString program = VersionInfo::executablePath();
    auto value = [&](const char *name) { return FileVersionValue(program, QString::fromLatin1(name)); };

    lblProductName = line(value("ProductName"), "lblProductName", this);
    QFont title = lblProductName->font();
    title.setBold(true);
    // Scales the label's own font size, so 10 points become 14.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    lblProductName->setFont(title);
    lblFileVersion = line(QStringLiteral("Version ") + value("FileVersion"), "lblFileVersion", this);
    lblDescription = line(value("FileDescription"), "lblDescription", this);
    lblCompany = line(value("CompanyName"), "lblCompany", this);
    lblCopyright = line(value("LegalCopyright"), "lblCopyright", this);
    lblCompiled = line(CompiledText(VersionInfo::linkDate()), "lblCompiled", this);
    lblAccessibility =
        line(QStringLiteral("Accessibility: every function of this program can be reached from the "
                            "keyboard. Users of assistive technology who have difficulty with it "
                            "should tell the clinic's system administrator."),
             "lblAccessibility", this);
    // The checksum is computed from the whole path's file each time the dialog is constructed.
    lblCRC = line(CrcText(FileCrc32(program)), "lblCRC", this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    // These six stand together in this order; the accessibility text and the checksum follow, each
    // set off by a gap.
    for (QLabel *l : {lblProductName, lblFileVersion, lblDescription, lblCompany, lblCopyright, lblCompiled})
        layout->addWidget(l);
    layout->addSpacing(8);
    layout->addWidget(lblAccessibility);
    layout->addSpacing(8);
    layout->addWidget(lblCRC);
    layout->addWidget(btnOK, 0, Qt::AlignCenter);
    setMinimumWidth(380);
}
