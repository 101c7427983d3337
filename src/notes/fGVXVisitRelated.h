// "Visit Related To": one Yes and one No box for each service-connection question, kept
// consistent after every click and read back as the visit's answers.
#pragma once

#include "VisitRelatedBoxes.h"

#include <QGroupBox>

#include <array>

class QCheckBox;

class TfraVisitRelated : public QGroupBox {
    Q_OBJECT
public:
    explicit TfraVisitRelated(QWidget *parent = nullptr);

    // Which questions apply: every box unchecked, each pair usable by its question.
    void InitAllow(const TSCConditions &SCCond);
    // The stored answers of the usable pairs, then the box rules, then the combat default.
    void InitRelated(const TGVXData &GVXData);
    // No when the No box is usable and checked, else Yes when the Yes box is, else unanswered.
    void GetRelated(TGVXData &GVXData) const;

    QCheckBox *YesBox(TServiceQuestion question) const { return FYes[std::size_t(question)]; }
    QCheckBox *NoBox(TServiceQuestion question) const { return FNo[std::size_t(question)]; }

private:
    void BoxClicked(TServiceQuestion question, bool yesBox, bool checked);
    void ShowBoxes();

    std::array<QCheckBox *, 8> FYes{};
    std::array<QCheckBox *, 8> FNo{};
    TSCConditions FConditions;
    TVisitRelatedBoxes FBoxes;
};
