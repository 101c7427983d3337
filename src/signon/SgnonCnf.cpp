/*
 * Loads the user's sign-on window settings into a shared current set, lets a dialog edit working
 * copies of them, and writes back only what changed. SignonDefaults and SignonCurrent each hold
 * one set for the whole process. ShowModal reads the store, fills the working fields, runs the
 * dialog and then stores or resets according to its result. The colour and font pickers touch only
 * the working fields, so their choices reach the store and the sign-on window through
 * StoreSettings alone.
 */
#include "SgnonCnf.h"

#include "HelpViewer.h"
#include "MFunStr.h"
#include "Rpcconf1.h"
#include "SignonAppearance.h"
#include "SignonBoxes.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPalette>
#include <QTextEdit>

#include <optional>

namespace {

// An index without a case of its own is shown in the Window role's colour.
QPalette::ColorRole roleOfSystemColor(int index) {
    switch (index) {
    case 5: // window
        return QPalette::Base;
    case 8: // window text
        return QPalette::Text;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15: // button face
        return QPalette::Button;
    case 18:
        return QPalette::ButtonText;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

// The whole text must be a number apart from surrounding blanks: " 12 " gives 12, while "12px" or
// an empty text gives nothing, and callers then keep the value they had.
std::optional<int> wholeNumber(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Stored as it differs from the default, removed when it equals it.
void storeChoice(const QString &valueName, const QString &choice, const QString &current,
                 const QString &byDefault) {
    // An unchanged choice leaves the store alone. The caller must therefore update the current set
    // after this call, not before, or every choice would look unchanged.
    if (choice == current)
        return;
    if (choice == byDefault)
        DeleteStoredValue(Store::User, SignonKey, valueName);
    else
        WriteStoredValue(Store::User, SignonKey, valueName, choice);
}

QString readSetting(const QString &valueName) {
    return ReadStoredValueDefault(Store::User, SignonKey, valueName, QString());
}

} // namespace

// A negative value names a system colour by its low byte, so one ending in 8 gives the palette's
// Text colour. Other values hold red in the lowest byte, then green, then blue: 255 is pure red.
QColor ColorOfValue(TColor value) {
    if (value < 0)
        return QApplication::palette().color(QPalette::Active, roleOfSystemColor(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. The result is never negative, so a
// picked colour cannot be mistaken for a system colour.
TColor ValueOfColor(const QColor &color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The letters come in a fixed order, so equal styles give equal texts, which storeChoice relies on
// when it compares. Bold and underlined is "BU"; a plain font is empty.
QString StyleLetters(const QFont &font) {
    QString letters;
    if (font.bold())
        letters += u'B';
    if (font.italic())
        letters += u'I';
    if (font.underline())
        letters += u'U';
    if (font.strikeOut())
        letters += u'S';
    return letters;
}

// Sets all four styles either way, so a letter that is absent clears its style. Case does not
// matter and other letters are ignored.
void ApplyStyleLetters(QFont &font, const QString &letters) {
    const QString upper = letters.toUpper();
    font.setBold(upper.contains(u'B'));
    font.setItalic(upper.contains(u'I'));
    font.setUnderline(upper.contains(u'U'));
    font.setStrikeOut(upper.contains(u'S'));
}

// "2^100^40" sets Top to 100 and Left to 40; the first piece is the choice and stays only in the
// text. "0" leaves both coordinates as they were, as does a piece that is not a number.
void TSignonValues::SetPosition(const QString &value) {
    FPosition = value;
    if (value == QLatin1String("0"))
        return;
    if (const auto top = wholeNumber(value.section(u'^', 1, 1)))
        Top = *top;
    if (const auto left = wholeNumber(value.section(u'^', 2, 2)))
        Left = *left;
}

// Here the width comes first: "1^640^480" gives Width 640 and Height 480.
void TSignonValues::SetSize(const QString &value) {
    FSize = value;
    if (value == QLatin1String("0"))
        return;
    if (const auto width = wholeNumber(value.section(u'^', 1, 1)))
        Width = *width;
    if (const auto height = wholeNumber(value.section(u'^', 2, 2)))
        Height = *height;
}

QString TSignonValues::IntroFont() const {
    return Font.family() + u'^' + QString::number(Font.pointSize());
}

void TSignonValues::SetIntroFont(const QString &value) {
    const QString name = value.section(u'^', 0, 0);
    if (!name.isEmpty())
        Font.setFamily(name);
    // Qt reports a point size of -1 for a font sized in pixels, so IntroFont can yield such a
    // value; it is skipped here and the size already set stays.
    if (const auto size = wholeNumber(value.section(u'^', 1, 1)); size && *size > 0)
        Font.setPointSize(*size);
}

TSignonValues &SignonDefaults() {
    static TSignonValues values;
    return values;
}

TSignonValues &SignonCurrent() {
    static TSignonValues values;
    return values;
}

TSignonConfiguration::TSignonConfiguration(QWidget *signonWindow, QTextEdit *introText)
    : signonWindow(signonWindow), introText(introText) {}

void TSignonConfiguration::ReadRegistrySettings() {
    TSignonValues &current = SignonCurrent();
    // Starts again from the defaults on each read, so that a setting since deleted from the store
    // does not linger. Below, an empty or unreadable stored value keeps what is set here.
    current.SetEqual(SignonDefaults());
    current.SetPosition(QStringLiteral("0"));
    current.SetSize(QStringLiteral("0"));
    current.BackColor = clWindow;
    current.SetTextColor(clWindowText);

    if (const QString position = readSetting(QStringLiteral("SignonPos")); !position.isEmpty())
        current.SetPosition(position);
    if (const QString size = readSetting(QStringLiteral("SignonSiz")); !size.isEmpty())
        current.SetSize(size);
    if (const auto back = wholeNumber(readSetting(QStringLiteral("IntroBackClr"))))
        current.BackColor = *back;
    if (const auto text = wholeNumber(readSetting(QStringLiteral("IntroTextClr"))))
        current.SetTextColor(*text);
    if (const QString font = readSetting(QStringLiteral("IntroTextFont")); !font.isEmpty())
        current.SetIntroFont(font);
    if (const QString styles = readSetting(QStringLiteral("IntroTextStyle")); !styles.isEmpty())
        current.SetIntroFontStyles(styles);
}

int TSignonConfiguration::ShowModal() {
    ReadRegistrySettings();
    // Read before the help switch is created on the next line, so it holds the file that was in
    // use until then.
    OrigHelp = HelpViewer::helpFile();
    const HelpViewer::HelpFileSwitch brokerHelp(BrokerHelpFile());
    const TSignonValues &current = SignonCurrent();
    // Only the leading piece is the choice: "2^100^40" gives 2, and an unreadable one counts as 0.
    PositionChoice = wholeNumber(current.Position().section(u'^', 0, 0)).value_or(0);
    SizeChoice = wholeNumber(current.Size().section(u'^', 0, 0)).value_or(0);
    FIntroBackColor = current.BackColor;
    FIntroFontValue = current.IntroFont();
    FIntroFontStyles = current.IntroFontStyles();
    FIntroTextColor = current.TextColor();

    TfrmSignonConfig dialog(*this, signonWindow);
    const int result = dialog.exec();
    if (result == 1)
        StoreSettings();
    else if (result == 5)
        RestoreDefaultSettings();
    return result;
}

// Records where the sign-on window stands now, so this must happen before ApplyToSignonWindow
// resizes and centres it. Choice 2 with the window at x 40, y 100 gives "2^100^40", y first.
// Without a window the numbers are zeros.
void TSignonConfiguration::StoreSettings() {
    const QRect place = signonWindow ? signonWindow->geometry() : QRect();
    const QPoint corner = signonWindow ? signonWindow->pos() : QPoint();
    FPosition = PositionChoice == 0
                    ? QStringLiteral("0")
                    : QStringLiteral("%1^%2^%3").arg(PositionChoice).arg(corner.y()).arg(corner.x());
    FSize = SizeChoice == 0
                ? QStringLiteral("0")
                : QStringLiteral("%1^%2^%3").arg(SizeChoice).arg(place.width()).arg(place.height());

    // Each setting is compared with the current set, then copied into it, so a second save with no
    // edits writes nothing.
    TSignonValues &current = SignonCurrent();
    const TSignonValues &defaults = SignonDefaults();
    storeChoice(QStringLiteral("IntroBackClr"), QString::number(FIntroBackColor),
                QString::number(current.BackColor), QString::number(defaults.BackColor));
    current.BackColor = FIntroBackColor;
    storeChoice(QStringLiteral("IntroTextClr"), QString::number(FIntroTextColor),
                QString::number(current.TextColor()), QString::number(defaults.TextColor()));
    current.SetTextColor(FIntroTextColor);
    storeChoice(QStringLiteral("IntroTextFont"), FIntroFontValue, current.IntroFont(), defaults.IntroFont());
    current.SetIntroFont(FIntroFontValue);
    storeChoice(QStringLiteral("IntroTextStyle"), FIntroFontStyles, current.IntroFontStyles(),
                defaults.IntroFontStyles());
    current.SetIntroFontStyles(FIntroFontStyles);
    storeChoice(QStringLiteral("SignonPos"), FPosition, current.Position(), defaults.Position());
    current.SetPosition(FPosition);
    storeChoice(QStringLiteral("SignonSiz"), FSize, current.Size(), defaults.Size());
    current.SetSize(FSize);
    ApplyToSignonWindow();
}

void TSignonConfiguration::RestoreDefaultSettings() {
    if (!AskWarningYesNo(QStringLiteral("Are you sure you want to reset all settings to their defaults?"),
                         signonWindow))
        return;
    for (const char *name :
         {"SignonPos", "SignonSiz", "IntroBackClr", "IntroTextClr", "IntroTextFont", "IntroTextStyle"})
        DeleteStoredValue(Store::User, SignonKey, QString::fromLatin1(name));
    TSignonValues &current = SignonCurrent();
    current.SetEqual(SignonDefaults());
    // "0" replaces only the text; the coordinates and dimensions keep whatever SetEqual left in
    // them.
    current.SetPosition(QStringLiteral("0"));
    current.SetSize(QStringLiteral("0"));
    ApplyToSignonWindow();
}

void TSignonConfiguration::PickIntroBackColor() {
    TfrmSignonDialog question(
        QStringLiteral("Do you want to use the standard Windows Window Background Color?"),
        QApplication::activeModalWidget());
    if (question.exec() == QDialog::Accepted) {
        // Keeps the system colour value rather than a fixed RGB, so the background follows the
        // palette when ColorOfValue resolves it.
        FIntroBackColor = clWindow;
        return;
    }
    QColorDialog picker(ColorOfValue(FIntroBackColor), QApplication::activeModalWidget());
    picker.setOption(QColorDialog::DontUseNativeDialog);
    if (picker.exec() == QDialog::Accepted)
        FIntroBackColor = ValueOfColor(picker.selectedColor());
}

void TSignonConfiguration::PickIntroFont() {
    TfrmSignonDialog question(QStringLiteral("Do you want to use the Default Font face and size?"),
                              QApplication::activeModalWidget());
    QFont chosen;
    if (question.exec() == QDialog::Accepted) {
        chosen = SignonDefaults().Font;
        // Taking the default font also takes back the default text colour; the other branch leaves
        // the colour alone.
        FIntroTextColor = SignonDefaults().TextColor();
    } else {
        // Rebuilds the font from the working fields, so reopening the picker shows a choice that
        // has not been stored yet. Cancelling it keeps this font.
        TSignonValues shown;
        shown.Font = SignonCurrent().Font;
        shown.SetIntroFont(FIntroFontValue);
        shown.SetIntroFontStyles(FIntroFontStyles);
        QFontDialog picker(shown.Font, QApplication::activeModalWidget());
        picker.setOption(QFontDialog::DontUseNativeDialog);
        chosen = picker.exec() == QDialog::Accepted ? picker.selectedFont() : shown.Font;
    }
    // Passes the font through a scratch set to get the two stored texts. Only family, point size
    // and the four styles survive; anything else chosen in the picker, such as a weight between
    // normal and bold, is reduced to those.
    TSignonValues picked;
    picked.Font = chosen;
    FIntroFontValue = picked.IntroFont();
    FIntroFontStyles = picked.IntroFontStyles();
}

// Either pointer may be null and its part is then skipped. The resize comes before the centring,
// which depends on the final size.
void TSignonConfiguration::ApplyToSignonWindow() {
    if (introText)
        ApplyIntroAppearance(introText, SignonCurrent());
    if (signonWindow) {
        signonWindow->resize(SignonDefaults().Width, SignonDefaults().Height);
        CentreOnScreen(signonWindow);
    }
}
