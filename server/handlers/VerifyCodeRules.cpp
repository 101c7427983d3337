/*
 * Checks the form of a new verify code against the site's limits and words the same rules for the
 * user. The two functions share the site's lengths but not the character rules, so a change to
 * those must be made in both.
 */
#include "VerifyCodeRules.h"

#include "store/Store.h"

namespace {

// Symbols such as "$" and "+" count here, which QChar::isPunct would leave out; spaces, control
// characters and anything beyond ASCII do not.
bool isAsciiPunctuation(QChar c) {
    return c.unicode() < 128 && c.isPrint() && !c.isLetterOrNumber() && !c.isSpace();
}

} // namespace

QString verifyCodeFormProblem(const QString &code, const SiteValues &site) {
    if (code.size() < site.verifyMinLength || code.size() > site.verifyMaxLength)
        return QStringLiteral("The new code must be %1 to %2 characters long.")
            .arg(site.verifyMinLength)
            .arg(site.verifyMaxLength);
    // Both characters separate codes on the wire, so a code holding one could not be sent back.
    if (code.contains(u'^') || code.contains(u';'))
        return QStringLiteral("The new code may not contain ^ or ;.");
    bool letter = false, digit = false, punctuation = false;
    // The three kinds may stand anywhere in the code: "abc-123" has them all, "abc123" lacks
    // punctuation. Letters and digits are judged by Unicode, punctuation by ASCII.
    for (QChar c : code) {
        letter |= c.isLetter();
        digit |= c.isDigit();
        punctuation |= isAsciiPunctuation(c);
    }
    if (!letter || !digit || !punctuation)
        return QStringLiteral(
            "The new code must contain at least one letter, one digit and one punctuation character.");
    return {};
}

QString verifyCodeRulesText(const SiteValues &site) {
    return QStringLiteral("A verify code has %1 to %2 characters with at least one letter, one digit and one "
                          "punctuation character (not ^ or ;); it must differ from your access code and from "
                          "your last %3 verify codes.")
        .arg(site.verifyMinLength)
        .arg(site.verifyMaxLength)
        .arg(site.verifyHistory);
}
