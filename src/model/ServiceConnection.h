// The visit's service-connection answers, the questions the server says apply to this visit, the
// check that every applicable question is answered, and the answers' text form for the encounter.
#pragma once

#include <QString>

#include <optional>

// The questions, in the order of the SC string, of the server's conditions and of the checks.
enum class TServiceQuestion { SC, AO, IR, EC, MST, HNC, CV, SHAD };
inline constexpr TServiceQuestion ServiceQuestions[] = {
    TServiceQuestion::SC,  TServiceQuestion::AO,  TServiceQuestion::IR, TServiceQuestion::EC,
    TServiceQuestion::MST, TServiceQuestion::HNC, TServiceQuestion::CV, TServiceQuestion::SHAD};

// The exposures that a service-connected condition already covers: with service connection
// answered Yes they are not asked.
bool CoveredByServiceConnection(TServiceQuestion question);

// The eight answers: -1 unanswered, 0 No, 1 Yes. One object lives for the whole run, so a second
// completion shows the earlier answers.
struct TGVXData {
    int SCRelated = -1;
    int AORelated = -1;
    int IRRelated = -1;
    int ECRelated = -1;
    int MSTRelated = -1;
    int HNCRelated = -1;
    int CVRelated = -1;
    int SHADRelated = -1;
    bool Updated = false;

    void Clear();
    // "^SC~" + answer + "^AO~" + answer ... "^SHAD~" + answer; an unanswered question's label
    // stands alone.
    QString GetSCString() const;
};

int &AnswerOf(TGVXData &answers, TServiceQuestion question);
int AnswerOf(const TGVXData &answers, TServiceQuestion question);

// Which questions apply ("Allow") and the server's default answers ("Dflt", kept but not used).
struct TSCConditions {
    bool SCAllow = false;
    bool SCDflt = false;
    bool AOAllow = false;
    bool AODflt = false;
    bool IRAllow = false;
    bool IRDflt = false;
    bool ECAllow = false;
    bool ECDflt = false;
    bool MSTAllow = false;
    bool MSTDflt = false;
    bool HNCAllow = false;
    bool HNCDflt = false;
    bool CVAllow = false;
    bool CVDflt = false;
    bool SHDAllow = false;
    bool SHDDflt = false;
    bool AskAny = false; // any question applies, so the dialog is shown
};

// The first line of "QXWGVX SCSEL": eight ";"-pieces in the order SC, AO, IR, EC, MST, HNC, CV,
// SHAD, each "allow^default" with "1" for true.
TSCConditions ParseSCConditions(const QString &firstLine);

bool Allows(const TSCConditions &conditions, TServiceQuestion question);

struct TUnansweredQuestion {
    QString text;
    QString caption;
};

// The first applicable question left unanswered, in the order the dialog checks them.
std::optional<TUnansweredQuestion> FirstUnansweredQuestion(const TSCConditions &conditions,
                                                           const TGVXData &answers);
