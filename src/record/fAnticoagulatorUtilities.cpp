// The "Utilities" page: releasing the record lock another session left on a patient.
#include "fAnticoagulator.h"

#include "QXCtrls.h"
#include "QXFn.h"
#include "QXNet.h"
#include "Trpcb.h"

#include <QPushButton>

void TfrmAnticoagulate::btnUnlockClick() {
    pnlUnlock->show();
    CallRpc(QStringLiteral("QXAM1 GETPT"));
    lbxUnlock->Items().Assign(SharedBroker()->Results());
    lbxUnlock->setFocus();
}

void TfrmAnticoagulate::lbxUnlockEnter() {
    if (lbxUnlock->Items().Count() > 0)
        lbxUnlock->setItemIndex(0);
}

void TfrmAnticoagulate::btnUnlockOKClick() {
    const int index = lbxUnlock->ItemIndex();
    if (index >= 0)
        CallRpcValue(QStringLiteral("QXAM1 UNLOCK"), {Piece(lbxUnlock->Items()[index], u'^', 1)});
    pnlUnlock->hide();
}

void TfrmAnticoagulate::btnUnlockCancelClick() {
    pnlUnlock->hide();
}
