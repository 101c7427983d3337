/*
 * Turns the answers' text into an array in the order of the keys, all or nothing: one piece out of
 * place refuses the whole text.
 */
#include "ServiceQuestions.h"

#include <QStringList>

std::optional<ServiceQuestions::Answers> ServiceQuestions::readAnswers(const QString &text) {
    const QStringList pieces = text.split(u'^');
    // The leading "^" makes an empty first piece, so eight keys need nine pieces.
    if (pieces.size() != int(keys.size()) + 1 || !pieces[0].isEmpty())
        return std::nullopt;
    Answers answers;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QString label = QString::fromLatin1(keys[i]) + u'~';
        const QString &piece = pieces[qsizetype(i) + 1];
        if (!piece.startsWith(label))
            return std::nullopt;
        const QString answer = piece.mid(label.size());
        // "SC~1" leaves "1" and stores 1; "AO~" leaves nothing and the answer stays unset. "SC~2"
        // refuses the text.
        if (answer == QLatin1String("0") || answer == QLatin1String("1"))
            answers[i] = answer.toInt();
        else if (!answer.isEmpty())
            return std::nullopt;
    }
    return answers;
}
