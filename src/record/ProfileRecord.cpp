/*
 * Splits the profile answer into fields by line position, then by pieces counted from 1. Missing
 * lines read as empty, so a short answer gives empty fields.
 */
#include "ProfileRecord.h"

#include "QXFn.h"

QString TProfileRecord::piece(int n) const {
    return Piece(ProfileLine, u'^', n);
}

bool TProfileRecord::InUse() const {
    return Piece(piece(19), u'|', 1) == QLatin1String("1");
}

QString TProfileRecord::InUseBy() const {
    return Piece(piece(19), u'|', 2);
}

QStringList ProfileListLine(const QString &line) {
    QStringList items;
    // Piece 1 is skipped: "1^a^b^^c" gives a and b, and c after the gap is dropped.
    for (int n = 2;; ++n) {
        const QString item = Piece(line, u'^', n);
        if (item.isEmpty())
            return items;
        items << item;
    }
}

TProfileRecord ParseProfile(const QStringList &lines) {
    TProfileRecord profile;
    profile.SpecialInstructions = ProfileListLine(lines.value(0));
    profile.Risks = ProfileListLine(lines.value(1));
    profile.People = ProfileListLine(lines.value(2));
    profile.ProfileLine = lines.value(3);
    profile.ReminderLines = ProfileListLine(lines.value(4));
    profile.BridgingEligible = Piece(lines.value(5), u'^', 1) == QLatin1String("1");
    profile.BridgeComments = ProfileListLine(lines.value(5));
    return profile;
}
