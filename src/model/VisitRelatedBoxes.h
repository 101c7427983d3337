// The Yes and No boxes of the service-connection dialog's "Visit Related To" group as plain state:
// which pairs can be used, which boxes are checked, the rules that keep them consistent after every
// click, and the answers read back from them.
#pragma once

#include "ServiceConnection.h"

#include <array>

struct TAnswerPair {
    bool enabled = false; // the Yes and the No box together
    bool yes = false;
    bool no = false;
};

struct TVisitRelatedBoxes {
    std::array<TAnswerPair, 8> pairs;

    TAnswerPair &operator[](TServiceQuestion question) { return pairs[std::size_t(question)]; }
    const TAnswerPair &operator[](TServiceQuestion question) const { return pairs[std::size_t(question)]; }
};

// `InitAllow`: every box unchecked, each pair usable when its question applies.
TVisitRelatedBoxes InitAllow(const TSCConditions &conditions);

// `InitRelated`: the usable pairs show the stored answers, the rules are applied once, and the
// combat question defaults to Yes when it applies and has no answer yet.
void InitRelated(TVisitRelatedBoxes &boxes, const TSCConditions &conditions, const TGVXData &answers);

// The user checks or unchecks one box: its partner is unchecked when it becomes checked, then the
// rules run.
void ClickBox(TVisitRelatedBoxes &boxes, const TSCConditions &conditions, TServiceQuestion question,
              bool yesBox, bool checked);

// A Yes to service connection takes the exposures it covers out of the question; a Yes to one of
// those exposures makes the service connection a No.
void ApplyBoxRules(TVisitRelatedBoxes &boxes, const TSCConditions &conditions);

// `GetRelated`: No when the No box is usable and checked, else Yes when the Yes box is, else
// unanswered.
void GetRelated(const TVisitRelatedBoxes &boxes, TGVXData &answers);
