/*
 * Turns the ticked complication boxes into the value that is filed: a number that sums them up,
 * the date, and the text pieces.
 */
#include "ComplicationText.h"

#include "MemoLines.h"
#include "WorkstationFormats.h"

QString ComplicationText(const TComplicationBoxes &boxes) {
    QString text;
    // Every piece ends with a caret, the last one too: death and a minor bleed give
    // "MB:Death^Minor Bleed^".
    auto add = [&text](bool ticked, const QString &piece) {
        if (ticked)
            text += piece + u'^';
    };
    const QString major = QStringLiteral("MB:");
    add(boxes.death, major + QStringLiteral("Death"));
    add(boxes.criticalArea, major + QStringLiteral("Bleed into critical area or organ"));
    add(boxes.hospitalization, major + QStringLiteral("Resulting in hospitalization"));
    add(boxes.hemoglobinDrop, major + QStringLiteral("Drop in hemoglobin of 2gm/dl or more"));
    add(boxes.transfusion, major + QStringLiteral("Requiring transfusion of 2 or more units"));
    add(boxes.minorBleed, QStringLiteral("Minor Bleed"));
    add(boxes.thromboticEvent, QStringLiteral("Thrombotic event"));
    if (boxes.commentChecked) {
        for (const QString &line : MemoLines(boxes.comment))
            add(true, QStringLiteral("C:") + line);
    }
    return text;
}

// The units count the major boxes, at most six, so they never carry into the tens; a minor bleed
// adds 10 and a thrombotic event 100. Two majors with a minor bleed give 12.
int ComplicationCode(const TComplicationBoxes &boxes) {
    const bool majors[] = {boxes.hospitalization, boxes.transfusion, boxes.hemoglobinDrop,
                           boxes.criticalArea,    boxes.death,       boxes.otherMajor};
    int code = 0;
    for (bool ticked : majors)
        code += ticked ? 1 : 0;
    return code + (boxes.minorBleed ? 10 : 0) + (boxes.thromboticEvent ? 100 : 0);
}

QString ComplicationValue(const TComplicationBoxes &boxes) {
    const int code = ComplicationCode(boxes);
    // A comment does not count towards the code, so a comment alone gives an empty value.
    if (code == 0)
        return {};
    // Death and a minor bleed give "11|", the date, and "^MB:Death^Minor Bleed^".
    return QString::number(code) + u'|' + WorkstationFormats::shortDate(boxes.date) + u'^' +
           ComplicationText(boxes);
}
