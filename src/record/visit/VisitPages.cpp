/*
 * Makes the shared dialogs on first use and hands back the same one afterwards. FOwner becomes
 * their owner, and a pointer set from outside is used as it stands.
 */
#include "VisitPages.h"

#include "fBridgeCommentsDialog.h"
#include "fCosign.h"
#include "fGVX.h"

TfrmCosign *TVisitDialogs::Cosigner() {
    if (!frmCosign)
        frmCosign = new TfrmCosign(FOwner);
    return frmCosign;
}

TfrmGVX *TVisitDialogs::ServiceConnection(TGVXData &answers) {
    if (!frmGVX)
        frmGVX = new TfrmGVX(answers, FOwner);
    return frmGVX;
}

TBridgeCommentDlg &TVisitDialogs::Bridging() {
    if (!BridgeCommentDlg)
        BridgeCommentDlg = new TBridgeCommentDlg(FOwner);
    return *BridgeCommentDlg;
}
