#include "FilingAnswers.h"

#include "QXFn.h"

namespace {

bool isRefusal(const QString &answer) {
    return Piece(answer, u'^', 1) == QStringLiteral("0");
}

} // namespace

std::optional<QString> FilingRefusal(const QString &answer) {
    if (!isRefusal(answer))
        return std::nullopt;
    // The reason is free text and may hold carets of its own.
    return answer.section(u'^', 1);
}

std::optional<QString> TeamListProblem(const QString &answer) {
    if (!isRefusal(answer))
        return std::nullopt;
    return Piece(answer, u'^', 2) + QStringLiteral("\r\nPlease notify your CAC.");
}
