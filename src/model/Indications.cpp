/*
 * Turns the server's caret-separated indication lines into the entries of a choice list, and
 * merges in a diagnosis found by lookup. Entries stay whole as "text^code" in the list; the small
 * readers at the end take them apart.
 */
#include "Indications.h"

#include "QXFn.h"

TIndicationList ParseIndicationsAnswer(const QStringList &lines, const TClinicParameters &parameters) {
    TIndicationList list;
    // Only a first line of exactly "0" means a broken list. An empty answer does not, and leaves
    // "Other" as the single entry.
    if (lines.value(0) == QLatin1String("0")) {
        list.corrupt = true;
        for (const char *entry : {"A Fib", "A Flutter", "CVA", "DVT", "Hypercoag state", "PE", "TIA",
                                  "Valve-tissue", "Valve-Mech", "other"})
            list.items << QString::fromLatin1(entry);
        return list;
    }
    list.items.reserve(lines.size() + 1);
    for (const QString &line : lines) {
        const QStringView code = PieceView(line, u'^', 2);
        // Without the empty test, an entry that has no code would be dropped whenever an automatic
        // code is empty too.
        if (!code.isEmpty() && (code == parameters.AutoPrimaryCode || code == parameters.AutoSecondaryCode))
            continue;
        list.items << line;
    }
    list.items << QStringLiteral("Other");
    return list;
}

QString BannerIndicationText(const QString &indication) {
    const QString text = indication.trimmed();
    if (text.isEmpty() || text == QLatin1String("Other"))
        return {};
    return QStringLiteral("Indication: ") + text;
}

QStringList IndicationsWithChosen(const QStringList &items, const QString &text, const QString &code) {
    const QString chosen = text + u'^' + code;
    // The whole "text^code" is compared, so a known code under another text is added as a further
    // entry.
    if (items.contains(chosen))
        return items;
    QStringList list = items;
    list.removeAll(QStringLiteral("Other"));
    list.sort();
    list << chosen << QStringLiteral("Other");
    return list;
}

QString IndicationEntryText(const QString &entry) {
    return Piece(entry, u'^', 1);
}

QString IndicationEntryCode(const QString &entry) {
    return Piece(entry, u'^', 2);
}

TLookedUpIndication ParseLookedUpIndication(const QString &answer) {
    return {Piece(answer, u'^', 1), Piece(answer, u'^', 2)};
}
