// What the server answers to the calls that file a visit: a refusal to file, so that no visit is
// taken as saved when it was not, and the team list's complaint about the clinic's parameters.
#pragma once

#include <QString>

#include <optional>

// "1" files, "0^" + a reason refuses; an empty answer (a server that says nothing) counts as filed.
// The reason when refused.
std::optional<QString> FilingRefusal(const QString &answer);

// "QXAM1 TERASE": the message for the user when piece 1 is "0".
std::optional<QString> TeamListProblem(const QString &answer);
