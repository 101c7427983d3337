// The main window's frame: the banner over the six pages.
#include "fAnticoagulator.h"

#include "DemographicsPage.h"
#include "EnterInformationPage.h"
#include "ExitPage.h"
#include "FlowsheetPage.h"
#include "NewEntryPage.h"
#include "OutsideLabPage.h"
#include "PageControls.h"
#include "PastEntryChanges.h"
#include "PatientBanner.h"
#include "PreferencesPage.h"
#include "QXCtrls.h"
#include "QXNet.h"
#include "UtilitiesPage.h"
#include "VisitDoseAdvice.h"
#include "VisitEntrySteps.h"
#include "uInit.h"

#include <QTabWidget>
#include <QVBoxLayout>

TfrmAnticoagulate::TfrmAnticoagulate(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmAnticoagulate"));
    setWindowTitle(QStringLiteral("Anticoagulation Flow Sheet"));
    CreateMenus();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    Banner = new TPatientBanner(central);
    layout->addWidget(Banner);

    pcMain = named(new QTabWidget(central), "pcMain");
    pcMain->setTabPosition(QTabWidget::South);
    pcMain->setAccessibleName(QStringLiteral("Pages"));
    pcMain->addTab(DemographicsPage = new TDemographicsPage, QStringLiteral("Demographics"));
    pcMain->addTab(PreferencesPage = new TPreferencesPage, QStringLiteral("Pt Preferences"));
    pcMain->addTab(FlowsheetPage = new TFlowsheetPage, QStringLiteral("Flowsheet"));
    pcMain->addTab(InformationPage = new TEnterInformationPage, QStringLiteral("Enter Information"));
    pcMain->addTab(ExitPage = new TExitPage, QStringLiteral("Exit"));
    pcMain->addTab(UtilitiesPage = new TUtilitiesPage, QStringLiteral("Utilities"));
    layout->addWidget(pcMain, 1);
    setCentralWidget(central);

    // Working in the window puts it back among the others.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { SetNormalWindow(); });
    connect(DemographicsPage, &TDemographicsPage::workedIn, this, [this] { SetNormalWindow(); });
    connect(PreferencesPage, &TPreferencesPage::workedIn, this, [this] { SetNormalWindow(); });
    ConnectUtilities();
    MakeVisitSteps();
    connect(DemographicsPage, &TDemographicsPage::percentInGoalWanted, this,
            [this](bool stableOnly) { SwitchPercentInGoal(stableOnly); });
    // The time in range follows the goal as it is typed: a goal that is none says so, rather than
    // the figure of the goal before it staying up.
    connect(PreferencesPage, &TPreferencesPage::goalTyped, this,
            [this] { ShowTimeInRange(PreferencesPage->Goal()); });
    Entry = new TVisitEntrySteps(VisitSession, VisitPages(), Dialogs, this);
    ConnectStep(Entry);
    connect(Entry, &TVisitEntrySteps::inrInForceShown, DoseAdvice, &TVisitDoseAdvice::Refresh);
    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() != InformationPage)
            Entry->KeepDosingChangeInView();
    });
    ConnectProfileHandlers();
    ConnectStep(new TPastEntryChanges(VisitSession, VisitPages(), Dialogs, this));
    resize(820, 640);
}

TfrmAnticoagulate::~TfrmAnticoagulate() {
    // The timer's hooks call into this window, and so does the call layer on a lost connection.
    StopInactivityTimer();
    SetConnectionLostHandler({});
}
