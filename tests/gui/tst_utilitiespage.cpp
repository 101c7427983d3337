// The "Utilities" page's workload queries without a server: each query's explanation follows the
// mouse over its label, the days fields take at most three digits, and a query without a number
// of days asks for one and shows nothing.
#include "Controls.h"
#include "MessageBox.h"
#include "MessageBoxResponder.h"
#include "Screenshot.h"
#include "UtilitiesPage.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Every test builds its own TUtilitiesPage, so typed days and shown panels do not carry over from
// one data row to the next. The _data slots name the controls as strings, so renaming a control in
// the page shows up here as a failing test and not as a compile error.
class TestUtilitiesPage : public QObject {
    Q_OBJECT
private slots:
    void explanationFollowsTheMouse_data() {
        QTest::addColumn<QString>("queryLabel");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("startsWith");
        QTest::newRow("percent in goal")
            << "lblPercent"
            << "pnlPercentHint"
            << "This looks for the last patient visit within the specified number of DAYS";
        // The two spaces before "Missing" belong to the expected text, since startsWith compares
        // character by character.
        QTest::newRow("45-day load")
            << "lblLoad"
            << "pnlLoadHint"
            << "Displays date and number of patients scheduled over the next 45 days.  Missing";
        QTest::newRow("lost to follow-up")
            << "lblLost"
            << "pnlLostHint"
            << "Displays 'active' patients with no flow sheet activity over last n days";
    }
    void explanationFollowsTheMouse() {
        QFETCH(QString, queryLabel);
        QFETCH(QString, hint);
        QFETCH(QString, startsWith);
        TUtilitiesPage page;
        page.resize(700, 500);
        page.show();
        // isVisible() is true only when every ancestor is shown as well, so the page must be up
        // before a hint can count as visible.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        REQUIRE_CONTROL(over, QLabel, page, queryLabel);
        REQUIRE_CONTROL(explanation, QLabel, page, hint);
        QVERIFY(explanation->isHidden());
        // The event is built and sent by hand, so the result does not depend on where the real
        // mouse pointer stands. sendEvent delivers it before returning, and the hint can be
        // checked on the next line.
        QEnterEvent enter(QPointF(2, 2), over->mapTo(&page, QPointF(2, 2)), over->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(over, &enter);
        QVERIFY(explanation->isVisible());
        QVERIFY(explanation->text().startsWith(startsWith));
        saveScreenshot(&page, QStringLiteral("utilities_explanation_") + QTest::currentDataTag());
        // Shown under its label, over the rest of the page.
        QVERIFY(explanation->geometry().top() >= over->mapTo(&page, QPoint(0, over->height())).y());
        // Collects the labels whose object name ends in "Hint" and expects exactly the one
        // belonging to this row to be visible.
        for (QLabel *other : page.findChildren<QLabel *>(QRegularExpression("Hint$")))
            QCOMPARE(other->isVisible(), other == explanation);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(over, &leave);
        QVERIFY(explanation->isHidden());

        // Left for another page while shown: gone on coming back.
        QApplication::sendEvent(over, &enter);
        page.hide();
        page.show();
        // isHidden() reports the label's own state, not its parent's. Hiding the page alone would
        // leave it false and the hint would return with the page, so the hint itself has to be
        // hidden on the way.
        QVERIFY(explanation->isHidden());
    }

    void daysFields_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("percent in goal") << "edtPercentDays";
        QTest::newRow("lost to follow-up") << "edtLostDays";
    }
    void daysFields() {
        QFETCH(QString, field);
        TUtilitiesPage page;
        REQUIRE_CONTROL(days, QLineEdit, page, field);
        QCOMPARE(days->text(), QStringLiteral("30"));
        // The preset "30" would take two of the three places, so it goes before typing.
        days->clear();
        // The "x" and the "-" are refused, then the field is full after three digits: "4x5-67"
        // gives 4, 5, 6, and the 7 is dropped.
        QTest::keyClicks(days, "4x5-67");
        QCOMPARE(days->text(), QStringLiteral("456"));
        // Enter runs the field's query (no server here, so its panel shows no answer).
        QTest::keyClick(days, Qt::Key_Return);
        REQUIRE_CONTROL(percentPanel, QWidget, page, "pnlPercent");
        REQUIRE_CONTROL(listPanel, QWidget, page, "pnlList");
        // The page is never shown here, so isVisible() would be false for both panels; isHidden()
        // still tells which one the query opened. Either panel will do, as the two rows open
        // different ones.
        QVERIFY(!percentPanel->isHidden() || !listPanel->isHidden());
    }

    void aQueryNeedsItsDays_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("days");
        QTest::newRow("percent, empty") << "edtPercentDays"
                                        << "btnPercent"
                                        << "";
        QTest::newRow("percent, none") << "edtPercentDays"
                                       << "btnPercent"
                                       << "0";
        QTest::newRow("lost, empty") << "edtLostDays"
                                     << "btnLost"
                                     << "";
        // "000" is neither empty nor equal to "0", yet it means no days, so the page has to judge
        // the number and not the text.
        QTest::newRow("lost, none") << "edtLostDays"
                                    << "btnLost"
                                    << "000";
    }
    void aQueryNeedsItsDays() {
        QFETCH(QString, field);
        QFETCH(QString, button);
        QFETCH(QString, days);
        TUtilitiesPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        REQUIRE_CONTROL(daysField, QLineEdit, page, field);
        REQUIRE_CONTROL(query, QPushButton, page, button);
        daysField->setText(days);
        MessageBoxResponder boxes;
        // The answer is set up before the click because the box opens and is answered inside
        // click().
        boxes.answer(MessageButton::Ok, "Enter the number of days to look back, from 1 to 999.");
        query->click();
        QVERIFY(boxes.allAnswersUsed());
        // value(0) gives an empty record when no box came up, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(boxes.boxes().value(0).caption, QStringLiteral("Number of Days Needed"));
        REQUIRE_CONTROL(percentPanel, QWidget, page, "pnlPercent");
        REQUIRE_CONTROL(listPanel, QWidget, page, "pnlList");
        REQUIRE_CONTROL(print, QPushButton, page, "btnPrintResults");
        QVERIFY(percentPanel->isHidden());
        QVERIFY(listPanel->isHidden());
        QVERIFY(!print->isEnabled());
        // The focus returns to the field that lacks its number, ready for typing.
        QCOMPARE(QApplication::focusWidget(), daysField);
    }
};

QTEST_MAIN(TestUtilitiesPage)
#include "tst_utilitiespage.moc"
