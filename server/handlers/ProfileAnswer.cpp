#include "ProfileAnswer.h"

#include "PatientProcedures.h"

#include "WorkstationFormats.h"

namespace {

// A memo list as one line: the number of lines, then one piece a line. Blank lines are left out
// because the tool stops reading at the first empty piece.
QString listLine(const QString &first, const QStringList &lines) {
    QStringList pieces{first};
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            pieces << line;
    return pieces.join(u'^');
}

QString listLine(const QStringList &lines) {
    return listLine(QString::number(lines.size()), lines);
}

// The next draw as the tool files it: the short date, "@" and the time as "h:mm AP" when one is set.
QString nextDraw(const Profile &p) {
    if (!p.nextDrawDate)
        return {};
    QString text = WorkstationFormats::shortDate(*p.nextDrawDate);
    if (p.nextDrawTime)
        text += u'@' + p.nextDrawTime->toString("h:mm AP");
    return text;
}

} // namespace

QStringList ProfileAnswer::lines(const Profile &p, const QString &lockPiece) {
    const QStringList profileLine{
        QString::number(p.patientIen),
        p.inrGoal,
        p.indicationText.isEmpty() ? QString() : p.indicationText + u'=' + p.indicationCode,
        nextDraw(p),
        p.startDate,
        p.stopDate,
        p.duration,
        p.signedAgreement,
        p.orientationDate,
        QString::number(p.complexity),
        p.messagePermission,
        p.amMeds,
        p.tempSaveMarker,
        QString::number(p.feeBasis),
        PatientCalls::shortDate(p.feeBasisExpires),
        p.providerDuz ? QString::number(*p.providerDuz) : QString(),
        PatientCalls::shortDate(p.standingOrderExpires),
        PatientCalls::shortDate(p.reminderDate),
        lockPiece,
        p.nextDayCallback ? "1" : "0",
        p.noDrawDays,
    };
    return {listLine(p.instructions), listLine(p.risks),
            listLine(p.people),       profileLine.join(u'^'),
            listLine(p.reminder),     listLine(p.lmwhBridging ? "1" : "0", p.bridgingComments)};
}

QString ProfileAnswer::version(const Profile &profile) {
    return lines(profile, QStringLiteral("0")).join(u'\n');
}
