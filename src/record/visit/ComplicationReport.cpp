// "File complication and E&XIT": the visit's complications filed on their own, nothing else of
// the visit, and the window closed (which gives the record lock back).
#include "ComplicationReport.h"

#include "Clock.h"
#include "ComplicationText.h"
#include "ComplicationsPage.h"
#include "EnterInformationPage.h"
#include "MessageBox.h"
#include "Trpcb.h"
#include "VisitServiceCalls.h"
#include "VisitServices.h"
#include "WorkstationFormats.h"

TComplicationReport::TComplicationReport(TVisitSession &visit, const TVisitPages &pages,
                                         TVisitDialogs &dialogs, QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    connect(Pages.ComplicationsPage, &TComplicationsPage::fileAloneClicked, this,
            &TComplicationReport::FileAlone);
}

void TComplicationReport::FileAlone() {
    const TComplicationBoxes boxes = Pages.ComplicationsPage->Boxes();
    const int code = ComplicationCode(boxes);
    if (code <= 0) {
        ShowMessageBox(QStringLiteral("Nothing to file."), QStringLiteral("No Changes Made"),
                       MessageFlags::IconInformation);
        return;
    }
    if (ShowMessageBox(QStringLiteral("This will file JUST the complications report and exit.\r\nNo other "
                                      "information will be saved."),
                       QStringLiteral("File Complications Only"),
                       MessageFlags::OkCancel | MessageFlags::IconInformation) == MessageButton::Cancel)
        return;
    const QString text =
        ComplicationReportText(ComplicationText(boxes), Clock::today(), Session.ProviderShortName);
    std::optional<QString> refusal;
    try {
        refusal = FileComplicationReport(Session.PatientIEN, Session.ProviderIEN, code, text,
                                         WorkstationFormats::shortDate(boxes.date));
    } catch (const EBrokerError &error) {
        refusal = error.Message;
    }
    if (refusal) {
        // The boxes keep what the user ticked, to be filed with the visit or tried again.
        ShowMessageBox(*refusal, QStringLiteral("Complications Not Filed"), MessageFlags::IconError);
        return;
    }
    emit closeWanted();
}
