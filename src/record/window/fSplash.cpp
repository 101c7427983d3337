/*
 * Builds the start-up window in a single constructor: a frameless top-level widget that stays
 * above other windows, showing the title over the version read from the program's own executable.
 * It sizes itself to its contents and then centres on the primary screen.
 */
#include "fSplash.h"

#include "QXFn.h"
#include "VersionInfo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // Closing the window deletes it, so it must be created with new and not be used after it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without this attribute a QWidget subclass does not paint the background and border its style
    // sheet asks for.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TfrmSplash { background: #f4f7fb; border: 2px solid #2c5d8f; }"));
    lblTitle = new QLabel(QStringLiteral("Anticoagulation Management"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = lblTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 2);
    lblTitle->setFont(title);
    lblTitle->setStyleSheet(QStringLiteral("color: #2c5d8f;"));
    lblVersion = new QLabel(QStringLiteral("version ") + FileVersionValue(VersionInfo::executablePath(),
                                                                          QStringLiteral("FileVersion")),
                            this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 30);
    layout->addWidget(lblTitle, 0, Qt::AlignCenter);
    layout->addSpacing(16);
    layout->addWidget(lblVersion, 0, Qt::AlignCenter);
    // The size has to be settled first, since the centring below subtracts the middle of rect().
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
