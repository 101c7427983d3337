// The steps of entering a visit that cross pages: the next draw counted from the banner's last INR.
#include "fAnticoagulator.h"

#include "Clock.h"
#include "DrawDates.h"
#include "ExitPage.h"
#include "PatientBanner.h"
#include "WorkstationFormats.h"

// Counts from the date the banner shows, so an outside INR placed there moves the starting point.
void TfrmAnticoagulate::ChooseDrawInterval(int days) {
    const auto lastInr = WorkstationFormats::parseShortDate(Banner->LastInrDate());
    ExitPage->ShowDrawDateAfterInterval(DrawDateAfter(lastInr, Clock::today(), days));
}
