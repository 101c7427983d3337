/*
 * Each test lets makeForm create a window, adds one control with its items, waits until the window
 * is exposed, sets a state worth showing and passes the picture to save. A combo's drop-down panel
 * is drawn in by grabWithDropDown, because grabbing the form alone yields only the form and its
 * children. The tests share nothing but FForm, which cleanup deletes after each of them.
 * Properties and checks are set before the grab, so the picture shows the final state.
 */
#include "LongListSource.h"
#include "QXCtrlsComboBox.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTest>

// Pictures of the controls as a user sees them, written to screenshots/ beside the test program
// for people to look at; the test only checks that each picture was taken and shows something.
class TestQXCtrlsGallery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void comboWithOpenDropDown();
    void checkedComboWithOpenDropDown();
    void checkedList();
    void longList();

private:
    // The form has no parent, so FForm is its only owner. Call this once per test: a second call
    // would overwrite the pointer, and cleanup could no longer delete the first form.
    QWidget *makeForm(const QString &title, QSize size);
    // The form with the combo's open drop-down drawn where it lies on the screen.
    QImage grabWithDropDown(QWidget *form, TQXComboBox *combo);
    void save(const QImage &image, const QString &name);

    QWidget *FForm = nullptr;
};

void TestQXCtrlsGallery::init() {}

void TestQXCtrlsGallery::cleanup() {
    // The labels and controls are children of the form and are deleted with it. Qt Test runs this
    // after a failed test too, and deleting a null pointer does nothing if no form was made.
    delete FForm;
    FForm = nullptr;
}

QWidget *TestQXCtrlsGallery::makeForm(const QString &title, QSize size) {
    FForm = new QWidget;
    FForm->setWindowTitle(title);
    FForm->resize(size);
    return FForm;
}

QImage TestQXCtrlsGallery::grabWithDropDown(QWidget *form, TQXComboBox *combo) {
    QImage image = form->grab().toImage();
    QWidget *panel = combo->DropPanel();
    // The panel's position is read as screen coordinates and turned into form coordinates, the
    // system in which both pictures are painted.
    const QPoint at = form->mapFromGlobal(panel->geometry().topLeft());
    // The union makes room for a panel that reaches past the form's edge. With a 360 by 230 form
    // and a 300 by 200 panel at (12, 60), the panel ends at 260, so the canvas becomes 360 by 260.
    const QRect needed = QRect(QPoint(0, 0), image.size()).united(QRect(at, panel->size()));
    QImage canvas(needed.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the area that neither picture covers must be filled
    // first.
    canvas.fill(form->palette().color(QPalette::Window));
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    // The panel is painted last so that it covers the form, as an open drop-down does.
    painter.drawImage(at, panel->grab().toImage());
    return canvas;
}

void TestQXCtrlsGallery::save(const QImage &image, const QString &name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // mkpath also succeeds when the folder already exists. A failed QVERIFY here marks the test as
    // failed but by default leaves only this method, not its caller.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(image.save(folder + u'/' + name));
    // Every second pixel in every second row is enough to judge the picture. An evenly filled one
    // gives a single colour, while at least nine are required.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 8, qPrintable(name + " looks blank"));
}

void TestQXCtrlsGallery::comboWithOpenDropDown() {
    QWidget *form = makeForm(QStringLiteral("Tablet strength"), QSize(360, 230));
    auto *label = new QLabel(QStringLiteral("Tablet strength:"), form);
    label->move(12, 14);
    auto *combo = new TQXComboBox(form);
    combo->setObjectName(QStringLiteral("cbxStrength"));
    combo->setCaption(QStringLiteral("Tablet strength"));
    combo->setGeometry(12, 34, 300, combo->sizeHint().height());
    // Pieces are counted from 1 between the carets, so "3^2.5 mg^green" shows "2.5 mg" and "green"
    // while the leading 3 stays out of sight.
    combo->setPieces(QStringLiteral("2,3"));
    combo->setTabPositions(QStringLiteral("12"));
    combo->setListItemsOnly(true);
    const QStringList strengths{"1^1 mg^pink", "2^2 mg^lavender", "3^2.5 mg^green",
                                "4^3 mg^tan",  "5^4 mg^blue",     "6^5 mg^peach",
                                "7^6 mg^teal", "8^7.5 mg^yellow", "9^10 mg^white"};
    for (const QString &strength : strengths)
        combo->Items().Add(strength);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    combo->setFocus();
    // The full stop matters: "2" alone would also fit "2 mg", but "2." begins only "2.5 mg".
    QTest::keyClicks(combo->EditBox(), QStringLiteral("2."));
    QTest::keyClick(combo->EditBox(), Qt::Key_F4);
    QVERIFY(combo->DroppedDown());
    QCOMPARE(combo->Text(), QStringLiteral("2.5 mg\tgreen"));
    save(grabWithDropDown(form, combo), QStringLiteral("qxctrls_combo_dropdown.png"));
}

void TestQXCtrlsGallery::checkedComboWithOpenDropDown() {
    QWidget *form = makeForm(QStringLiteral("Indications"), QSize(360, 240));
    auto *label = new QLabel(QStringLiteral("Indications:"), form);
    label->move(12, 14);
    auto *combo = new TQXComboBox(form);
    combo->setGeometry(12, 34, 300, combo->sizeHint().height());
    combo->setPieces(QStringLiteral("2"));
    combo->setListItemsOnly(true);
    combo->setCheckBoxes(true);
    for (const QString &item :
         QStringList{"1^Atrial fibrillation", "2^Atrial flutter", "3^Deep vein thrombosis",
                     "4^Mechanical heart valve", "5^Pulmonary embolism", "6^Stroke prevention"})
        combo->Items().Add(item);
    // One character stands for one item, in order, so "100010" checks the first and the fifth. The
    // items must exist by now for the characters to have rows to apply to.
    combo->setCheckedString(QStringLiteral("100010"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    combo->setDroppedDown(true);
    // Row 2 is selected but not checked. The text compared next still names the two checked items,
    // so it follows the checks and not the selection.
    combo->ListBox()->setItemIndex(2);
    QCOMPARE(combo->Text(), QStringLiteral("Atrial fibrillation, Pulmonary embolism"));
    save(grabWithDropDown(form, combo), QStringLiteral("qxctrls_checked_combo.png"));
}

void TestQXCtrlsGallery::checkedList() {
    QWidget *form = makeForm(QStringLiteral("Locked records"), QSize(420, 220));
    auto *list = new TQXListBox(form);
    list->setObjectName(QStringLiteral("lstLocked"));
    list->setGeometry(10, 10, 400, 200);
    list->setPieces(QStringLiteral("2,3,4"));
    list->setTabPositions(QStringLiteral("5,30,-50"));
    list->setCheckBoxes(true);
    list->setAllowGrayed(true);
    for (const QString &item : QStringList{"101^A^SMITH,JOHN^12/01/26", "102^B^JONES,MARY^12/03/26",
                                           "103^C^BROWN,ALICE^12/07/26", "104^D^TAYLOR,DAVID^12/09/26",
                                           "105^E^WALKER,EMMA^12/14/26", "106^F^YOUNG,NOAH^12/18/26"})
        list->Items().Add(item);
    // 1 is checked and 2 is grayed: rows 0 and 4 get a check, row 2 the gray state, and the others
    // stay clear.
    list->setCheckedString(QStringLiteral("102010"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    list->setFocus();
    list->setItemIndex(3);
    save(form->grab().toImage(), QStringLiteral("qxctrls_checked_list.png"));
}

void TestQXCtrlsGallery::longList() {
    QWidget *form = makeForm(QStringLiteral("Patients"), QSize(340, 260));
    auto *list = new TQXListBox(form);
    list->setObjectName(QStringLiteral("lstPatients"));
    list->setGeometry(10, 10, 320, 240);
    list->setPieces(QStringLiteral("2"));
    list->setLongList(true);
    // This local object is destroyed when the test returns, before cleanup deletes the form, so
    // the list outlives its source.
    LongListSource source(3000, 40);
    source.Feed(list);
    list->Items().Add(QStringLiteral("1^RECENT,PATIENT ONE"));
    list->Items().Add(QStringLiteral("2^RECENT,PATIENT TWO"));
    list->InsertSeparator();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // An empty start text puts the list at its beginning, which the scroll bar value 0 confirms.
    list->InitLongList(QString());
    QCOMPARE(list->LongListScrollBar()->value(), 0);
    save(form->grab().toImage(), QStringLiteral("qxctrls_long_list_top.png"));
    list->InitLongList(QStringLiteral("MARTIN"));
    list->ScrollRows(-2);
    list->setFocus();
    // The row is counted from TopIndex, because the test does not fix which index the list lands
    // on after the jump to MARTIN.
    list->setItemIndex(list->TopIndex() + 3);
    QVERIFY(list->LongListScrollBar()->value() > 50);
    save(form->grab().toImage(), QStringLiteral("qxctrls_long_list.png"));
}

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or the
// program does not link.
QTEST_MAIN(TestQXCtrlsGallery)
#include "tst_qxctrls_gallery.moc"
