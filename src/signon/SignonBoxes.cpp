/*
 * Shows the modal boxes used around sign-on. The plain boxes go through showBox, which sets what
 * they have in common and blocks until the user answers; the callers choose only icon, caption and
 * buttons. Longer text has a window of its own with a read-only, scrollable memo.
 */
#include "SignonBoxes.h"

#include "Trpcb.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int showBox(QMessageBox::Icon icon, const QString &caption, const QString &text,
            QMessageBox::StandardButtons buttons, QWidget *parent) {
    // Line breaks as the messages are written (CR, CR LF) become the box's own.
    QString shown = text;
    // CR LF has to be replaced before the single CR. The other way round, "a\r\nb" would become
    // "a\n\nb" and show an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(icon, caption, shown, buttons, parent);
    // The sign-on windows stay on top too, so a box without this flag could open hidden behind
    // them while blocking their input.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

QString applicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

} // namespace

TfrmErrMsg::TfrmErrMsg(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Error Encountered"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    mmoErrorMessage = new QPlainTextEdit(this);
    mmoErrorMessage->setObjectName(QStringLiteral("mmoErrorMessage"));
    mmoErrorMessage->setReadOnly(true);
    QFont fixed(QStringLiteral("Fixedsys"));
    fixed.setStyleHint(QFont::TypeWriter);
    // The families are tried in order: Fixedsys where it is installed, otherwise the system's own
    // fixed-width font.
    fixed.setFamilies(
        {QStringLiteral("Fixedsys"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    mmoErrorMessage->setFont(fixed);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmoErrorMessage);
    layout->addLayout(buttons);
    resize(420, 200);
}

void TfrmErrMsg::SetText(const QString &text) {
    mmoErrorMessage->setPlainText(text);
}

void ShowSignOnError(const QString &text) {
    // The system's own caption for a box that names none.
    showBox(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, nullptr);
}

// The cast gives null for anything but a broker error. Broker errors carry their text as a
// QString; for other exceptions the bytes of what() are read in the local 8-bit encoding.
void RPCBShowException(QObject *, const std::exception &E) {
    if (const auto *brokerError = dynamic_cast<const EBrokerError *>(&E))
        ShowSignOnError(brokerError->Message);
    else
        ShowSignOnError(QString::fromLocal8Bit(E.what()));
}

void ShowInformation(const QString &text, QWidget *parent) {
    showBox(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent);
}

void ShowWarning(const QString &text, QWidget *parent) {
    showBox(QMessageBox::Warning, applicationTitle(), text, QMessageBox::Ok, parent);
}

// Escape or closing the box counts as No, so only a press of Yes returns true.
bool AskWarningYesNo(const QString &text, QWidget *parent) {
    return showBox(QMessageBox::Warning, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                   parent) == QMessageBox::Yes;
}
