// The "Dose advice" box: what the clinic's protocol suggests for the visit's INR (the band's
// advice, the new week in tablets, the next INR check and whose protocol it is), and "Use advice"
// to take the suggestion into the dosing box. It only shows; it changes nothing by itself.
#pragma once

#include "DoseAdvice.h"

#include <QDate>
#include <QGroupBox>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

class TDoseAdviceBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TDoseAdviceBox(QWidget *parent = nullptr);

    void ShowAdvice(const TDoseAdvice &advice);
    // "Include dose advice in note", on until the user takes it off.
    bool IncludeInNote() const;

signals:
    // "Use advice": the tablets of each day (Sunday first, as the tablets boxes take them), the
    // next INR check (invalid when the band leaves it to the clinic's usual interval) and the
    // doses to omit first.
    void adviceUsed(const QStringList &dayTablets, QDate recheckDate, int omitDoses);

private:
    // Each line says its value to a screen reader, after what it is unless the text says so itself;
    // a line without text is hidden.
    void ShowLine(QLabel *line, const QString &caption, const QString &text);
    void UseAdvice();

    QLabel *lblAdviceInr;
    QLabel *lblAdviceText;
    QLabel *lblAdviceSuggestion;
    QLabel *lblAdviceRecheck;
    QLabel *lblAdviceProtocol;
    QPushButton *btnUseAdvice;
    QCheckBox *ckbAdviceInNote;
    TDoseAdvice FAdvice;
};
