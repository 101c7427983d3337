// The "Utilities" page: releasing the record lock another session left on a patient.
#include "fAnticoagulator.h"

#include "QXCtrls.h"
#include "QXFn.h"
#include "QXNet.h"
#include "ScreenReader.h"
#include "Trpcb.h"

#include <QPushButton>

void TfrmAnticoagulate::btnUnlockClick() {
    pnlUnlock->show();
    CallRpc(QStringLiteral("QXAM1 GETPT"));
    // Copied at once, since the results belong to the shared broker and a later call would replace
    // them.
    lbxUnlock->Items().Assign(SharedBroker()->Results());
    lbxUnlock->setFocus();
}

void TfrmAnticoagulate::lbxUnlockEnter() {
    if (lbxUnlock->Items().Count() > 0)
        lbxUnlock->setItemIndex(0);
    if (ScreenReader::isRunning())
        ScreenReader::speak(
            QStringLiteral("Type patient name, last initial/last 4, or use the up or down cursor "
                           "keys to find the patient whose record you wish to unlock."));
}

void TfrmAnticoagulate::btnUnlockOKClick() {
    const int index = lbxUnlock->ItemIndex();
    // The first caret piece of the chosen line is what the server gets: from "12^NAME" it is sent
    // "12". With nothing selected the index is negative, no call is made and the panel simply
    // closes.
    if (index >= 0)
        CallRpcValue(QStringLiteral("QXAM1 UNLOCK"), {Piece(lbxUnlock->Items()[index], u'^', 1)});
    pnlUnlock->hide();
}

void TfrmAnticoagulate::btnUnlockCancelClick() {
    pnlUnlock->hide();
}
