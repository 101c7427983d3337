/*
 * Exercises the sign-on window, the dialogs around it and their helper functions against a
 * scripted server. Each test and each data row gets its own settings store, server and connected
 * broker from init(), and cleanup() takes them down in the opposite order. Values a window is
 * meant to pick up from the store are written before that window is constructed. Where a call
 * blocks in a modal window, the test registers its answer first, then makes the call, and checks
 * what the answer copied into local variables.
 */
#include "CannedSignOnServer.h"
#include "HelpViewer.h"
#include "Loginfrm.h"
#include "MFunStr.h"
#include "Screenshot.h"
#include "SgnonCnf.h"
#include "SignOnDialogs.h"
#include "SignonAppearance.h"
#include "SignonBoxes.h"
#include "TemporarySettings.h"
#include "frmSignonMessage.h"
#include "tst_signon_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// Walks the text blocks and the fragments within each block, so links come back in document order.
// A fragment is a run of one character format: a link whose text changes format halfway is listed
// twice.
QStringList anchorsOf(const QTextDocument *document) {
    QStringList found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isAnchor())
                found.append(fragment.fragment().charFormat().anchorHref());
    return found;
}

// The available geometry leaves out task bars and docks. The result is in global coordinates, so
// it can be compared with frameGeometry() of a top-level window.
QPoint screenCentre(QWidget *window) {
    return window->screen()->availableGeometry().center();
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row. The three
// pointers are therefore new each time, while the dialogs object is a single one that lives for
// the whole run.
class TestSignonWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TemporarySettings> settings;
    std::unique_ptr<CannedSignOnServer> server;
    std::unique_ptr<TRPCBroker> broker;
    TSignOnDialogs dialogs;

private slots:
    void init() {
        settings = std::make_unique<TemporarySettings>();
        server = std::make_unique<CannedSignOnServer>();
        // The broker is obtained from the server, so the server has to exist first.
        broker = server->connectedBroker();
    }
    void cleanup() {
        // The broker goes while the server it was connected to still exists, and the settings go
        // last because both others were created after them.
        broker.reset();
        server.reset();
        settings.reset();
    }

    void splittingTheAccessField_data();
    void splittingTheAccessField();
    void controlsAndTheIntroductoryText();
    void codesAreTypedInCapitals();
    void cancelAndClosingCancelTheSignOn();
    void anErrorDuringOkIsHandledAsCancel();
    void largeDisplay();
    void storedPlaceAndSize_data();
    void storedPlaceAndSize();
    void rememberedPlaceIsStoredAtClose();
    void styleLettersBAndU();
    void aboutAndProperties();
    void brokerHelpWhileOpen();
    void connectionLine_data();
    void connectionLine();
    void notificationWindow();
    void signOnErrorBox();
};

// The table fixes the splitting rules: a semicolon or a blank separates, blanks around a part are
// dropped, and quotes keep separators inside a part.
void TestSignonWindow::splittingTheAccessField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("semicolon") << "ABC;DEF" << QStringList{"ABC", "DEF"};
    QTest::newRow("blank") << "ABC DEF" << QStringList{"ABC", "DEF"};
    // The blanks on both sides of the semicolon must not count as further separators: the result
    // is two parts, not four.
    QTest::newRow("blanks around") << "  ABC ; DEF  " << QStringList{"ABC", "DEF"};
    QTest::newRow("quoted") << "\"A B;C\";DEF" << QStringList{"A B;C", "DEF"};
    // Inside quotes, two quote characters stand for one, so the text "A""B";C gives the parts A"B
    // and C.
    QTest::newRow("doubled quote") << "\"A\"\"B\";C" << QStringList{"A\"B", "C"};
    QTest::newRow("only access") << "ABC" << QStringList{"ABC"};
    // A semicolon at either end still produces an empty part. This keeps "ABC;" with two parts
    // distinct from "ABC" with one, whereas empty text gives no parts at all.
    QTest::newRow("trailing semicolon") << "ABC;" << QStringList{"ABC", ""};
    QTest::newRow("leading semicolon") << ";DEF" << QStringList{"", "DEF"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("three") << "A;B;C" << QStringList{"A", "B", "C"};
}

void TestSignonWindow::splittingTheAccessField() {
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QCOMPARE(SplitSignonCodes(text), parts);
}

void TestSignonWindow::controlsAndTheIntroductoryText() {
    TfrmSignon window(*broker, dialogs);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarsa Sign-on"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window.lblAccessCode->text(), QStringLiteral("Access Code:"));
    QCOMPARE(window.lblVerifyCode->text(), QStringLiteral("Verify Code:"));
    QCOMPARE(window.btnOk->text(), QStringLiteral("&OK"));
    QVERIFY(window.btnOk->isDefault());
    QCOMPARE(window.btnCancel->text(), QStringLiteral("&Cancel"));
    QCOMPARE(window.cbxChangeVerifyCode->text(), QStringLiteral("Change Verify Code"));
    QCOMPARE(window.accessCode->echoMode(), QLineEdit::Password);
    QCOMPARE(window.verifyCode->echoMode(), QLineEdit::Password);
    QVERIFY(window.introText->isReadOnly());
    QVERIFY(window.introText->openExternalLinks());
    // QWidget::focusWidget() names the child that will receive the focus, so this holds before the
    // window is shown or active.
    QCOMPARE(window.focusWidget(), window.accessCode);
    for (QLabel *value : {window.lblServer, window.lblVolume, window.lblUCI, window.lblPort})
        QVERIFY(value->font().bold());
    // Zero is the starting value, and the cancel tests expect to find it unchanged after the
    // window has closed.
    QCOMPARE(window.Tag, 0);

    window.SetServerDetails("SRV", "VOL", "UCI", "9200");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The introductory text is compared only once the window is exposed; nothing before show()
    // relies on it.
    QCOMPARE(window.introText->toPlainText(),
             QStringLiteral("Welcome to the scripted server.\nPolicies: https://clinic.example.org/policy."));
    // The full stop that ends the sentence is part of the plain text but must stay out of the link
    // target.
    QCOMPARE(anchorsOf(window.introText->document()), QStringList{"https://clinic.example.org/policy"});
    QCOMPARE(window.lblPort->text(), QStringLiteral("9200"));
    window.done(QDialog::Rejected);
}

void TestSignonWindow::codesAreTypedInCapitals() {
    TfrmSignon window(*broker, dialogs);
    // Real key events are sent instead of calling setText(), so the capitals result from typing.
    // Digits and the semicolon pass through unchanged, and text() returns the real characters
    // although the field displays them masked.
    QTest::keyClicks(window.accessCode, "abc;def");
    QCOMPARE(window.accessCode->text(), QStringLiteral("ABC;DEF"));
    QTest::keyClicks(window.verifyCode, "x1y");
    QCOMPARE(window.verifyCode->text(), QStringLiteral("X1Y"));
}

void TestSignonWindow::cancelAndClosingCancelTheSignOn() {
    for (const bool escape : {false, true}) {
        // Both passes share one broker. Without clearing the text, the second pass could succeed
        // on the message left by the first.
        broker->LogIn().ErrorText.clear();
        TfrmSignon window(*broker, dialogs);
        answerWindow<TfrmSignon>([escape](TfrmSignon *shown) {
            if (escape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                QTest::mouseClick(shown->btnCancel, Qt::LeftButton);
        });
        // exec() does not return until the window closes, which is why the answer is registered
        // above it.
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QCOMPARE(window.Tag, 0);
        QCOMPARE(broker->LogIn().ErrorText, QStringLiteral("User Cancelled Login Process"));
    }
}

void TestSignonWindow::anErrorDuringOkIsHandledAsCancel() {
    // With this call dropped by the scripted server, the click on OK meets an error instead of a
    // verdict on the codes. The outcome has to match a cancel in all three respects: the dialog
    // result, Tag and the error text.
    server->drop("KNS AV CODE");
    TfrmSignon window(*broker, dialogs);
    answerWindow<TfrmSignon>([](TfrmSignon *shown) {
        QTest::keyClicks(shown->accessCode, "ABC;DEF");
        QTest::mouseClick(shown->btnOk, Qt::LeftButton);
    });
    QCOMPARE(window.exec(), int(QDialog::Rejected));
    QCOMPARE(window.Tag, 0);
    QCOMPARE(broker->LogIn().ErrorText, QStringLiteral("User Cancelled Login Process"));
}

void TestSignonWindow::largeDisplay() {
    // The appearance name is in place before the window is constructed. The same key is
    // overwritten below before the second window is built, so the two windows see different
    // values.
    WriteStoredValue(Store::User, "Control Panel\\Appearance", "Current", "Windows Standard (large)");
    TfrmSignon window(*broker, dialogs);
    const int width = window.screen()->geometry().width();
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    // The expected size depends on the width of the whole screen, not of the available area, and
    // the shared defaults must report the same size as the window's own text.
    QCOMPARE(window.introText->font().pointSize(), LargeDisplayFontSize(width));
    QCOMPARE(SignonDefaults().Font.pointSize(), LargeDisplayFontSize(width));

    WriteStoredValue(Store::User, "Control Panel\\Appearance", "Current", "Windows Standard");
    TfrmSignon normal(*broker, dialogs);
    // On a screen narrower than 800 pixels either state is accepted, so the check only binds on
    // wider screens.
    QVERIFY(!(normal.windowState() & Qt::WindowMaximized) || width < 800);
}

// Stored values are pieces separated by carets, with a mode first. A position continues with top
// and then left, a size with width and then height.
void TestSignonWindow::storedPlaceAndSize_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<bool>("centred");
    QTest::newRow("nothing stored") << ""
                                    << "" << QSize(720, 560) << true;
    // Top 40 and left 30 become the point (30, 40), while 600 and 450 become a size of 600 by 450
    // in the same order.
    QTest::newRow("recorded") << "1^40^30"
                              << "1^600^450" << QSize(600, 450) << false;
    // Pieces that are not numbers fall back to the same centred place and default size as having
    // nothing stored.
    QTest::newRow("position not numbers") << "1^top^left"
                                          << "0" << QSize(720, 560) << true;
    QTest::newRow("size not numbers") << "0"
                                      << "2^wide^high" << QSize(720, 560) << true;
}

void TestSignonWindow::storedPlaceAndSize() {
    QFETCH(QString, position);
    QFETCH(QString, size);
    QFETCH(QSize, expectedSize);
    QFETCH(bool, centred);
    // An empty column means the value is not written at all, which tests a missing entry and not
    // an empty one.
    if (!position.isEmpty())
        WriteStoredValue(Store::User, SignonKey, "SignonPos", position);
    if (!size.isEmpty())
        WriteStoredValue(Store::User, SignonKey, "SignonSiz", size);
    TfrmSignon window(*broker, dialogs);
    QCOMPARE(window.size(), expectedSize);
    // Centring is judged with the frame geometry. The recorded place is compared with pos(), which
    // takes x first although the stored text has the top first.
    if (centred)
        QCOMPARE(window.frameGeometry().center(), screenCentre(&window));
    else
        QCOMPARE(window.pos(), QPoint(30, 40));
}

void TestSignonWindow::rememberedPlaceIsStoredAtClose() {
    // The position has mode 2 and the size mode 1, so the two values must behave differently when
    // the window closes.
    WriteStoredValue(Store::User, SignonKey, "SignonPos", "2^40^30");
    WriteStoredValue(Store::User, SignonKey, "SignonSiz", "1^600^450");
    {
        TfrmSignon window(*broker, dialogs);
        // Left 55 and top 66 must come back as "2^66^55", with the top first. The resize differs
        // from the stored 600 by 450, so an unwanted write of the size would show.
        window.move(55, 66);
        window.resize(640, 480);
        // Closing through done() is the step that stores the place. The inner block also destroys
        // the window before the values are read back.
        window.done(QDialog::Rejected);
    }
    QCOMPARE(ReadStoredValue(Store::User, SignonKey, "SignonPos"), QStringLiteral("2^66^55"));
    // Only a size in "remember" mode follows the window.
    QCOMPARE(ReadStoredValue(Store::User, SignonKey, "SignonSiz"), QStringLiteral("1^600^450"));
}

void TestSignonWindow::styleLettersBAndU() {
    WriteStoredValue(Store::User, SignonKey, "IntroTextStyle", "BU");
    // The colour is stored as a decimal number with red in the lowest byte. 0xE0FFFF therefore
    // means red FF, green FF and blue E0, which is the QColor expected below.
    WriteStoredValue(Store::User, SignonKey, "IntroBackClr", QString::number(0xE0FFFF));
    TfrmSignon window(*broker, dialogs);
    const QFont font = window.introText->document()->defaultFont();
    QVERIFY(font.bold());
    QVERIFY(font.underline());
    QVERIFY(!font.italic());
    QCOMPARE(window.introText->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));
    // The defaults stay those of the window's design.
    QCOMPARE(SignonDefaults().IntroFontStyles(), QString());
}

void TestSignonWindow::aboutAndProperties() {
    TfrmSignon window(*broker, dialogs);
    QCOMPARE(window.mnuProperties->text(), QStringLiteral("&Properties..."));
    QCOMPARE(window.mnuAbout->text(), QStringLiteral("&About RPCBroker"));
    // With this context menu policy Qt builds the menu from the window's own action list, so both
    // the membership and the policy are needed for the entry to appear.
    QVERIFY(window.actions().contains(window.mnuProperties));
    QCOMPARE(window.contextMenuPolicy(), Qt::ActionsContextMenu);

    QString aboutCaption, aboutText;
    answerWindow<TfrmErrMsg>([&](TfrmErrMsg *about) {
        aboutCaption = about->windowTitle();
        aboutText = about->mmoErrorMessage->toPlainText();
        QTest::mouseClick(about->btnOK, Qt::LeftButton);
    });
    // The caption and text are copied while the box is open and compared only after trigger() has
    // returned.
    window.mnuAbout->trigger();
    QCOMPARE(aboutCaption, QStringLiteral("About RPCBroker"));
    QCOMPARE(aboutText, QStringLiteral("RPCBroker Version is RLQ*1.1*65"));

    bool propertiesShown = false;
    answerWindow<TfrmSignonConfig>([&](TfrmSignonConfig *dialog) {
        propertiesShown = dialog->windowTitle() == QLatin1String("Sign-on Properties");
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    });
    // The window is maximized first; otherwise the last check would pass without showing that
    // opening the properties leaves that state.
    window.setWindowState(Qt::WindowMaximized);
    window.mnuProperties->trigger();
    QVERIFY(propertiesShown);
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
}

void TestSignonWindow::brokerHelpWhileOpen() {
    WriteStoredValue(Store::Machine, "Software\\Tarsa\\Broker", "BrokerDr", "/opt/broker");
    // The application's own help file is set before the window exists, so there is something to
    // remember in OrigHelp and to restore at the end.
    HelpViewer::setHelpFile("Anticoag_help_file.html");
    TfrmSignon window(*broker, dialogs);
    QString during;
    answerWindow<TfrmSignon>([&](TfrmSignon *shown) {
        // This has to be read inside the answer, because the broker's help file applies only while
        // the window is open.
        during = HelpViewer::helpFile();
        QTest::mouseClick(shown->btnCancel, Qt::LeftButton);
    });
    window.exec();
    QCOMPARE(during, QStringLiteral("/opt/broker/clagent.hlp"));
    QCOMPARE(window.OrigHelp, QStringLiteral("Anticoag_help_file.html"));
    QCOMPARE(HelpViewer::helpFile(), QStringLiteral("Anticoag_help_file.html"));
}

void TestSignonWindow::connectionLine_data() {
    QTest::addColumn<QString>("logonName");
    QTest::addColumn<int>("security");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("line");
    // Without a logon name the line is empty, even though a security level and a protocol are set.
    QTest::newRow("no token user") << "" << 1 << 4 << "";
    QTest::newRow("plain IPv4") << "jdoe" << 0 << 4 << "jdoe has a connection to DOMAIN.X using IPv4.";
    QTest::newRow("secure IPv6") << "jdoe" << 1 << 6
                                 << "jdoe has a secure connection to DOMAIN.X using IPv6.";
    // Security 0, 1 and 2 select "a", "a secure" and "an encrypted". A protocol other than 4 or 6,
    // here 0, leaves the sentence ending after "using ".
    QTest::newRow("encrypted, unknown protocol")
        << "jdoe" << 2 << 0 << "jdoe has an encrypted connection to DOMAIN.X using ";
}

void TestSignonWindow::connectionLine() {
    QFETCH(QString, logonName);
    QFETCH(int, security);
    QFETCH(int, protocol);
    QFETCH(QString, line);
    broker->SSOiLogonName = logonName;
    broker->IPsecSecurity = security;
    broker->IPprotocol = protocol;
    broker->LogIn().DomainName = "DOMAIN.X";
    QCOMPARE(SignonConnectionLine(*broker), line);
}

void TestSignonWindow::notificationWindow() {
    broker->SSOiLogonName = "jdoe";
    broker->IPprotocol = 4;
    broker->LogIn().DomainName = "DOMAIN.X";
    QString caption, connection, intro;
    answerWindow<TfrmSignonMsg>([&](TfrmSignonMsg *window) {
        caption = window->windowTitle();
        connection = window->lblConnection->text();
        // The message may be filled in after the window appears, so this keeps processing events
        // until there is text to copy.
        QTRY_VERIFY(!window->mmoMsg->toPlainText().isEmpty());
        intro = window->mmoMsg->toPlainText();
        QVERIFY(window->BitBtn1->isDefault());
        QVERIFY(!saveScreenshot(window, QStringLiteral("signon-notification")).isEmpty());
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    });
    dialogs.ShowNotification(*broker);
    QCOMPARE(caption, QStringLiteral("System Use Notification"));
    QCOMPARE(connection, QStringLiteral("jdoe has a connection to DOMAIN.X using IPv4."));
    QVERIFY(intro.startsWith("Welcome to the scripted server."));
}

void TestSignonWindow::signOnErrorBox() {
    BoxRecorder boxes;
    // Each box needs its answer prepared before the call that opens it, since the test cannot
    // continue while the box is up.
    boxes.answerNext();
    RPCBShowException(nullptr, EBrokerError("Sign-on was not completed.", "Sign-on", 20004, "XWB_BadSignOn"));
    boxes.answerNext();
    dialogs.ShowSignOnError("Not a valid ACCESS CODE/VERIFY CODE pair.");
    // The recorder collects across both calls, so one comparison covers texts and order. The
    // parentheses keep the commas inside the braces from being taken as macro argument separators.
    QCOMPARE(boxes.texts,
             (QStringList{"Sign-on was not completed.", "Not a valid ACCESS CODE/VERIFY CODE pair."}));
    QCOMPARE(boxes.captions, (QStringList{"Error", "Error"}));
    QCOMPARE(boxes.icons, (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical}));
}

// The test class is declared in a .cpp file, so its moc output has to be included at the end of
// that same file.
QTEST_MAIN(TestSignonWindow)
#include "tst_signonwindow.moc"
