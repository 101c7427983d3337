// The "Utilities" page's clinic workload: the window tells the page which clinic it asks about and
// prints the result it shows through the report engine.
#include "fAnticoagulator.h"

#include "ClinicWorkload.h"
#include "Clock.h"
#include "LetterPrinting.h"
#include "ReportEngine.h"
#include "UtilitiesPage.h"

void TfrmAnticoagulate::ConnectUtilities() {
    UtilitiesPage->CurrentClinic = [this] {
        return TWorkloadClinic{VisitSession.Params.ClinicName, VisitSession.Session.ClinicKey};
    };
    connect(UtilitiesPage, &TUtilitiesPage::printResultsRequested, this,
            &TfrmAnticoagulate::PrintWorkloadResult);
}

void TfrmAnticoagulate::PrintWorkloadResult() {
    const TWorkloadResult shown = UtilitiesPage->ShownResult();
    const QDate today = Clock::today();
    TReportEngine engine(this);
    RunLetterReport(engine,
                    WorkloadReport(VisitSession.Params.ReportFolder, VisitSession.Params.LetterClinicName,
                                   shown.heading, shown.caption, shown.lines, today),
                    LetterPdfName(QStringLiteral("Clinic workload"), VisitSession.Params.ClinicName, today));
}
