/*
 * Handles the visit's service-connection questions from one table, so that clearing, parsing,
 * writing out and checking are each a loop over ServiceQuestions. A row ties a question to its
 * answer in TGVXData, its two flags in TSCConditions and its message texts. ParseSCConditions
 * establishes which questions may be asked, FirstUnansweredQuestion compares that with the
 * answers, and GetSCString writes the answers out. Throughout, -1 stands for not answered.
 */
#include "ServiceConnection.h"

#include "QXFn.h"

namespace {

// The pointers to members name a field without an object; ".*" applies them to whichever answers
// or conditions are at hand.
struct TQuestion {
    const char *key;
    int TGVXData::*answer;
    bool TSCConditions::*allow;
    bool TSCConditions::*dflt;
    const char *subject; // as the unanswered message names it
    const char *caption;
};

// Indexed by TServiceQuestion.
const TQuestion Questions[] = {
    {"SC", &TGVXData::SCRelated, &TSCConditions::SCAllow, &TSCConditions::SCDflt,
     "Service Connected Condition", "Service Connection Required"},
    {"AO", &TGVXData::AORelated, &TSCConditions::AOAllow, &TSCConditions::AODflt, "Agent Orange Exposure",
     "Agent Orange Exposure Required"},
    {"IR", &TGVXData::IRRelated, &TSCConditions::IRAllow, &TSCConditions::IRDflt, "Ionizing Radiation",
     "Ionizing Radiation Required"},
    {"EC", &TGVXData::ECRelated, &TSCConditions::ECAllow, &TSCConditions::ECDflt, "Southwest Asia Condition",
     "Southwest Asia Condition Required"},
    {"MST", &TGVXData::MSTRelated, &TSCConditions::MSTAllow, &TSCConditions::MSTDflt, "MST", "MST Required"},
    {"HNC", &TGVXData::HNCRelated, &TSCConditions::HNCAllow, &TSCConditions::HNCDflt,
     "Head and/or Neck Cancer", "Head and/or Neck Cancer Required"},
    {"CV", &TGVXData::CVRelated, &TSCConditions::CVAllow, &TSCConditions::CVDflt, "Combat Veteran",
     "Service Connection Required"},
    {"SHAD", &TGVXData::SHADRelated, &TSCConditions::SHDAllow, &TSCConditions::SHDDflt,
     "Shipboard Hazard and Defence", "Shipboard Hazard and Defence Required"},
};

const TQuestion &questionOf(TServiceQuestion question) {
    // The enumerator's value is the index and is not range-checked, so a new TServiceQuestion
    // needs its row at the same position in the table.
    return Questions[std::size_t(question)];
}

} // namespace

// The questions not named here, such as MST and CV, still need their own answer after a Yes to
// service connection.
bool CoveredByServiceConnection(TServiceQuestion question) {
    return question == TServiceQuestion::AO || question == TServiceQuestion::IR ||
           question == TServiceQuestion::EC || question == TServiceQuestion::SHAD;
}

// Returns a reference so that Clear can assign through it; the const overload below returns a
// copy.
int &AnswerOf(TGVXData &answers, TServiceQuestion question) {
    return answers.*questionOf(question).answer;
}

int AnswerOf(const TGVXData &answers, TServiceQuestion question) {
    return answers.*questionOf(question).answer;
}

bool Allows(const TSCConditions &conditions, TServiceQuestion question) {
    return conditions.*questionOf(question).allow;
}

void TGVXData::Clear() {
    for (TServiceQuestion question : ServiceQuestions)
        AnswerOf(*this, question) = -1;
}

QString TGVXData::GetSCString() const {
    QString text;
    for (TServiceQuestion question : ServiceQuestions) {
        const int answer = AnswerOf(*this, question);
        // An SC answer of 1 adds "^SC~1", and an unanswered AO adds "^AO~": the key stays and only
        // the value is empty. The text starts with "^", so the first pair is its second piece.
        text += u'^' + QLatin1String(questionOf(question).key) + u'~' +
                (answer == -1 ? QString() : QString::number(answer));
    }
    return text;
}

TSCConditions ParseSCConditions(const QString &firstLine) {
    TSCConditions conditions;
    int piece = 1;
    for (TServiceQuestion question : ServiceQuestions) {
        // Pairs are matched by position alone, so the order of ServiceQuestions has to be the
        // server's order. "1^0" allows the question with its default off; a missing pair leaves
        // both flags false.
        const QString pair = Piece(firstLine, u';', piece++);
        conditions.*questionOf(question).allow = Piece(pair, u'^', 1) == QStringLiteral("1");
        conditions.*questionOf(question).dflt = Piece(pair, u'^', 2) == QStringLiteral("1");
        // One allowed question is enough to set AskAny, and later ones cannot clear it.
        conditions.AskAny = conditions.AskAny || Allows(conditions, question);
    }
    return conditions;
}

std::optional<TUnansweredQuestion> FirstUnansweredQuestion(const TSCConditions &conditions,
                                                           const TGVXData &answers) {
    // A Yes to service connection disables the exposure boxes, which leaves them unanswered.
    const bool serviceConnected = answers.SCRelated == 1;
    for (TServiceQuestion question : ServiceQuestions) {
        // A question that is not allowed never holds the user up, even at -1.
        if (!Allows(conditions, question) || AnswerOf(answers, question) != -1)
            continue;
        // With SC at 1, an allowed but unanswered AO is passed over, while an unanswered MST is
        // still reported. Only the first gap is returned, so the check has to be repeated after
        // each answer.
        if (serviceConnected && CoveredByServiceConnection(question))
            continue;
        return TUnansweredQuestion{QStringLiteral("Need to choose Yes or No for ") +
                                       QLatin1String(questionOf(question).subject) +
                                       QStringLiteral(" to receive GVX credit."),
                                   QLatin1String(questionOf(question).caption)};
    }
    return std::nullopt;
}
