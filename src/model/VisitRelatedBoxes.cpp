/*
 * Keeps the Yes and No boxes of the visit questions consistent and converts them from and to
 * stored answers. InitAllow must run first, since InitRelated fills only pairs already enabled;
 * each ClickBox then reapplies the rules, and GetRelated reads the outcome.
 */
#include "VisitRelatedBoxes.h"

using Q = TServiceQuestion;

TVisitRelatedBoxes InitAllow(const TSCConditions &conditions) {
    TVisitRelatedBoxes boxes;
    for (Q question : ServiceQuestions)
        boxes[question].enabled = Allows(conditions, question);
    return boxes;
}

void InitRelated(TVisitRelatedBoxes &boxes, const TSCConditions &conditions, const TGVXData &answers) {
    for (Q question : ServiceQuestions) {
        TAnswerPair &pair = boxes[question];
        if (!pair.enabled)
            continue;
        pair.yes = AnswerOf(answers, question) == 1;
        pair.no = AnswerOf(answers, question) == 0;
    }
    ApplyBoxRules(boxes, conditions);
    // The default goes through ClickBox so that the rules see it like a user's click; a pair they
    // have closed because of service connection is cleared again.
    if (conditions.CVAllow && answers.CVRelated == -1)
        ClickBox(boxes, conditions, Q::CV, true, true);
}

void ClickBox(TVisitRelatedBoxes &boxes, const TSCConditions &conditions, TServiceQuestion question,
              bool yesBox, bool checked) {
    TAnswerPair &pair = boxes[question];
    (yesBox ? pair.yes : pair.no) = checked;
    if (checked)
        (yesBox ? pair.no : pair.yes) = false;
    ApplyBoxRules(boxes, conditions);
}

// Service connection is read before the loop, so if it and a covered exposure are both Yes, it
// wins and the exposure is cleared. Unchecking it later reopens those pairs without their former
// answers.
void ApplyBoxRules(TVisitRelatedBoxes &boxes, const TSCConditions &conditions) {
    const bool serviceConnected = boxes[Q::SC].yes;
    bool exposureYes = false;
    for (Q question : ServiceQuestions) {
        TAnswerPair &pair = boxes[question];
        const bool covered = CoveredByServiceConnection(question);
        if (serviceConnected && covered)
            pair = TAnswerPair{};
        else
            pair.enabled = Allows(conditions, question);
        exposureYes = exposureYes || (covered && pair.yes);
    }
    if (exposureYes && conditions.SCAllow) {
        boxes[Q::SC].yes = false;
        boxes[Q::SC].no = true;
    }
}

void GetRelated(const TVisitRelatedBoxes &boxes, TGVXData &answers) {
    for (Q question : ServiceQuestions) {
        const TAnswerPair &pair = boxes[question];
        // A disabled pair stores -1, overwriting an earlier answer.
        AnswerOf(answers, question) = pair.enabled && pair.no ? 0 : pair.enabled && pair.yes ? 1 : -1;
    }
}
