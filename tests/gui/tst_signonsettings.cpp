/*
 * Checks how the sign-on window's appearance is read from the user's stored values, changed
 * through dialogs, written back and applied. A TSignonConfiguration overlays the stored texts on
 * SignonDefaults() and leaves the outcome in SignonCurrent(); storing writes out what differs from
 * the defaults. The store and those two sets of values are shared by the whole program, so each
 * test starts with a temporary store and freshly set defaults. SignonCurrent() is not reset, so a
 * test must read the settings or run the dialog before looking at it. The large display rule and
 * the links in the introductory text are checked separately.
 */
#include "MFunStr.h"
#include "ModalAnswer.h"
#include "Screenshot.h"
#include "SgnonCnf.h"
#include "SignonAppearance.h"
#include "TemporarySettings.h"
#include "tst_signon_helpers.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

const QStringList AppearanceValues = {"SignonPos",    "SignonSiz",     "IntroBackClr",
                                      "IntroTextClr", "IntroTextFont", "IntroTextStyle"};

// The stored values under the sign-on key as name=data lines, the empty ones left out.
QStringList storedNonEmpty() {
    // Reading the settings creates missing values with empty data, so those have to be skipped to
    // see what was really chosen. Sorting makes the result independent of the order the store
    // returns.
    QStringList lines;
    for (const QString &line : ReadStoredValues(Store::User, SignonKey))
        if (!line.isEmpty() && !line.endsWith(u'='))
            lines.append(line);
    lines.sort();
    return lines;
}

// The designed appearance a sign-on window gives when it is created.
void setDesignedDefaults() {
    // The expected "Courier New^10" and 700 by 520 in the tests below come from here; a change to
    // these numbers has to be carried through to them.
    TSignonValues designed;
    designed.Font = QFont(QStringLiteral("Courier New"), 10);
    designed.Width = 700;
    designed.Height = 520;
    SignonDefaults().SetEqual(designed);
}

} // namespace

// QTest calls init() and cleanup() around every test function and every data row, so no row sees
// values stored by another.
class TestSignonSettings : public QObject {
    Q_OBJECT
private slots:
    void init() {
        settings = std::make_unique<TemporarySettings>();
        setDesignedDefaults();
    }
    void cleanup() { settings.reset(); }

    void colourValues_data();
    void colourValues();
    void positionAndSizeValues_data();
    void positionAndSizeValues();
    void readingOverlaysStoredValues();
    void storingTheDefaultsLeavesNoValues();
    void storingChoicesWritesOnlyWhatDiffers();
    void styleLettersGiveTheFontStyles_data();
    void styleLettersGiveTheFontStyles();
    void restoringDefaultsAsksFirst_data();
    void restoringDefaultsAsksFirst();
    void backgroundColourQuestion();
    void fontQuestion();
    void cancelKeepsEverything();
    void largeDisplayFontSize_data();
    void largeDisplayFontSize();
    void introTextLinks_data();
    void introTextLinks();

private:
    // Opens the dialog and lets `answer` work it; returns the dialog's result.
    int runDialog(TSignonConfiguration &configuration, std::function<void(TfrmSignonConfig *)> answer) {
        // ShowModal() blocks until the dialog closes, so the answer has to be lined up before it
        // is called.
        answerModal<TfrmSignonConfig>(std::move(answer));
        return configuration.ShowModal();
    }

    // Held by pointer so that init() can build a new one for each row and cleanup() can end it at
    // a fixed moment, also after a failed check.
    std::unique_ptr<TemporarySettings> settings;
};

void TestSignonSettings::colourValues_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("value");
    QTest::newRow("red") << QColor(255, 0, 0) << 0x0000FF;
    QTest::newRow("blue") << QColor(0, 0, 255) << 0xFF0000;
    // Red is in the lowest byte and blue in the highest, the reverse of the usual RGB notation:
    // 0x12, 0x34, 0x56 becomes 0x563412.
    QTest::newRow("mixed") << QColor(0x12, 0x34, 0x56) << 0x563412;
}

void TestSignonSettings::colourValues() {
    QFETCH(QColor, color);
    QFETCH(int, value);
    QCOMPARE(ValueOfColor(color), value);
    QCOMPARE(ColorOfValue(value), color);
}

void TestSignonSettings::positionAndSizeValues_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QRect>("expected"); // left, top, width, height
    QTest::newRow("designed") << "0"
                              << "0" << QRect(3, 4, 700, 520);
    // The stored position has the top before the left, while QRect takes the left first:
    // "1^120^80" is top 120 and left 80. The size is stored as width and then height.
    QTest::newRow("recorded") << "1^120^80"
                              << "2^640^480" << QRect(80, 120, 640, 480);
    // Each piece is judged by itself. "wide" leaves the width at 700 while the 500 after it is
    // still taken as the height.
    QTest::newRow("not numbers") << "2^top^left"
                                 << "1^wide^500" << QRect(3, 4, 700, 500);
}

void TestSignonSettings::positionAndSizeValues() {
    QFETCH(QString, position);
    QFETCH(QString, size);
    QFETCH(QRect, expected);
    TSignonValues values = SignonDefaults();
    // Values no row stores, so that a position which must be left alone can be told from one that
    // was set to zero.
    values.Left = 3;
    values.Top = 4;
    values.SetPosition(position);
    values.SetSize(size);
    QCOMPARE(QRect(values.Left, values.Top, values.Width, values.Height), expected);
    // The text is given back exactly as it was set, even when its pieces were not numbers and had
    // no effect on the rectangle.
    QCOMPARE(values.Position(), position);
    QCOMPARE(values.Size(), size);
}

void TestSignonSettings::readingOverlaysStoredValues() {
    WriteStoredValue(Store::User, SignonKey, "IntroBackClr", QString::number(0x00FFFF));
    // A text that is not a number must fall back to the window text colour instead of being read
    // as 0, which would be black.
    WriteStoredValue(Store::User, SignonKey, "IntroTextClr", "not a colour");
    WriteStoredValue(Store::User, SignonKey, "IntroTextFont", "Arial^14");
    WriteStoredValue(Store::User, SignonKey, "SignonPos", "1^50^60");
    TSignonConfiguration configuration;
    configuration.ReadRegistrySettings();
    const TSignonValues &current = SignonCurrent();
    QCOMPARE(current.BackColor, 0x00FFFF);
    QCOMPARE(current.TextColor(), clWindowText);
    QCOMPARE(current.IntroFont(), QStringLiteral("Arial^14"));
    QCOMPARE(current.IntroFontStyles(), QString());
    QCOMPARE(current.Position(), QStringLiteral("1^50^60"));
    QCOMPARE(current.Top, 50);
    QCOMPARE(current.Size(), QStringLiteral("0"));
    // The missing ones now exist, empty.
    QCOMPARE(ReadStoredValues(Store::User, SignonKey).size(), AppearanceValues.size());
    QCOMPARE(ReadStoredValue(Store::User, SignonKey, "IntroTextStyle"), QString());
}

void TestSignonSettings::storingTheDefaultsLeavesNoValues() {
    QWidget window;
    window.resize(700, 520);
    TSignonConfiguration configuration(&window);
    const int result = runDialog(configuration, [](TfrmSignonConfig *dialog) {
        QVERIFY(dialog->rbPositionCenter->isChecked());
        QVERIFY(dialog->rbSizeNormal->isChecked());
        QVERIFY(dialog->rbBackColorCurrent->isChecked());
        QVERIFY(dialog->btnCancel->isDefault());
        QVERIFY(!saveScreenshot(dialog, QStringLiteral("signon-properties")).isEmpty());
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QCOMPARE(result, 1);
    QCOMPARE(storedNonEmpty(), QStringList());

    // A stored value that equals the default is removed when the settings are stored again.
    WriteStoredValue(Store::User, SignonKey, "IntroTextFont", "Arial^12");
    runDialog(configuration, [](TfrmSignonConfig *dialog) {
        // Lined up before the click on the font button, which opens the question and waits for it.
        answerModal<TfrmSignonDialog>([](TfrmSignonDialog *question) {
            QCOMPARE(question->lblQuestion->text(),
                     QStringLiteral("Do you want to use the Default Font face and size?"));
            QTest::mouseClick(question->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(dialog->btnChangeFont, Qt::LeftButton);
        // The question is modal over the dialog, and the dialog cannot take the OK click until it
        // is the active modal window again.
        QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    // Searches all the stored lines, not storedNonEmpty(), because the value itself must be gone
    // and not merely empty.
    QVERIFY(!ReadStoredValues(Store::User, SignonKey).join(u'\n').contains("IntroTextFont="));
    QCOMPARE(SignonCurrent().IntroFont(), QStringLiteral("Courier New^10"));
}

void TestSignonSettings::storingChoicesWritesOnlyWhatDiffers() {
    QWidget window;
    window.move(40, 30);
    window.resize(650, 500);
    QTextEdit intro;
    TSignonConfiguration configuration(&window, &intro);
    runDialog(configuration, [](TfrmSignonConfig *dialog) {
        // The two choices store different leading digits: the current position gives "1" and the
        // remembered size "2". The window at left 40 and top 30 is then written as "1^30^40", and
        // its size as "2^650^500".
        clickIndicator(dialog->rbPositionCurrent);
        clickIndicator(dialog->rbSizeRemember);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QCOMPARE(storedNonEmpty(),
             QStringList({QStringLiteral("SignonPos=1^30^40"), QStringLiteral("SignonSiz=2^650^500")}));
    QCOMPARE(SignonCurrent().Position().section(u'^', 0, 0), QStringLiteral("1"));
    // The window goes back to its designed size.
    QCOMPARE(window.size(), QSize(700, 520));
}

void TestSignonSettings::styleLettersGiveTheFontStyles_data() {
    QTest::addColumn<QString>("letters");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::newRow("B and U") << "BU" << true << false << true << false;
    QTest::newRow("all") << "BIUS" << true << true << true << true;
    QTest::newRow("none") << "" << false << false << false << false;
    // Letters count in either case: "is" gives italic and strike-out.
    QTest::newRow("small letters") << "is" << false << true << false << true;
}

void TestSignonSettings::styleLettersGiveTheFontStyles() {
    QFETCH(QString, letters);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    // For the row without letters the value is not written at all, so that row covers a missing
    // value.
    if (!letters.isEmpty())
        WriteStoredValue(Store::User, SignonKey, "IntroTextStyle", letters);
    QTextEdit intro;
    // There is no window to move or resize here, so ApplyToSignonWindow() has to cope with a null
    // window and still style the text.
    TSignonConfiguration configuration(nullptr, &intro);
    configuration.ReadRegistrySettings();
    configuration.ApplyToSignonWindow();
    const QFont font = intro.document()->defaultFont();
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), underline);
    QCOMPARE(font.strikeOut(), strikeOut);
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
}

void TestSignonSettings::restoringDefaultsAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestSignonSettings::restoringDefaultsAsksFirst() {
    QFETCH(bool, yes);
    // Listed in sorted order, because the "no" case compares it directly with the sorted result of
    // storedNonEmpty().
    const QStringList stored = {"IntroBackClr=255", "IntroTextClr=16711680", "IntroTextFont=Arial^12",
                                "IntroTextStyle=I", "SignonPos=2^10^20",     "SignonSiz=2^600^400"};
    for (const QString &line : stored)
        WriteStoredValue(Store::User, SignonKey, line.section(u'=', 0, 0), line.section(u'=', 1));
    QWidget window;
    TSignonConfiguration configuration(&window);
    BoxRecorder boxes;
    const int result = runDialog(configuration, [&boxes, yes](TfrmSignonConfig *dialog) {
        // The question comes once the dialog has closed.
        boxes.answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
        QTest::mouseClick(dialog->btnDefaults, Qt::LeftButton);
    });
    // The result is 5 for both answers: it says that the defaults button was pressed, not that
    // anything was reset.
    QCOMPARE(result, 5);
    QCOMPARE(boxes.texts, QStringList{"Are you sure you want to reset all settings to their defaults?"});
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    if (yes) {
        QCOMPARE(storedNonEmpty(), QStringList());
        QCOMPARE(SignonCurrent().Position(), QStringLiteral("0"));
        QCOMPARE(SignonCurrent().IntroFont(), QStringLiteral("Courier New^10"));
        QCOMPARE(SignonCurrent().BackColor, SignonDefaults().BackColor);
    } else {
        QCOMPARE(storedNonEmpty(), stored);
        // After a No the stored settings are still the ones in use, not just the ones in the
        // store.
        QCOMPARE(SignonCurrent().IntroFont(), QStringLiteral("Arial^12"));
    }
}

void TestSignonSettings::backgroundColourQuestion() {
    TSignonConfiguration configuration;
    // Neither the standard colour nor the one picked later, so each round shows a real change.
    configuration.FIntroBackColor = 0x123456;
    answerModal<TfrmSignonDialog>([](TfrmSignonDialog *question) {
        QCOMPARE(question->windowTitle(), QStringLiteral("Configuration Selection Question"));
        QCOMPARE(question->lblQuestion->text(),
                 QStringLiteral("Do you want to use the standard Windows Window Background Color?"));
        QTest::mouseClick(question->btnOK, Qt::LeftButton);
    });
    configuration.PickIntroBackColor();
    QCOMPARE(configuration.FIntroBackColor, clWindow);

    answerModal<TfrmSignonDialog>([](TfrmSignonDialog *question) {
        answerModal<QColorDialog>([](QColorDialog *picker) {
            picker->setCurrentColor(QColor(0, 128, 255));
            picker->accept();
        });
        QTest::mouseClick(question->btnNo, Qt::LeftButton);
    });
    configuration.PickIntroBackColor();
    // Red 0, green 128 and blue 255 give 0xFF8000, with blue in the highest byte.
    QCOMPARE(configuration.FIntroBackColor, 0xFF8000);

    answerModal<TfrmSignonDialog>([](TfrmSignonDialog *question) {
        // Answering No and then leaving the picker must keep the colour from the round before, not
        // go back to the standard one.
        answerModal<QColorDialog>([](QColorDialog *picker) { picker->reject(); });
        QTest::mouseClick(question->btnNo, Qt::LeftButton);
    });
    configuration.PickIntroBackColor();
    QCOMPARE(configuration.FIntroBackColor, 0xFF8000);
}

void TestSignonSettings::fontQuestion() {
    TSignonConfiguration configuration;
    configuration.ReadRegistrySettings();
    configuration.FIntroFontValue = QStringLiteral("Courier New^10");
    answerModal<TfrmSignonDialog>([](TfrmSignonDialog *question) {
        answerModal<QFontDialog>([](QFontDialog *picker) {
            QFont font(QStringLiteral("DejaVu Sans"), 16);
            font.setItalic(true);
            picker->setCurrentFont(font);
            picker->accept();
        });
        QTest::mouseClick(question->btnNo, Qt::LeftButton);
    });
    configuration.PickIntroFont();
    // Only the size is compared, as the family a picker hands back depends on the fonts installed.
    // The italic style is not part of this value; it is kept as a letter in FIntroFontStyles.
    QCOMPARE(configuration.FIntroFontValue.section(u'^', 1), QStringLiteral("16"));
    QVERIFY(configuration.FIntroFontStyles.contains(u'I'));

    answerModal<TfrmSignonDialog>([](TfrmSignonDialog *question) {
        answerModal<QFontDialog>([](QFontDialog *picker) { picker->reject(); });
        QTest::mouseClick(question->btnNo, Qt::LeftButton);
    });
    // Taken after the first round, so it holds the picked font, and a rejected picker has to leave
    // both family and size as they are.
    const QString before = configuration.FIntroFontValue;
    configuration.PickIntroFont();
    QCOMPARE(configuration.FIntroFontValue, before);
}

void TestSignonSettings::cancelKeepsEverything() {
    QWidget window;
    TSignonConfiguration configuration(&window);
    const int result = runDialog(configuration, [](TfrmSignonConfig *dialog) {
        clickIndicator(dialog->rbPositionRemember);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape gives 2 where OK gives 1, and the position choice clicked just before must not reach
    // the store.
    QCOMPARE(result, 2);
    QCOMPARE(storedNonEmpty(), QStringList());
}

void TestSignonSettings::largeDisplayFontSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::newRow("640") << 640 << 9;
    QTest::newRow("720") << 720 << 10;
    QTest::newRow("800") << 800 << 11;
    QTest::newRow("1024") << 1024 << 15;
    QTest::newRow("1152") << 1152 << 16;
    QTest::newRow("1280") << 1280 << 19;
    QTest::newRow("1900") << 1900 << 28;
    QTest::newRow("1920") << 1920 << 28;
}

void TestSignonSettings::largeDisplayFontSize() {
    QFETCH(int, width);
    QFETCH(int, size);
    QCOMPARE(LargeDisplayFontSize(width), size);
    QVERIFY(UsesLargeDisplay(QStringLiteral("Windows Standard (large)"), width));
    // A scheme with "(large)" in its name uses the large display at each width tested; the plain
    // one does so only below 800. 720 therefore counts as large and 800 does not.
    QCOMPARE(UsesLargeDisplay(QStringLiteral("Windows Standard"), width), width < 800);
}

void TestSignonSettings::introTextLinks_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("none") << "No links here." << QStringList();
    // The full stop ends the sentence and must stay out of the address, though it remains in the
    // visible text. The comma and the closing parenthesis in the rows below are treated the same
    // way.
    QTest::newRow("https at the end of a sentence")
        << "See https://clinic.example.org/policy." << QStringList{"https://clinic.example.org/policy"};
    QTest::newRow("www and mail") << "Visit www.example.org or mailto:help@example.org, thanks"
                                  << QStringList{"http://www.example.org", "mailto:help@example.org"};
    QTest::newRow("in parentheses") << "(http://a.example/x)" << QStringList{"http://a.example/x"};
}

void TestSignonSettings::introTextLinks() {
    QFETCH(QString, line);
    QFETCH(QStringList, links);
    QTextDocument document;
    // The fixed first line checks the escaping: its leading spaces, tags and ampersand must appear
    // as typed and must add no link to those found in the second line.
    document.setHtml(IntroTextHtml({QStringLiteral("  <b>not bold</b> & kept"), line}));
    QStringList found;
    // Links are collected from the parsed document, fragment by fragment, so the check does not
    // depend on how the HTML is written.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                found.append(fragment.fragment().charFormat().anchorHref());
    QCOMPARE(found, links);
    QCOMPARE(document.toPlainText(), QStringLiteral("  <b>not bold</b> & kept\n") + line);
}

QTEST_MAIN(TestSignonSettings)
#include "tst_signonsettings.moc"
