/*
 * Collects the dosing inputs from the session and the pages, has AdviseDose work out the advice,
 * and leaves the result both in the session and on the new entry page. Refresh does nothing until
 * Start has run, so page signals that arrive while the chart loads have no effect. The protocol is
 * kept in the session together with the key of the clinic it was read for, and UseAdvice only
 * fills in pages.
 */
#include "VisitDoseAdvice.h"

#include "Clock.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "LetterBoxes.h"
#include "NewEntryPage.h"
#include "PreferencesPage.h"
#include "ProtocolCalls.h"
#include "QXNet.h"
#include "Trpcb.h"

TVisitDoseAdvice::TVisitDoseAdvice(TVisitSession &visit, const TVisitPages &pages, TVisitDialogs &dialogs,
                                   QObject *parent)
    : TVisitStepBase(visit, pages, dialogs, parent) {
    TNewEntryPage *entry = Pages.NewEntryPage;
    connect(entry, &TNewEntryPage::doseAdviceUsed, this, &TVisitDoseAdvice::UseAdvice);
    connect(entry, &TNewEntryPage::pillStrengthChanged, this, &TVisitDoseAdvice::Refresh);
    connect(Pages.PreferencesPage, &TPreferencesPage::goalTyped, this, &TVisitDoseAdvice::Refresh);
    // Another clinic chosen meanwhile has its own protocol: the page shows that clinic's advice.
    connect(Pages.InformationPage, &TEnterInformationPage::innerPageChanged, this,
            [this](QWidget *innerPage) {
                if (innerPage == Pages.NewEntryPage)
                    Refresh();
            });
}

void TVisitDoseAdvice::Start() {
    FStarted = true;
    Refresh();
}

std::optional<TDoseProtocol> TVisitDoseAdvice::ClinicProtocol() {
    // Both halves are needed: a protocol read for one clinic is not used once Session.ClinicKey
    // names another, and the key is stored only after a read that succeeded.
    if (!VisitSession.DoseProtocol || VisitSession.DoseProtocolClinic != Session.ClinicKey) {
        try {
            VisitSession.DoseProtocol = FetchDoseProtocol(Session.ClinicKey);
        } catch (const EBrokerError &) {
            // Asked again when the advice is next worked out.
            VisitSession.DoseProtocol.reset();
            return std::nullopt;
        }
        VisitSession.DoseProtocolClinic = Session.ClinicKey;
    }
    return VisitSession.DoseProtocol;
}

void TVisitDoseAdvice::Refresh() {
    if (!FStarted || ConnectionLost())
        return;
    const TNewEntryPage::TDosingTexts dosing = Pages.NewEntryPage->DosingTexts();
    TDoseAdviceInput input;
    input.inr = VisitSession.Inr.value;
    input.goal = Pages.PreferencesPage->Goal();
    input.dayMilligrams = Pages.NewEntryPage->MilligramsInForce();
    input.pillStrength = dosing.strengthInForce;
    input.newPatient = Session.IsNewPatient != 0;
    input.visitDate = Clock::today();
    input.noDrawDays = VisitSession.NoDrawDays;
    TDoseAdvice advice;
    // A new patient's advice needs no protocol: there is none to read for starting doses.
    if (input.newPatient) {
        advice = AdviseDose(BuiltInDoseProtocol(), input);
    } else if (const auto protocol = ClinicProtocol()) {
        advice = AdviseDose(*protocol, input);
    } else {
        advice.refusal = TNoAdvice::ProtocolUnreadable;
    }
    // A refusal replaces the earlier advice too. The progress note builds its advice line from
    // VisitSession.DoseAdvice and would otherwise quote a result worked out from older inputs.
    VisitSession.DoseAdvice = advice;
    Pages.NewEntryPage->ShowDoseAdvice(advice);
}

void TVisitDoseAdvice::UseAdvice(const QStringList &dayTablets, QDate recheckDate, int omitDoses) {
    Pages.NewEntryPage->EnterSuggestedDosing(dayTablets);
    // An invalid date leaves the next draw as it stands, and 0 doses to omit leaves the letter's
    // hold days alone.
    if (recheckDate.isValid())
        Pages.ExitPage->SetNextDraw(recheckDate);
    if (omitDoses > 0)
        Pages.ExitPage->LetterBoxes()->ShowHoldDays(omitDoses);
}
