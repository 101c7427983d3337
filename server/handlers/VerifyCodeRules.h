// What makes a new verify code acceptable, apart from the checks that need the user's stored
// codes (old code, access code, history).
#pragma once

#include <QString>

struct SiteValues;

// The reason the code is refused; empty when its form is acceptable.
QString verifyCodeFormProblem(const QString &code, const SiteValues &site);

// The rules in one line, for "KNS AV HELP".
QString verifyCodeRulesText(const SiteValues &site);
