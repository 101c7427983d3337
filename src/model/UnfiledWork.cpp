/*
 * Builds the two texts needed when the connection is lost: the question listing what was not
 * filed, and the contents of the file that keeps what was typed. Both only return text; showing
 * the question and writing the file are left to the caller.
 */
#include "UnfiledWork.h"

QString UnfiledWorkMessage(const TUnfiledWork &work) {
    QStringList lost;
    if (work.visit)
        lost << QStringLiteral("the visit of ") + work.visitDate +
                    QStringLiteral(" (its flowsheet entry, dosing and profile)");
    if (work.noteUnsigned)
        lost << QStringLiteral("the progress note: it is on the server unsigned; please check in Medrix for "
                               "the status of this note");
    if (work.noteNotSent)
        lost << QStringLiteral("the progress note typed in the editor");
    for (const QString &order : work.orders)
        lost << QStringLiteral("the local ") + order + QStringLiteral(" order");
    // Each flag and each order adds one item, so an empty list means there is nothing to ask
    // about.
    if (lost.isEmpty())
        return {};
    return QStringLiteral("The connection to the server was lost. Not filed:\r\n- ") +
           lost.join(QStringLiteral("\r\n- ")) +
           QStringLiteral("\r\n\r\nSave what you typed (the note and the visit's values) to a file?");
}

QString TypedWorkText(const QString &patientName, const TVisitValues &visit, const QString &noteText) {
    QStringList lines{QStringLiteral("Not filed for ") + patientName, QString(), QStringLiteral("Visit:")};
    for (const auto &[label, value] : visit) {
        // A value of several lines (the comments) keeps them, indented under its label.
        const QStringList parts = value.split(u'\n');
        // Splitting an empty value still gives one empty part, so its label is written all the
        // same. A value "a\nb" becomes "  label: a" followed by "    b".
        lines << QStringLiteral("  ") + label + QStringLiteral(": ") + parts.value(0);
        for (qsizetype i = 1; i < parts.size(); ++i)
            lines << QStringLiteral("    ") + parts[i];
    }
    lines << QString() << QStringLiteral("Progress note:");
    if (noteText.trimmed().isEmpty())
        lines << QStringLiteral("  (none typed)");
    else
        lines << noteText.split(u'\n');
    // The parts were split at bare line feeds; this join gives them the CR LF ending, and the last
    // line gets one too.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
