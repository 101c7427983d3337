// The service-connection tests write answers and conditions as one character per question, in
// the order SC AO IR EC MST HNC CV SHAD.
#pragma once

#include "ServiceConnection.h"

#include <QStringList>

// Allow values: "1" the question applies.
inline TSCConditions allowing(const QString &allow) {
    QStringList pieces;
    for (QChar c : allow)
        pieces << QString(c) + QStringLiteral("^0");
    return ParseSCConditions(pieces.join(u';'));
}

// Answers: "-" unanswered, "0" No, "1" Yes.
inline TGVXData answersOf(const QString &code) {
    TGVXData data;
    for (TServiceQuestion question : ServiceQuestions) {
        const QChar c = code.at(int(question));
        AnswerOf(data, question) = c == u'-' ? -1 : c.digitValue();
    }
    return data;
}

inline QString codeOf(const TGVXData &data) {
    QString code;
    for (TServiceQuestion question : ServiceQuestions) {
        const int answer = AnswerOf(data, question);
        code += answer == -1 ? QStringLiteral("-") : QString::number(answer);
    }
    return code;
}
