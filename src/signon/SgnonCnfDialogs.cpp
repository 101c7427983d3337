/*
 * Builds the two settings windows in code and connects their controls. The properties window holds
 * no choices of its own: each radio button writes its choice into the configuration object it was
 * given, and the sample label is redrawn from that object's fields. Nothing is stored here; a
 * button only closes the window with a number, and the caller of exec acts on it. The initial
 * state has to be set before the signals are connected, or setting it would count as a choice by
 * the user. The question window is separate and only reports accepted or rejected.
 */
#include "HelpViewer.h"
#include "SgnonCnf.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Auto-default is switched off so that a focused button does not become the default one. Enter
// therefore goes to the dialog's single default button, Cancel, whichever of these buttons has the
// focus; Space still presses the focused one.
QPushButton *newButton(const QString &caption, const char *name, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The radio button starts without a parent and gets one when radioBox lays it out. The id is what
// the group reports in idToggled, so for position and size it must equal the PositionChoice or
// SizeChoice value the button stands for.
QRadioButton *newRadio(const QString &caption, const char *name, QButtonGroup *group, int id) {
    auto *radio = new QRadioButton(caption);
    radio->setObjectName(QLatin1String(name));
    group->addButton(radio, id);
    return radio;
}

// Adding the radio buttons to the layout makes the box their parent. The box itself has no parent
// yet: the caller must put it into a layout that ends up in the dialog, which then owns and
// deletes it.
QGroupBox *radioBox(const QString &title, const char *name, std::initializer_list<QRadioButton *> radios) {
    auto *box = new QGroupBox(title);
    box->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(box);
    for (QRadioButton *radio : radios)
        layout->addWidget(radio);
    return box;
}

} // namespace

TfrmSignonConfig::TfrmSignonConfig(TSignonConfiguration &configuration, QWidget *parent)
    : QDialog(parent), configuration(configuration) {
    setWindowTitle(QStringLiteral("Sign-on Properties"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // Position and size each need a group of their own, so that a choice in one leaves the other
    // alone. The ids 0, 1 and 2 are the choice values kept in the configuration.
    positionGroup = new QButtonGroup(this);
    rbPositionCenter = newRadio(QStringLiteral("Center"), "rbPositionCenter", positionGroup, 0);
    rbPositionCurrent = newRadio(QStringLiteral("Current"), "rbPositionCurrent", positionGroup, 1);
    rbPositionRemember = newRadio(QStringLiteral("Remember"), "rbPositionRemember", positionGroup, 2);
    sizeGroup = new QButtonGroup(this);
    rbSizeNormal = newRadio(QStringLiteral("Normal"), "rbSizeNormal", sizeGroup, 0);
    rbSizeCurrent = newRadio(QStringLiteral("Current"), "rbSizeCurrent", sizeGroup, 1);
    rbSizeRemember = newRadio(QStringLiteral("Remember"), "rbSizeRemember", sizeGroup, 2);
    // This group is needed only to make the two buttons exclusive, so no member keeps it; the
    // dialog owns it as its parent. Its ids are not read, because the handlers listen to the
    // buttons themselves.
    auto *backGroup = new QButtonGroup(this);
    rbBackColorCurrent = newRadio(QStringLiteral("Current"), "rbBackColorCurrent", backGroup, 0);
    rbBackColorSelectNew = newRadio(QStringLiteral("Select New"), "rbBackColorSelectNew", backGroup, 1);

    btnChangeFont = newButton(QStringLiteral("Change Font"), "btnChangeFont", this);
    lblSample = new QLabel(QStringLiteral("Introductory text"), this);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    // A label normally lets its parent's background show through. Without this, the background
    // colour set by showSample would not appear.
    lblSample->setAutoFillBackground(true);
    lblSample->setFrameShape(QFrame::StyledPanel);
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setMinimumHeight(48);
    btnOK = newButton(QStringLiteral("OK"), "btnOK", this);
    btnCancel = newButton(QStringLiteral("Cancel"), "btnCancel", this);
    btnCancel->setDefault(true);
    btnDefaults = newButton(QStringLiteral("&Defaults"), "btnDefaults", this);
    btnHelp = newButton(QStringLiteral("&Help"), "btnHelp", this);

    auto *introBox = new QGroupBox(QStringLiteral("Intro Text"));
    introBox->setObjectName(QStringLiteral("gbxIntroText"));
    auto *introLayout = new QVBoxLayout(introBox);
    introLayout->addWidget(radioBox(QStringLiteral("Background Color"), "gbxBackgroundColor",
                                    {rbBackColorCurrent, rbBackColorSelectNew}));
    introLayout->addWidget(btnChangeFont);
    introLayout->addWidget(lblSample);

    auto *windowBoxes = new QVBoxLayout;
    windowBoxes->addWidget(radioBox(QStringLiteral("Window Position"), "gbxWindowPosition",
                                    {rbPositionCenter, rbPositionCurrent, rbPositionRemember}));
    windowBoxes->addWidget(radioBox(QStringLiteral("Window Size"), "gbxWindowSize",
                                    {rbSizeNormal, rbSizeCurrent, rbSizeRemember}));
    auto *groups = new QHBoxLayout;
    groups->addLayout(windowBoxes);
    groups->addWidget(introBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnOK, btnCancel, btnDefaults, btnHelp})
        buttons->addWidget(button);
    // Installing this layout on the dialog gives the boxes in the nested layouts their parent;
    // until then they belong to no window.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // QButtonGroup::button returns null for an unknown id, so the choice is clamped first: 5
    // selects button 2 and -1 selects button 0. The clamped number is not written back to the
    // configuration.
    positionGroup->button(qBound(0, configuration.PositionChoice, 2))->setChecked(true);
    sizeGroup->button(qBound(0, configuration.SizeChoice, 2))->setChecked(true);
    // This must stay above the connections. With the handler below already connected, checking the
    // button would replace the configuration's FIntroBackColor with the colour in force.
    rbBackColorCurrent->setChecked(true);
    showSample();

    // A change of choice reports two buttons, the one switched off and the one switched on, and
    // only the second counts. Going from Center to Remember gives (0, false) and (2, true), which
    // leaves PositionChoice at 2.
    connect(positionGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            this->configuration.PositionChoice = id;
    });
    connect(sizeGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            this->configuration.SizeChoice = id;
    });
    // Going back to Current drops a colour picked earlier in this dialog and takes the one in
    // force again.
    connect(rbBackColorCurrent, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        this->configuration.FIntroBackColor = SignonCurrent().BackColor;
        showSample();
    });
    // The picker opens only when the button changes to checked. Clicking Select New while it is
    // already selected does nothing; the user has to go through Current to pick again.
    connect(rbBackColorSelectNew, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        this->configuration.PickIntroBackColor();
        showSample();
    });
    connect(btnChangeFont, &QPushButton::clicked, this, [this] {
        this->configuration.PickIntroFont();
        showSample();
    });
    // The results are the numbers TSignonConfiguration::ShowModal documents. Cancel uses the same
    // 2 as the reject override, so the button, Escape and closing the window cannot be told apart.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnDefaults, &QPushButton::clicked, this, [this] { done(5); });
    connect(btnHelp, &QPushButton::clicked, this, [] { HelpViewer::showTopic(0); });
    btnCancel->setFocus();
}

// Must run after every change to the configuration's colours or font, since the label does not
// follow them by itself. A scratch TSignonValues parses the font and style texts with the same
// setters as the stored values, so SignonCurrent stays untouched while the user tries things out.
void TfrmSignonConfig::showSample() {
    TSignonValues sample;
    sample.SetIntroFont(configuration.FIntroFontValue);
    sample.SetIntroFontStyles(configuration.FIntroFontStyles);
    QPalette palette = lblSample->palette();
    // Zero stands for "no colour chosen" and shows as the window colour, the same rule
    // ApplyIntroAppearance uses for the real text area.
    const TColor back = configuration.FIntroBackColor == 0 ? clWindow : configuration.FIntroBackColor;
    palette.setColor(QPalette::Window, ColorOfValue(back));
    palette.setColor(QPalette::WindowText, ColorOfValue(configuration.FIntroTextColor));
    lblSample->setPalette(palette);
    lblSample->setFont(sample.Font);
}

// Escape and closing the window go through reject, so they answer the same as the NO button, while
// Enter answers OK through the default button.
TfrmSignonDialog::TfrmSignonDialog(const QString &question, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Configuration Selection Question"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lblQuestion = new QLabel(question, this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnNo = new QPushButton(QStringLiteral("NO"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnNo);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblQuestion);
    layout->addLayout(buttons);
    // The layout's height is asked for only now that the question and the buttons are in it; the
    // width is fixed at 360.
    resize(360, layout->sizeHint().height());
}
