// The appearance of the sign-on windows (where they open, how large, the introductory text's
// colours and font), kept per user under "Software\Tarsa\Signon", and the "Sign-on Properties"
// dialog that changes it. Only values that differ from the windows' designed appearance are stored.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

inline const QString SignonKey = QStringLiteral("Software\\Tarsa\\Signon");

// A colour as the settings store keeps it: 0x00BBGGRR, or a system colour (negative, its index
// in the low byte).
using TColor = qint32;
constexpr TColor clSystemColor = qint32(0xFF000000u);
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;

QColor ColorOfValue(TColor value);
TColor ValueOfColor(const QColor &color);

// Style letters "B", "I", "U", "S" (in that order) and the font styles they stand for.
QString StyleLetters(const QFont &font);
void ApplyStyleLetters(QFont &font, const QString &letters);

// One set of appearance values. Position "0" is centred, else mode^top^left; Size "0" is the
// designed size, else mode^width^height (mode 1 recorded by the dialog, 2 remembered at every
// close). Setting a text value also sets the values it carries.
class TSignonValues {
public:
    int Height = 0;
    int Width = 0;
    TColor BackColor = clWindow;
    QFont Font; // name, size and styles of the introductory text
    int Top = 0;
    int Left = 0;

    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor value) { FTextColor = value; }
    QString Position() const { return FPosition; }
    void SetPosition(const QString &value);
    QString Size() const { return FSize; }
    void SetSize(const QString &value);
    // font name ^ size
    QString IntroFont() const;
    void SetIntroFont(const QString &value);
    QString IntroFontStyles() const { return StyleLetters(Font); }
    void SetIntroFontStyles(const QString &value) { ApplyStyleLetters(Font, value); }

    void SetEqual(const TSignonValues &EqualToValue) { *this = EqualToValue; }

private:
    TColor FTextColor = clWindowText;
    QString FPosition = QStringLiteral("0");
    QString FSize = QStringLiteral("0");
};

// The designed appearance of the sign-on windows and the one in force for this user; both live
// for the whole run.
TSignonValues &SignonDefaults();
TSignonValues &SignonCurrent();

// The settings controller. The window it works for is the sign-on or notification window that
// opened it: its place and size are the ones recorded, its text area the one restyled.
class TSignonConfiguration {
public:
    // introText: the window's text area; none when only the stored values are wanted.
    explicit TSignonConfiguration(QWidget *signonWindow = nullptr, QTextEdit *introText = nullptr);
    virtual ~TSignonConfiguration() = default;

    // Current := defaults overlaid with the stored values. Reading creates missing values empty.
    void ReadRegistrySettings();
    // The "Sign-on Properties" dialog; its result (1 OK, 2 Cancel, 5 Defaults) is acted on.
    int ShowModal();

    virtual void RestoreDefaultSettings();
    virtual void StoreSettings();
    virtual void PickIntroBackColor();
    virtual void PickIntroFont();
    void ApplyToSignonWindow();

    // The choices of the dialog, applied by StoreSettings.
    QString OrigHelp;
    TColor FIntroBackColor = clWindow;
    QString FIntroFontValue;
    QString FIntroFontStyles;
    TColor FIntroTextColor = clWindowText;
    QString FPosition;
    QString FSize;

    // Index of the position and size radio buttons: 0 centre/normal, 1 current, 2 remember.
    int PositionChoice = 0;
    int SizeChoice = 0;

private:
    QWidget *signonWindow;
    QTextEdit *introText;
};

// The "Sign-on Properties" dialog.
class TfrmSignonConfig : public QDialog {
    Q_OBJECT
public:
    TfrmSignonConfig(TSignonConfiguration &configuration, QWidget *parent = nullptr);

    QRadioButton *rbPositionCenter;
    QRadioButton *rbPositionCurrent;
    QRadioButton *rbPositionRemember;
    QRadioButton *rbSizeNormal;
    QRadioButton *rbSizeCurrent;
    QRadioButton *rbSizeRemember;
    QRadioButton *rbBackColorCurrent;
    QRadioButton *rbBackColorSelectNew;
    QPushButton *btnChangeFont;
    QLabel *lblSample; // the introductory text as the choices would show it
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnDefaults;
    QPushButton *btnHelp;

    void showSample();
    // Closing the window is Cancel.
    void reject() override { done(2); }

private:
    TSignonConfiguration &configuration;
    QButtonGroup *positionGroup;
    QButtonGroup *sizeGroup;
};

// A yes-or-no question inside the settings dialog, answered "OK" (Accepted) or "NO" (Rejected).
class TfrmSignonDialog : public QDialog {
    Q_OBJECT
public:
    TfrmSignonDialog(const QString &question, QWidget *parent = nullptr);

    QLabel *lblQuestion;
    QPushButton *btnOK;
    QPushButton *btnNo;
};
