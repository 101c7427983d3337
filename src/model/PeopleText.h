// Who may take a message for the patient, as the banner says it: the people memo's lines joined
// into one sentence ("X,  & Y."). Ampersands are the user's own text; labels show them as typed.
#pragma once

#include <QString>
#include <QStringList>

struct TPeopleText {
    QStringList PeopleList; // the lines as joined
    QString PeopleText;     // their concatenation
};

TPeopleText BuildPeopleText(const QStringList &memoLines);
