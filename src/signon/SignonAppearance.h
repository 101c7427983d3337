// How the sign-on windows take their appearance: the large-display rule, the introductory text's
// colours, font and links, and centring on the screen.
#pragma once

#include <QString>
#include <QStringList>

class QTextEdit;
class QWidget;
class TSignonValues;

// The desktop's appearance scheme ("Control Panel\Appearance", "Current") names a large one, or
// the screen is too narrow for the designed window: the window opens maximised with a larger text.
bool UsesLargeDisplay(const QString &appearanceScheme, int screenWidth);
int LargeDisplayFontSize(int screenWidth);

// The introductory text as rich text: kept as the server sent it (blanks and line breaks), web and
// mail addresses made into links.
QString IntroTextHtml(const QStringList &lines);

// The text area's background (the window colour when the value is 0), text colour and font.
void ApplyIntroAppearance(QTextEdit *area, const TSignonValues &values);

void CentreOnScreen(QWidget *window);
