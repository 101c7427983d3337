/*
 * Checks that TQXAutoPanel scales its children with its own size, and that TCaptionEdit passes its
 * caption on as its accessible name. The resizing test places the children at a first size, shows
 * the panel, doubles it and then returns to the first size.
 */
#include "QXCtrlsAutoPanel.h"
#include "QXCtrlsCaptionEdit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The resizing panel and the named edit field.
class TestQXAutoPanel : public QObject {
    Q_OBJECT
private slots:
    void childrenKeepTheirFractions();
    void captionEditIsNamed();
};

void TestQXAutoPanel::childrenKeepTheirFractions() {
    TQXAutoPanel panel;
    panel.resize(400, 200);
    auto *button = new QPushButton(QStringLiteral("&OK"), &panel);
    button->setGeometry(40, 20, 120, 30);
    auto *label = new QLabel(QStringLiteral("INR goal:"), &panel);
    label->setGeometry(200, 20, 80, 16);
    auto *group = new QGroupBox(QStringLiteral("Dosing"), &panel);
    group->setGeometry(0, 100, 200, 100);
    auto *edit = new QLineEdit(group);
    edit->setGeometry(10, 30, 100, 20);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    panel.resize(800, 400);
    // Twice the size gives twice the numbers: x = 40 of 400 is a tenth, which is 80 of 800.
    QCOMPARE(button->geometry(), QRect(80, 40, 240, 60));
    // A label is moved but not stretched: x goes from 200 to 400, while the size stays 80 by 16.
    QCOMPARE(label->geometry(), QRect(400, 40, 80, 16));
    QCOMPARE(group->geometry(), QRect(0, 200, 400, 200));
    // A nested child scales within its own parent: x = 10 in a group 200 wide becomes 20 in one
    // 400 wide.
    QCOMPARE(edit->geometry(), QRect(20, 60, 200, 40));
    // Back to the first size, everything is where it started.
    panel.resize(400, 200);
    // Shrinking again must not leave rounding errors behind.
    QCOMPARE(button->geometry(), QRect(40, 20, 120, 30));
    QCOMPARE(label->geometry(), QRect(200, 20, 80, 16));
    QCOMPARE(edit->geometry(), QRect(10, 30, 100, 20));
}

void TestQXAutoPanel::captionEditIsNamed() {
    TCaptionEdit edit;
    edit.setCaption(QStringLiteral("Signature code"));
    QCOMPARE(edit.Caption(), QStringLiteral("Signature code"));
    QCOMPARE(edit.accessibleName(), QStringLiteral("Signature code"));
}

QTEST_MAIN(TestQXAutoPanel)
#include "tst_qxctrls_autopanel.moc"
