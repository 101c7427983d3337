/*
 * Shows one piece of dose advice at a time as up to five text lines, with a button to take it
 * over. ShowAdvice keeps a copy in FAdvice, has the text of each line made and passes it to
 * ShowLine, which fills or hides the label. UseAdvice later works from that kept copy, not from
 * the labels, so what is emitted belongs to the advice last shown. The check box is independent of
 * the advice: ShowAdvice leaves its tick alone.
 */
#include "DoseAdviceBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *line(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

TDoseAdviceBox::TDoseAdviceBox(QWidget *parent) : QGroupBox(QStringLiteral("Dose advice"), parent) {
    setObjectName(QStringLiteral("gbxDoseAdvice"));
    lblAdviceInr = line("lblAdviceInr", this);
    lblAdviceText = line("lblAdviceText", this);
    lblAdviceSuggestion = line("lblAdviceSuggestion", this);
    lblAdviceRecheck = line("lblAdviceRecheck", this);
    lblAdviceProtocol = line("lblAdviceProtocol", this);
    // "U" is taken on the dosing page by "Update" and "Undo".
    btnUseAdvice = new QPushButton(QStringLiteral("Use &advice"), this);
    btnUseAdvice->setObjectName(QStringLiteral("btnUseAdvice"));
    btnUseAdvice->setEnabled(false);
    // Every letter of its caption is some other control's mnemonic in the main window.
    ckbAdviceInNote = new QCheckBox(QStringLiteral("Include dose advice in note"), this);
    ckbAdviceInNote->setObjectName(QStringLiteral("ckbAdviceInNote"));
    ckbAdviceInNote->setAccessibleName(QStringLiteral("Include the dose advice in the progress note"));
    ckbAdviceInNote->setChecked(true);
    auto *layout = new QVBoxLayout(this);
    for (QLabel *label :
         {lblAdviceInr, lblAdviceText, lblAdviceSuggestion, lblAdviceRecheck, lblAdviceProtocol})
        layout->addWidget(label);
    auto *actions = new QHBoxLayout;
    actions->addWidget(btnUseAdvice);
    actions->addSpacing(16);
    actions->addWidget(ckbAdviceInNote);
    actions->addStretch();
    layout->addLayout(actions);
    connect(btnUseAdvice, &QPushButton::clicked, this, &TDoseAdviceBox::UseAdvice);
    // This has to come last, as ShowAdvice writes to the labels and the button made above. It
    // gives the box a defined state before the first real advice arrives.
    TDoseAdvice none;
    none.refusal = TNoAdvice::NoInr;
    ShowAdvice(none);
}

void TDoseAdviceBox::ShowLine(QLabel *label, const QString &caption, const QString &text) {
    label->setText(text);
    label->setAccessibleName(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    // A hidden label takes no room in the layout, so the remaining lines close up.
    label->setVisible(!text.isEmpty());
}

void TDoseAdviceBox::ShowAdvice(const TDoseAdvice &advice) {
    FAdvice = advice;
    const bool banded = advice.band.has_value();
    ShowLine(lblAdviceInr, QStringLiteral("INR and goal"), banded ? AdviceInrText(advice) : QString());
    ShowLine(lblAdviceText, QStringLiteral("Protocol advice"),
             banded ? advice.band->advice : NoAdviceText(advice));
    // Offered advice shows its dose here. With a band but no offer, the line above already holds
    // the band's advice, so the reason for the refusal goes here. Without a band that reason is on
    // the line above, and this line stays hidden.
    ShowLine(lblAdviceSuggestion, QStringLiteral("Suggested dose"),
             advice.offered() ? AdviceSuggestionText(advice)
             : banded         ? NoAdviceText(advice)
                              : QString());
    ShowLine(lblAdviceRecheck, QString(), AdviceRecheckText(advice));
    ShowLine(lblAdviceProtocol, QStringLiteral("Protocol"), banded ? AdviceProtocolText(advice) : QString());
    // UseAdvice reads the suggestion itself, so an offer without one leaves the button disabled.
    const bool usable = advice.offered() && advice.suggestion.has_value();
    btnUseAdvice->setEnabled(usable);
    btnUseAdvice->setAccessibleDescription(usable ? AdviceSuggestionText(advice)
                                                  : QStringLiteral("There is no suggested schedule to use."));
}

bool TDoseAdviceBox::IncludeInNote() const {
    return ckbAdviceInNote->isChecked();
}

void TDoseAdviceBox::UseAdvice() {
    if (!FAdvice.offered() || !FAdvice.suggestion)
        return;
    // Missing parts become neutral values: no recheck date gives an invalid QDate, and no band
    // gives 0 doses to omit.
    emit adviceUsed(FAdvice.suggestion->dayTablets, FAdvice.recheckDate.value_or(QDate()),
                    FAdvice.band ? FAdvice.band->omitDoses : 0);
}
