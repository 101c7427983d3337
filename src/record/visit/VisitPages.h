// What the visit steps work with besides the visit itself: the window's pages and panels, and the
// dialogs the steps share. The window builds them and hands them over.
#pragma once

class QWidget;
class TBridgeCommentDlg;
class TComplicationsPage;
class TConsultPanel;
class TNewEntryPage;
class TOutsideLabPage;
class TDemographicsPage;
class TEnterInformationPage;
class TExitPage;
class TFlowsheetPage;
class TPatientBanner;
class TPreferencesPage;
class TReminderPanel;
class TfrmCosign;
class TfrmGVX;
struct TGVXData;

struct TVisitPages {
    TPatientBanner *Banner = nullptr;
    TDemographicsPage *DemographicsPage = nullptr;
    TPreferencesPage *PreferencesPage = nullptr;
    TFlowsheetPage *FlowsheetPage = nullptr;
    TEnterInformationPage *InformationPage = nullptr;
    // The inner pages of "Enter Information".
    TOutsideLabPage *OutsideLabPage = nullptr;
    TNewEntryPage *NewEntryPage = nullptr;
    TComplicationsPage *ComplicationsPage = nullptr;
    TExitPage *ExitPage = nullptr;
    TReminderPanel *ReminderPanel = nullptr;
    TConsultPanel *ConsultPanel = nullptr;
};

// The cosigner, service-connection and bridging dialogs, made when first needed unless the start
// made them already (in the order of the tool's windows).
class TVisitDialogs {
public:
    explicit TVisitDialogs(QWidget *owner) : FOwner(owner) {}

    TfrmCosign *Cosigner();
    TfrmGVX *ServiceConnection(TGVXData &answers);
    TBridgeCommentDlg &Bridging();

    TfrmCosign *frmCosign = nullptr;
    TfrmGVX *frmGVX = nullptr;
    TBridgeCommentDlg *BridgeCommentDlg = nullptr;

private:
    QWidget *FOwner;
};
