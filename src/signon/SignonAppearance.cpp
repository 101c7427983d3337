/*
 * Works out and applies how a sign-on window looks. The size rules and the conversion of the
 * introductory text are plain functions of their arguments, while the other two change the widget
 * they are given.
 */
#include "SignonAppearance.h"

#include "SgnonCnf.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

bool UsesLargeDisplay(const QString &appearanceScheme, int screenWidth) {
    return appearanceScheme.toUpper().contains(QLatin1String("LARGE")) || screenWidth < 800;
}

// The steps must stay in ascending order, because the first bound above the width wins. A width of
// 800 passes 700 and 750 and stops at 900, giving 11; a width of 1900 passes them all and gives
// 28.
int LargeDisplayFontSize(int screenWidth) {
    struct Step {
        int below;
        int size;
    };
    static constexpr Step steps[] = {{700, 9}, {750, 10}, {900, 11}, {1100, 15}, {1200, 16}, {1900, 19}};
    for (const Step &step : steps)
        if (screenWidth < step.below)
            return step.size;
    return 28;
}

QString IntroTextHtml(const QStringList &lines) {
    // An address ends at a blank, a quote or an angle bracket; trailing punctuation belongs to the
    // sentence, not the address.
    static const QRegularExpression address(
        QStringLiteral(R"((?:https?://|ftp://|www\.|mailto:)[^\s<>"']*[^\s<>"'.,;:!?)\]])"),
        QRegularExpression::CaseInsensitiveOption);
    QString html;
    for (const QString &line : lines) {
        qsizetype at = 0;
        for (auto match = address.globalMatch(line); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            html += line.mid(at, found.capturedStart() - at).toHtmlEscaped();
            const QString text = found.captured();
            const QString target = text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                                       ? QStringLiteral("http://") + text
                                       : text;
            html += QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
            at = found.capturedEnd();
        }
        html += line.mid(at).toHtmlEscaped() + QStringLiteral("\n");
    }
    // Drops the line break added after the last line. With no lines there is nothing to drop.
    html.chop(1);
    return QStringLiteral("<div style=\"white-space: pre-wrap\">") + html + QStringLiteral("</div>");
}

void ApplyIntroAppearance(QTextEdit *area, const TSignonValues &values) {
    QPalette palette = area->palette();
    palette.setColor(QPalette::Base, ColorOfValue(values.BackColor == 0 ? clWindow : values.BackColor));
    palette.setColor(QPalette::Text, ColorOfValue(values.TextColor()));
    area->setPalette(palette);
    area->setFont(values.Font);
    area->document()->setDefaultFont(values.Font);
}

void CentreOnScreen(QWidget *window) {
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame rectangle includes the title bar, and move also places the frame, so the whole
    // window is centred in the area left free by taskbars.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
