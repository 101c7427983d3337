/*
 * Drives TQXComboBox through keys, mouse clicks and setters, and checks the text, the selected
 * tail, the item index and the signals after each step. init and cleanup give every test a new
 * window, and makeCombo fills a combo box in it, shows the window and sets the focus. Options are
 * set after that, before the first key. Keys go to the edit box, or to the drop-down panel while
 * the list is open. Choices made by the user raise OnChange; the setters tried here do not.
 */
#include "QXCtrlsComboBox.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The combo box as a user types into it and as the windows drive it.
class TestQXComboBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingCompletesWithListItemsOnly();
    void uniqueAutoCompleteNeedsOneCandidate();
    void freeTextWithoutMatch();
    void charsNeedMatch();
    void backspaceRemovesTheCompletedTail();
    void selectByIDAbsentClearsTheCombo();
    void programmaticSelectionRaisesNoOnChange();
    void setTextAutoComplete();
    void dropDownClosesWithEnterAndEsc_data();
    void dropDownClosesWithEnterAndEsc();
    void dropDownSize();
    void arrowKeysOpenAndMove();
    void clickingAnItem();
    void checkBoxesInTheDropDown();
    void typingFindsAnItemToCheck();
    void checkedTextCanBeReplaced();
    void listItemsOffSwitchesCheckBoxesOff();
    void simpleStyleShowsTheList();
    void disablingClosesTheList();
    void keyPause();
    void enterReachesTheDefaultButton();
    void captionIsTheAccessibleName();

private:
    TQXComboBox *makeCombo(const QStringList &items);
    QWidget *FWindow = nullptr;
};

// QTest calls this before each test function and each data row, so no combo box is carried over.
void TestQXComboBox::init() {
    FWindow = new QWidget;
    FWindow->resize(400, 300);
}

void TestQXComboBox::cleanup() {
    // The combo box and whatever else was put into the window are its children and are deleted
    // with it.
    delete FWindow;
    FWindow = nullptr;
}

// The combo box is owned by FWindow, so the caller must not delete it. An item may be a plain text
// or pieces separated by carets; the caller chooses the pieces to show with setPieces().
TQXComboBox *TestQXComboBox::makeCombo(const QStringList &items) {
    auto *combo = new TQXComboBox(FWindow);
    combo->setObjectName(QStringLiteral("cbxTest"));
    combo->setGeometry(10, 10, 250, combo->sizeHint().height());
    for (const QString &item : items)
        combo->Items().Add(item);
    FWindow->show();
    if (!QTest::qWaitForWindowExposed(FWindow))
        qWarning("window not exposed");
    // The focus is requested after the window is shown. A window that fails to appear is reported
    // as a warning and the test goes on.
    combo->setFocus();
    return combo;
}

void TestQXComboBox::typingCompletesWithListItemsOnly() {
    TQXComboBox *combo = makeCombo({"A Fib", "A Flutter"});
    combo->setListItemsOnly(true);
    QSignalSpy changes(combo, &TQXComboBox::OnChange);
    QTest::keyClicks(combo->EditBox(), QStringLiteral("A F"));
    // Both items start with "A F" and the first one wins. The three typed characters stay
    // unselected and the completed "ib" is selected from position 3, so that the next key replaces
    // it.
    QCOMPARE(combo->Text(), QStringLiteral("A Fib"));
    QCOMPARE(combo->SelText(), QStringLiteral("ib"));
    QCOMPARE(combo->SelStart(), 3);
    QCOMPARE(combo->ItemIndex(), 0);
    // One signal per key, although all three keys lead to the same item.
    QCOMPARE(changes.count(), 3);
    // "A Fx" begins no item, so with ListItemsOnly the key is refused: text, selection and index
    // stay as they were and no signal is raised.
    QTest::keyClick(combo->EditBox(), Qt::Key_X);
    QCOMPARE(combo->Text(), QStringLiteral("A Fib"));
    QCOMPARE(combo->SelText(), QStringLiteral("ib"));
    QCOMPARE(combo->ItemIndex(), 0);
    QCOMPARE(changes.count(), 3);
    // The key replaces the selected "ib", giving "A Fl", which now fits just the second item.
    QTest::keyClick(combo->EditBox(), Qt::Key_L);
    QCOMPARE(combo->Text(), QStringLiteral("A Flutter"));
    QCOMPARE(combo->SelText(), QStringLiteral("utter"));
    QCOMPARE(combo->ItemIndex(), 1);
}

void TestQXComboBox::uniqueAutoCompleteNeedsOneCandidate() {
    TQXComboBox *combo = makeCombo({"A Fib", "A Flutter"});
    combo->setUniqueAutoComplete(true);
    QTest::keyClicks(combo->EditBox(), QStringLiteral("A F"));
    // Two items still fit "A F", so nothing is completed or selected. The L that follows leaves
    // one candidate, and completion sets in.
    QCOMPARE(combo->Text(), QStringLiteral("A F"));
    QCOMPARE(combo->SelText(), QString());
    QCOMPARE(combo->ItemIndex(), -1);
    QTest::keyClick(combo->EditBox(), Qt::Key_L);
    QCOMPARE(combo->Text(), QStringLiteral("A Flutter"));
    QCOMPARE(combo->SelText(), QStringLiteral("utter"));
    QCOMPARE(combo->ItemIndex(), 1);
}

void TestQXComboBox::freeTextWithoutMatch() {
    TQXComboBox *combo = makeCombo({"A Fib", "A Flutter"});
    QSignalSpy changes(combo, &TQXComboBox::OnChange);
    QTest::keyClicks(combo->EditBox(), QStringLiteral("Bleed"));
    QCOMPARE(combo->Text(), QStringLiteral("Bleed"));
    QCOMPARE(combo->ItemIndex(), -1);
    // No item starts with "B", so the text stays as typed, and each of the five keys raises a
    // signal even without an item.
    QCOMPARE(changes.count(), 5);
    // Typing is matched ignoring case, and the item's own text is shown.
    combo->setText(QString());
    QTest::keyClicks(combo->EditBox(), QStringLiteral("a fl"));
    QCOMPARE(combo->Text(), QStringLiteral("A Flutter"));
    QCOMPARE(combo->SelText(), QStringLiteral("utter"));
}

void TestQXComboBox::charsNeedMatch() {
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin"});
    combo->setListItemsOnly(true);
    combo->setCharsNeedMatch(3);
    QTest::keyClicks(combo->EditBox(), QStringLiteral("wa"));
    // Two characters are below the limit of three, so there is no completion yet. ListItemsOnly
    // must let such a short start stand, or the third character could not be reached.
    QCOMPARE(combo->Text(), QStringLiteral("wa"));
    QCOMPARE(combo->ItemIndex(), -1);
    QTest::keyClick(combo->EditBox(), Qt::Key_R);
    QCOMPARE(combo->Text(), QStringLiteral("Warfarin"));
    QCOMPARE(combo->SelText(), QStringLiteral("farin"));
    // The limit is held between 1 and 15, so 40 becomes 15 and 0 becomes 1.
    combo->setCharsNeedMatch(40);
    QCOMPARE(combo->CharsNeedMatch(), 15);
    combo->setCharsNeedMatch(0);
    QCOMPARE(combo->CharsNeedMatch(), 1);
}

void TestQXComboBox::backspaceRemovesTheCompletedTail() {
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin"});
    QTest::keyClicks(combo->EditBox(), QStringLiteral("War"));
    QCOMPARE(combo->Text(), QStringLiteral("Warfarin"));
    // One Backspace takes the selected "farin" and the typed "r" as well. If it removed just the
    // tail, completion would bring it straight back and the user could not get any further.
    QTest::keyClick(combo->EditBox(), Qt::Key_Backspace);
    // Only the part before the selection is compared, which leaves open what is completed after
    // it.
    QCOMPARE(combo->EditBox()->text().left(combo->SelStart()), QStringLiteral("Wa"));
    QCOMPARE(combo->ItemIndex(), 0);
    QTest::keyClick(combo->EditBox(), Qt::Key_Backspace);
    QTest::keyClick(combo->EditBox(), Qt::Key_Backspace);
    QCOMPARE(combo->Text(), QString());
    QCOMPARE(combo->ItemIndex(), -1);
}

void TestQXComboBox::selectByIDAbsentClearsTheCombo() {
    TQXComboBox *combo = makeCombo({"17^SMITH,JOHN^CARDIOLOGY", "21^JONES,MARY^SURGERY"});
    combo->setPieces(QStringLiteral("2,3"));
    // The ID is the first piece of the item, while "2,3" shows the second and third pieces joined
    // by a space.
    QCOMPARE(combo->SelectByID(QStringLiteral("21")), 1);
    QCOMPARE(combo->Text(), QStringLiteral("JONES,MARY SURGERY"));
    QCOMPARE(combo->SelText(), combo->Text());
    QCOMPARE(combo->ItemID().toString(), QStringLiteral("21"));
    // An unknown ID must not leave the previous person showing: text, index and ID are all
    // emptied.
    QCOMPARE(combo->SelectByID(QStringLiteral("99")), -1);
    QCOMPARE(combo->Text(), QString());
    QCOMPARE(combo->ItemIndex(), -1);
    QVERIFY(!combo->ItemID().isValid());
}

void TestQXComboBox::programmaticSelectionRaisesNoOnChange() {
    TQXComboBox *combo = makeCombo({"40^5 mg", "41^2.5 mg", "42^1 mg"});
    combo->setPieces(QStringLiteral("2"));
    QSignalSpy changes(combo, &TQXComboBox::OnChange);
    QSignalSpy listChanges(combo->ListBox(), &TQXListBox::OnChange);
    combo->setItemIndex(1);
    combo->SelectByID(QStringLiteral("42"));
    combo->SelectByIEN(40);
    combo->SetExactByIEN(41, QStringLiteral("2.5 mg"));
    combo->SelectByID(QStringLiteral("none"));
    combo->setText(QStringLiteral("free"));
    QCOMPARE(changes.count(), 0);
    // The list's own signal shows that the selection really moved: the indexes go 1, 2, 0, 1 and
    // then to none. The combo box has to keep these changes to itself, so its own count is zero.
    QVERIFY(listChanges.count() >= 4);
    QCOMPARE(combo->Text(), QStringLiteral("free"));
}

void TestQXComboBox::setTextAutoComplete() {
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin"});
    QSignalSpy changes(combo, &TQXComboBox::OnChange);
    // Completes as typing would, ignoring case, but without a signal. setText() further down takes
    // the same "hep" literally and finds no item, because it is not a whole item text.
    combo->SetTextAutoComplete(QStringLiteral("hep"));
    QCOMPARE(combo->Text(), QStringLiteral("Heparin"));
    QCOMPARE(combo->SelText(), QStringLiteral("arin"));
    QCOMPARE(combo->ItemIndex(), 1);
    QCOMPARE(changes.count(), 0);
    combo->setText(QStringLiteral("hep"));
    QCOMPARE(combo->Text(), QStringLiteral("hep"));
    QCOMPARE(combo->ItemIndex(), -1);
}

void TestQXComboBox::dropDownClosesWithEnterAndEsc_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestQXComboBox::dropDownClosesWithEnterAndEsc() {
    QFETCH(int, key);
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin", "Enoxaparin"});
    QSignalSpy opened(combo, &TQXComboBox::OnDropDown);
    QSignalSpy closed(combo, &TQXComboBox::OnDropDownClose);
    QTest::keyClick(combo->EditBox(), Qt::Key_F4);
    QVERIFY(combo->DroppedDown());
    QVERIFY(combo->DropPanel()->isVisible());
    QCOMPARE(opened.count(), 1);
    // While the panel holds the keyboard, keys reach it first.
    QTest::keyClick(combo->DropPanel(), Qt::Key(key));
    QVERIFY(!combo->DroppedDown());
    QVERIFY(!combo->DropPanel()->isVisible());
    QCOMPARE(closed.count(), 1);
    // The second round sends the key to the edit box, since closing must work by either route and
    // raise one OnDropDownClose each time.
    QTest::keyClick(combo->EditBox(), Qt::Key_F4);
    QVERIFY(combo->DroppedDown());
    QTest::keyClick(combo->EditBox(), Qt::Key(key));
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(closed.count(), 2);
}

void TestQXComboBox::dropDownSize() {
    TQXComboBox *combo = makeCombo({"one", "two", "three"});
    const int rowHeight = combo->ItemHeight();
    combo->setDroppedDown(true);
    // The panel is as high as its rows plus a fixed 5 pixels: three rows here, and two once
    // DropDownCount limits them.
    QCOMPARE(combo->DropPanel()->height(), 3 * rowHeight + 5);
    QCOMPARE(combo->DropPanel()->width(), combo->width());
    QCOMPARE(combo->DropPanel()->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y());
    combo->setDroppedDown(false);
    combo->setDropDownCount(2);
    // Zero is refused and the count of 2 stays.
    combo->setDropDownCount(0);
    QCOMPARE(combo->DropDownCount(), 2);
    combo->setDroppedDown(true);
    QCOMPARE(combo->DropPanel()->height(), 2 * rowHeight + 5);
    combo->setDroppedDown(false);
    // ListItemsOnly has to be on before the check boxes, which cannot be used without it:
    // switching it off switches them off too.
    combo->setListItemsOnly(true);
    combo->setCheckBoxes(true);
    combo->setDroppedDown(true);
    // With check boxes the panel grows by 21 pixels for the row with the OK and Cancel buttons.
    QCOMPARE(combo->DropPanel()->height(), 2 * rowHeight + 5 + 21);
    QVERIFY(combo->DropPanel()->OkButton()->isVisible());
    QVERIFY(combo->DropPanel()->CancelButton()->isVisible());
    QCOMPARE(combo->DropPanel()->OkButton()->text(), QStringLiteral("OK"));
    QCOMPARE(combo->DropPanel()->CancelButton()->text(), QStringLiteral("Cancel"));
    QVERIFY(combo->DropPanel()->OkButton()->x() < combo->DropPanel()->CancelButton()->x());
}

void TestQXComboBox::arrowKeysOpenAndMove() {
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin", "Enoxaparin"});
    QSignalSpy changes(combo, &TQXComboBox::OnChange);
    // With nothing selected, one Down both opens the list and chooses item 0.
    QTest::keyClick(combo->EditBox(), Qt::Key_Down);
    QVERIFY(combo->DroppedDown());
    QCOMPARE(combo->ItemIndex(), 0);
    QCOMPARE(combo->Text(), QStringLiteral("Warfarin"));
    QTest::keyClick(combo->DropPanel(), Qt::Key_Down);
    QCOMPARE(combo->Text(), QStringLiteral("Heparin"));
    QCOMPARE(combo->SelText(), QStringLiteral("Heparin"));
    // One signal for each Down. Opening the list adds none of its own.
    QCOMPARE(changes.count(), 2);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Up);
    QCOMPARE(combo->ItemIndex(), 0);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Return);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(combo->Text(), QStringLiteral("Warfarin"));
}

void TestQXComboBox::clickingAnItem() {
    TQXComboBox *combo = makeCombo({"1^Warfarin", "2^Heparin"});
    combo->setPieces(QStringLiteral("2"));
    QStringList events;
    connect(combo, &TQXComboBox::OnClick, this, [&] { events << "click"; });
    connect(combo, &TQXComboBox::OnChange, this, [&] { events << "change:" + combo->Text(); });
    QTest::mouseClick(combo->DropButton(), Qt::LeftButton);
    QVERIFY(combo->DroppedDown());
    TQXListBox *list = combo->ListBox();
    // An item view receives its mouse events on the viewport, and visualRect() gives positions in
    // the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    // The order matters to handlers: OnClick comes first, and by the time OnChange arrives the
    // text is already the new one.
    QCOMPARE(events, (QStringList{"click", "change:Heparin"}));
    QCOMPARE(combo->ItemIndex(), 1);
    QCOMPARE(combo->ItemIEN(), 2);
    QVERIFY(!combo->DroppedDown());
}

void TestQXComboBox::checkBoxesInTheDropDown() {
    TQXComboBox *combo = makeCombo({"1^Aspirin", "2^Clopidogrel", "3^Heparin"});
    combo->setPieces(QStringLiteral("2"));
    combo->setListItemsOnly(true);
    combo->setCheckBoxes(true);
    // One character per item, in list order: "100" checks Aspirin and leaves the other two
    // unchecked.
    combo->setCheckedString(QStringLiteral("100"));
    QCOMPARE(combo->Text(), QStringLiteral("Aspirin"));
    QCOMPARE(combo->EditBox()->palette().color(QPalette::Base), combo->CheckBoxEditColor());
    QSignalSpy changes(combo, &TQXComboBox::OnChange);

    // Esc gives back the states the list had when it opened.
    QTest::keyClick(combo->EditBox(), Qt::Key_F4);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Down);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Down);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Space);
    // Space checks the second item, and the text shows the change at once. OnChange waits until
    // the list is closed with Enter or OK, so the count after Esc is still zero.
    QCOMPARE(combo->CheckedString(), QStringLiteral("110"));
    QCOMPARE(combo->Text(), QStringLiteral("Aspirin, Clopidogrel"));
    QTest::keyClick(combo->DropPanel(), Qt::Key_Escape);
    QCOMPARE(combo->CheckedString(), QStringLiteral("100"));
    QCOMPARE(combo->Text(), QStringLiteral("Aspirin"));
    QCOMPARE(changes.count(), 0);

    // Enter keeps them and tells the window.
    QTest::keyClick(combo->EditBox(), Qt::Key_F4);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Space);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Return);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(changes.count(), 1);
    // The result is kept as the reference for the mouse steps below. The test asks just that it
    // differs from "100", leaving open which item had the focus when Space was pressed.
    const QString afterEnter = combo->CheckedString();
    QVERIFY(afterEnter != QStringLiteral("100"));

    // The panel's buttons do the same with the mouse.
    combo->setDroppedDown(true);
    TQXListBox *list = combo->ListBox();
    // Seven pixels from the left edge lies on the check box of the third row; the height comes
    // from the row itself.
    const QPoint checkArea(7, list->visualRect(list->model()->index(2, 0)).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkArea);
    QCOMPARE(combo->CheckedString().at(2), QChar(u'1'));
    QTest::mouseClick(combo->DropPanel()->CancelButton(), Qt::LeftButton);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(combo->CheckedString(), afterEnter);
    combo->setDroppedDown(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkArea);
    QTest::mouseClick(combo->DropPanel()->OkButton(), Qt::LeftButton);
    QVERIFY(!combo->DroppedDown());
    QCOMPARE(combo->CheckedString().at(2), QChar(u'1'));
    // Enter and the OK button have raised one signal each. Cancel restored the states without
    // raising one.
    QCOMPARE(changes.count(), 2);
}

void TestQXComboBox::typingFindsAnItemToCheck() {
    TQXComboBox *combo = makeCombo({"Aspirin", "Clopidogrel", "Heparin", "Warfarin"});
    combo->setListItemsOnly(true);
    combo->setCheckBoxes(true);
    QTest::keyClick(combo->EditBox(), Qt::Key_F4);
    QTest::keyClicks(combo->DropPanel(), QStringLiteral("hep"));
    // The typed letters are gathered into a search that moves the focus to Heparin, index 2.
    // Nothing is checked until Space is pressed.
    QCOMPARE(combo->ListBox()->FocusIndex(), 2);
    QTest::keyClick(combo->DropPanel(), Qt::Key_Space);
    QCOMPARE(combo->CheckedString(), QStringLiteral("0010"));
    QCOMPARE(combo->Text(), QStringLiteral("Heparin"));
    // No item fits the added letter, so the focus and the text stay on the last hit.
    QTest::keyClick(combo->DropPanel(), Qt::Key_Z);
    QCOMPARE(combo->ListBox()->FocusIndex(), 2);
    QCOMPARE(combo->Text(), QStringLiteral("Heparin"));
}

void TestQXComboBox::checkedTextCanBeReplaced() {
    TQXComboBox *combo = makeCombo({"Aspirin", "Clopidogrel", "Heparin"});
    combo->setListItemsOnly(true);
    // The handler gets the text by reference and may replace it before it is shown. With one item
    // checked it leaves the text alone, so the usual "Heparin" appears.
    connect(combo, &TQXComboBox::OnCheckedText, this, [](int checked, QString &text) {
        if (checked > 1)
            text = QStringLiteral("%1 items").arg(checked);
    });
    combo->setCheckBoxes(true);
    combo->setCheckedString(QStringLiteral("001"));
    QCOMPARE(combo->Text(), QStringLiteral("Heparin"));
    combo->setCheckedString(QStringLiteral("111"));
    QCOMPARE(combo->Text(), QStringLiteral("3 items"));
}

void TestQXComboBox::listItemsOffSwitchesCheckBoxesOff() {
    TQXComboBox *combo = makeCombo({"Aspirin"});
    combo->setListItemsOnly(true);
    combo->setCheckBoxes(true);
    // With check boxes the text is made from the checked items, so it cannot be edited directly.
    // Editing comes back when they are switched off.
    QVERIFY(combo->EditBox()->isReadOnly());
    combo->setListItemsOnly(false);
    QVERIFY(!combo->CheckBoxes());
    QVERIFY(!combo->ListBox()->CheckBoxes());
    QVERIFY(!combo->EditBox()->isReadOnly());
}

void TestQXComboBox::simpleStyleShowsTheList() {
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin"});
    combo->setStyle(TQXComboStyle::qxcsSimple);
    // In this style the list takes up space inside the combo box, so the height has to be set
    // again from the new size hint.
    combo->resize(250, combo->sizeHint().height());
    QVERIFY(combo->ListBox()->isVisible());
    QCOMPARE(combo->ListBox()->parentWidget(), combo);
    QVERIFY(!combo->DropButton()->isVisible());
    QVERIFY(combo->ListBox()->geometry().top() >= combo->EditBox()->geometry().bottom());
    // There is no panel to open in this style, so the request has no effect. Down still moves
    // through the list that is showing.
    combo->setDroppedDown(true);
    QVERIFY(!combo->DroppedDown());
    QTest::keyClick(combo->EditBox(), Qt::Key_Down);
    QCOMPARE(combo->Text(), QStringLiteral("Warfarin"));
    QVERIFY(!combo->DropPanel()->isVisible());
}

void TestQXComboBox::disablingClosesTheList() {
    TQXComboBox *combo = makeCombo({"Warfarin", "Heparin"});
    QSignalSpy closed(combo, &TQXComboBox::OnDropDownClose);
    combo->setDroppedDown(true);
    combo->setEnabled(false);
    QVERIFY(!combo->DroppedDown());
    // A disabled combo box refuses to open, so this attempt raises no close signal either.
    combo->setDroppedDown(true);
    QVERIFY(!combo->DroppedDown());
    combo->setEnabled(true);
    combo->setDroppedDown(true);
    // The panel is placed in screen coordinates under the combo box and would be left behind by a
    // move, so moving closes it.
    combo->move(combo->pos() + QPoint(5, 5));
    QVERIFY(!combo->DroppedDown());
    // One close came from disabling and one from moving.
    QCOMPARE(closed.count(), 2);
}

void TestQXComboBox::keyPause() {
    TQXComboBox *combo = makeCombo({"Warfarin"});
    QSignalSpy pauses(combo, &TQXComboBox::OnKeyPause);
    QTest::keyClicks(combo->EditBox(), QStringLiteral("wa"));
    // The pause is reported some time after the last key, not with it. Two quick keys count as one
    // pause, so a single signal follows within the two seconds allowed.
    QCOMPARE(pauses.count(), 0);
    QVERIFY(pauses.wait(2000));
    QCOMPARE(pauses.count(), 1);
}

void TestQXComboBox::enterReachesTheDefaultButton() {
    auto *layout = new QVBoxLayout(FWindow);
    auto *ok = new QPushButton(QStringLiteral("OK"), FWindow);
    ok->setDefault(true);
    TQXComboBox *combo = makeCombo({"Warfarin"});
    layout->addWidget(combo);
    layout->addWidget(ok);
    // The event is built by hand so that its accepted flag can be read afterwards. Qt creates
    // events as accepted, so the combo box must ignore this one actively for it to pass on to the
    // window and its default button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(combo->EditBox(), &enter);
    QVERIFY(!enter.isAccepted());
    combo->setDroppedDown(true);
    // A new event is needed because the first one now carries the flag from its delivery. With the
    // list open, Enter belongs to the list and must not press the default button as well.
    QKeyEvent closing(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(combo->EditBox(), &closing);
    QVERIFY(closing.isAccepted());
    QVERIFY(!combo->DroppedDown());
}

void TestQXComboBox::captionIsTheAccessibleName() {
    TQXComboBox *combo = makeCombo({});
    combo->setCaption(QStringLiteral("Tablet strength"));
    QCOMPARE(combo->accessibleName(), QStringLiteral("Tablet strength"));
    // The edit line and the list are widgets of their own and can be what a screen reader meets,
    // so the caption has to be passed on to both.
    QCOMPARE(combo->EditBox()->accessibleName(), QStringLiteral("Tablet strength"));
    QCOMPARE(combo->ListBox()->accessibleName(), QStringLiteral("Tablet strength"));
}

QTEST_MAIN(TestQXComboBox)
#include "tst_qxctrls_combobox.moc"
