/*
 * Brings the program up and runs its message loop. The splash is shown first, then the main window
 * is made and started with the arguments; only if that succeeds are the shared dialogs created and
 * the window shown.
 */
#include "ProgramStart.h"

#include "HelpViewer.h"
#include "QXNet.h"
#include "SignOnDialogs.h"
#include "fAnticoagulator.h"
#include "fBridgeCommentsDialog.h"
#include "fCosign.h"
#include "fGVX.h"
#include "fSplash.h"

#include <QApplication>

#include <memory>

// The compiled help format has no viewer outside Windows; the same pages ship as HTML.
const char *const HelpFileName = "Anticoag_help_file.html";

int RunAnticoag(const QStringList &arguments) {
    auto *splash = new TfrmSplash;
    splash->show();
    // The message loop is not running yet, so the splash needs this to be painted.
    QApplication::processEvents();
    QApplication::setApplicationDisplayName(QStringLiteral("Anticoagulation Management"));
    HelpViewer::setHelpFile(QString::fromLatin1(HelpFileName));
    SetSignOnWindows(std::make_shared<TSignOnDialogs>());

    auto frmAnticoagulate = std::make_unique<TfrmAnticoagulate>();
    frmAnticoagulate->FSplash = splash;
    // A start that fails ends with exit code 0, before any shared dialog exists.
    if (!frmAnticoagulate->FormCreate(arguments)) {
        delete splash;
        return 0;
    }
    TVisitDialogs &dialogs = frmAnticoagulate->Dialogs;
    dialogs.frmCosign = new TfrmCosign(frmAnticoagulate.get());
    dialogs.frmGVX = new TfrmGVX(frmAnticoagulate->VisitSession.GVXData, frmAnticoagulate.get());
    dialogs.BridgeCommentDlg = new TBridgeCommentDlg(frmAnticoagulate.get());
    frmAnticoagulate->show();
    return QApplication::exec();
}
