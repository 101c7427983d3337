/*
 * Each test gets a new window from init, places a list box on it with makeList, then works the
 * list through its methods or through simulated keys and mouse clicks and compares the resulting
 * state. Items are caret-separated strings: the first piece serves as the identifier, and the
 * chosen pieces form the displayed text. Signal spies tell which actions raise a signal and which
 * stay silent. Functions ending in _data supply rows, and the test of the same name runs once for
 * each row.
 */
#include "QXCtrlsListBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

// The list box as the windows use it: piece columns, selection by identifier, references, check
// boxes and the keys.
class TestQXListBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void piecesAndTabPositions_data();
    void piecesAndTabPositions();
    void changingPiecesKeepsItemRecords();
    void tabPositionsMustAscend();
    void selectByIDKeepsSelectionWhenAbsent();
    void programmaticSelectionRaisesOnChange();
    void numbersAndExactSelection();
    void references();
    void checkedString();
    void togglingChecks_data();
    void togglingChecks();
    void hideSynonymsNeedsLongList();
    void keysMoveTheFocus();
    void rightClickSelectsOnlyWhenAsked();
    void sortedListKeepsDisplayOrder();
    void itemTipShowsDisplayText();
    void captionIsTheAccessibleName();

private:
    TQXListBox *makeList(const QStringList &items);
    // Parent of the list under test, so deleting it in cleanup deletes the list as well.
    QWidget *FWindow = nullptr;
};

// Qt Test calls this before every test function and again for every data row, so no selection,
// check or property carries over from one run to the next.
void TestQXListBox::init() {
    FWindow = new QWidget;
    FWindow->resize(400, 300);
}

void TestQXListBox::cleanup() {
    delete FWindow;
    FWindow = nullptr;
}

// The items are added while the list still has its default properties, so a test that sets pieces
// or sorting afterwards also checks that existing items are updated. The window is shown here
// because row rectangles, focus and simulated input depend on a visible, laid out list.
TQXListBox *TestQXListBox::makeList(const QStringList &items) {
    auto *list = new TQXListBox(FWindow);
    list->setObjectName(QStringLiteral("lstTest"));
    list->setGeometry(10, 10, 300, 200);
    for (const QString &item : items)
        list->Items().Add(item);
    FWindow->show();
    // QVERIFY returns without a value and so cannot be used in a function that returns a pointer.
    // A window that does not appear gives only a warning, and the test goes on.
    if (!QTest::qWaitForWindowExposed(FWindow))
        qWarning("window not exposed");
    return list;
}

// Both rows show pieces 2 and 3 of the same item. With tab positions set the pieces are joined by
// a tab, without them by a space.
void TestQXListBox::piecesAndTabPositions_data() {
    QTest::addColumn<QString>("tabPositions");
    QTest::addColumn<QString>("display");
    QTest::newRow("tab positions set") << "5,45"
                                       << "SMITH,JOHN\tCARDIOLOGY";
    QTest::newRow("no tab positions") << ""
                                      << "SMITH,JOHN CARDIOLOGY";
}

void TestQXListBox::piecesAndTabPositions() {
    QFETCH(QString, tabPositions);
    QFETCH(QString, display);
    TQXListBox *list = makeList({});
    list->setPieces(QStringLiteral("2,3"));
    list->setTabPositions(tabPositions);
    list->Items().Add(QStringLiteral("17^SMITH,JOHN^CARDIOLOGY"));
    QCOMPARE(list->DisplayText(0), display);
    // Items() keeps the full string that was added, while DisplayText and PlainText give only the
    // chosen pieces.
    QCOMPARE(list->Items()[0], QStringLiteral("17^SMITH,JOHN^CARDIOLOGY"));
    QCOMPARE(list->Items().PlainText(), QStringList{display});
    // With no row selected, ItemID is an invalid QVariant and ItemIEN is 0. After row 0 is
    // selected both give 17, taken from the first piece even though that piece is not displayed.
    QVERIFY(!list->ItemID().isValid());
    QCOMPARE(list->ItemIEN(), 0);
    list->setItemIndex(0);
    QCOMPARE(list->ItemID().toString(), QStringLiteral("17"));
    QCOMPARE(list->ItemIEN(), 17);
}

void TestQXListBox::changingPiecesKeepsItemRecords() {
    TQXListBox *list = makeList({"17^SMITH,JOHN^CARDIOLOGY", "21^JONES,MARY^SURGERY"});
    QObject owner;
    list->SetReference(1, QStringLiteral("ref-21"));
    // The object lives on the stack, so the test counts on the list merely holding the pointer and
    // not deleting it.
    list->Items().SetObjects(1, &owner);
    list->setCheckedString(QStringLiteral("01"));
    // Changing the pieces must rebuild only the displayed text. The reference, the object and the
    // check of row 1 have to survive it.
    list->setPieces(QStringLiteral("3"));
    QCOMPARE(list->Items().PlainText(), (QStringList{"CARDIOLOGY", "SURGERY"}));
    QCOMPARE(list->GetReference(1).toString(), QStringLiteral("ref-21"));
    QCOMPARE(list->Items().Objects(1), &owner);
    QCOMPARE(list->CheckedString(), QStringLiteral("01"));
    // The search looks at the displayed text and ignores case: "surgery" finds "SURGERY", although
    // the stored string begins with 21.
    QCOMPARE(list->Items().IndexOf(QStringLiteral("surgery")), 1);
    // Split at the comma, "17^SMITH,JOHN^CARDIOLOGY" has two pieces, "17^SMITH" and
    // "JOHN^CARDIOLOGY". Piece 3 is then missing and shows as an empty text, and piece 2 is
    // everything after the comma.
    list->setDelimiter(u',');
    QCOMPARE(list->DisplayText(0), QString());
    QCOMPARE(list->DisplayText(1), QString());
    list->setPieces(QStringLiteral("2"));
    QCOMPARE(list->DisplayText(0), QStringLiteral("JOHN^CARDIOLOGY"));
}

void TestQXListBox::tabPositionsMustAscend() {
    TQXListBox *list = makeList({"1^a^b"});
    list->setPieces(QStringLiteral("2,3"));
    // The minus sign does not count in the ordering: -45 is accepted after 5, whereas 45 followed
    // by 5 is refused below.
    list->setTabPositions(QStringLiteral("5,-45"));
    QCOMPARE(list->TabPositions(), QStringLiteral("5,-45"));
    // Positions are multiplied by the average character width unless TabPosInPixels is set. At a
    // width of 6 pixels, 5 and -45 become 30 and -270, with the sign kept.
    QCOMPARE(list->TabStopsInPixels(),
             (QList<int>{5 * list->AverageCharWidth(), -45 * list->AverageCharWidth()}));
    try {
        list->setTabPositions(QStringLiteral("45,5"));
        QFAIL("descending tab positions were accepted");
    } catch (const std::invalid_argument &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Tab positions must be in ascending order"));
    }
    // A refused value must leave the former positions in force, both in the property and in the
    // tab that joins the displayed pieces.
    QCOMPARE(list->TabPositions(), QStringLiteral("5,-45"));
    QCOMPARE(list->DisplayText(0), QStringLiteral("a\tb"));
    list->setTabPosInPixels(true);
    QCOMPARE(list->TabStopsInPixels(), (QList<int>{5, -45}));
}

void TestQXListBox::selectByIDKeepsSelectionWhenAbsent() {
    TQXListBox *list = makeList({"17^SMITH", "21^JONES", "abc^LOWER"});
    QCOMPARE(list->SelectByID(QStringLiteral("21")), 1);
    QCOMPARE(list->ItemIndex(), 1);
    // An unknown identifier returns -1 but does not clear the selection, so callers must look at
    // the result and not at ItemIndex to learn whether the search succeeded.
    QCOMPARE(list->SelectByID(QStringLiteral("99")), -1);
    QCOMPARE(list->ItemIndex(), 1);
    // Identifiers are compared with regard to case, unlike the text search of Items().IndexOf.
    QCOMPARE(list->SelectByID(QStringLiteral("ABC")), -1);
    QCOMPARE(list->SelectByID(QStringLiteral("abc")), 2);
}

void TestQXListBox::programmaticSelectionRaisesOnChange() {
    TQXListBox *list = makeList({"17^SMITH", "21^JONES", "30^BROWN"});
    QSignalSpy changes(list, &TQXListBox::OnChange);
    list->setItemIndex(0);
    QCOMPARE(changes.count(), 1);
    list->SelectByID(QStringLiteral("30"));
    QCOMPARE(changes.count(), 2);
    // Row 2 is already selected through SelectByID, so selecting it again raises no signal. The
    // failed search that follows raises none either.
    list->setItemIndex(2);
    QCOMPARE(changes.count(), 2);
    list->SelectByID(QStringLiteral("99"));
    QCOMPARE(changes.count(), 2);
    // Clearing the selection counts as a change, which takes the count from 2 to 3.
    list->setItemIndex(-1);
    QCOMPARE(changes.count(), 3);
    QCOMPARE(list->ItemIndex(), -1);
    // An item added above the selection moves it, but the same item stays selected.
    list->setItemIndex(1);
    QCOMPARE(changes.count(), 4);
    list->Items().Insert(0, QStringLiteral("5^FIRST"));
    QCOMPARE(list->ItemIndex(), 2);
    QCOMPARE(changes.count(), 4);
    list->setFocus();
    // The selection is now on row 2 of four, so Down reaches the last row, 3. Moving by key raises
    // OnChange just as a call from the program does.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->ItemIndex(), 3);
    QCOMPARE(changes.count(), 5);
}

void TestQXListBox::numbersAndExactSelection() {
    TQXListBox *list = makeList({"x^NOT A NUMBER", "40^WARFARIN 5MG", "41^WARFARIN 2MG", "41^WARFARIN 1MG"});
    list->setPieces(QStringLiteral("2"));
    // GetIEN returns 0 both for an identifier that is not a number and for an index outside the
    // list. It does not throw as GetReference does.
    QCOMPARE(list->GetIEN(0), 0);
    QCOMPARE(list->GetIEN(2), 41);
    QCOMPARE(list->GetIEN(9), 0);
    QCOMPARE(list->GetIEN(-1), 0);
    // Rows 2 and 3 both have the number 41, and the first match wins.
    QCOMPARE(list->SelectByIEN(41), 2);
    QCOMPARE(list->SelectByIEN(77), -1);
    QCOMPARE(list->ItemIndex(), 2);
    // Number and displayed text must both match, including case. That is how row 3 is told apart
    // from row 2, which has the same number, and why the next two calls find nothing and leave row
    // 3 selected.
    QCOMPARE(list->SetExactByIEN(41, QStringLiteral("WARFARIN 1MG")), 3);
    QCOMPARE(list->SetExactByIEN(41, QStringLiteral("warfarin 1mg")), -1);
    QCOMPARE(list->SetExactByIEN(40, QStringLiteral("WARFARIN 1MG")), -1);
    QCOMPARE(list->ItemIndex(), 3);
}

void TestQXListBox::references() {
    TQXListBox *list = makeList({});
    QCOMPARE(list->AddReference(QStringLiteral("1^one"), 100), 0);
    QCOMPARE(list->AddReference(QStringLiteral("2^two"), QStringLiteral("two")), 1);
    // Inserting at 1 pushes "2^two" down to row 2, and its reference has to move with it.
    list->InsertReference(1, QStringLiteral("3^three"), 3.5);
    list->Items().Add(QStringLiteral("4^none"));
    QCOMPARE(list->IndexOfReference(100), 0);
    QCOMPARE(list->IndexOfReference(3.5), 1);
    QCOMPARE(list->IndexOfReference(QStringLiteral("two")), 2);
    QCOMPARE(list->IndexOfReference(QStringLiteral("nothing")), -1);
    // An item added through Items() has no reference, which reads as a null QVariant and not as an
    // error.
    QVERIFY(list->GetReference(3).isNull());
    // The list holds rows 0 to 3, so -1 and 4 are the nearest indexes outside it.
    for (int index : {-1, 4}) {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list->GetReference(index));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list->SetReference(index, 1));
    }
    // The macro above checks only the type of the exception, so the message needs a catch of its
    // own.
    try {
        list->GetReference(4);
    } catch (const std::out_of_range &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("List Index Out of Bounds"));
    }
    // Deleting row 0 takes its reference away too, so 3.5 moves from row 1 to row 0.
    list->Items().Delete(0);
    QCOMPARE(list->IndexOfReference(3.5), 0);
    list->Clear();
    QCOMPARE(list->Items().Count(), 0);
    QCOMPARE(list->IndexOfReference(3.5), -1);
}

void TestQXListBox::checkedString() {
    TQXListBox *list = makeList({"1^Aspirin", "2^Clopidogrel", "3^Heparin"});
    list->setCheckBoxes(true);
    list->setCheckedString(QStringLiteral("102"));
    QCOMPARE(list->CheckedState(0), TQXCheckedState::Checked);
    QCOMPARE(list->CheckedState(1), TQXCheckedState::Unchecked);
    QCOMPARE(list->CheckedState(2), TQXCheckedState::Grayed);
    QVERIFY(list->Checked(0));
    // Grayed does not count as checked. Use CheckedState where the three states must be told
    // apart.
    QVERIFY(!list->Checked(2));
    QCOMPARE(list->CheckedString(), QStringLiteral("102"));
    // Items beyond the end of the string become unchecked, so the former gray state of row 2 is
    // cleared and "1" reads back as "100".
    list->setCheckedString(QStringLiteral("1"));
    QCOMPARE(list->CheckedString(), QStringLiteral("100"));
}

// The last column lists the second item's state after each of three toggles, starting from
// unchecked. Two states alternate 1, 0, 1; with gray allowed the cycle is gray, checked,
// unchecked, hence 2, 1, 0.
void TestQXListBox::togglingChecks_data() {
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<bool>("entireLine");
    QTest::addColumn<QString>("afterEachToggle");
    QTest::newRow("two states, check area") << false << false << "1,0,1";
    QTest::newRow("two states, whole line") << false << true << "1,0,1";
    QTest::newRow("grayed allowed") << true << false << "2,1,0";
}

void TestQXListBox::togglingChecks() {
    QFETCH(bool, allowGrayed);
    QFETCH(bool, entireLine);
    QFETCH(QString, afterEachToggle);
    TQXListBox *list = makeList({"1^Aspirin", "2^Clopidogrel"});
    list->setCheckBoxes(true);
    list->setAllowGrayed(allowGrayed);
    list->setCheckEntireLine(entireLine);
    QSignalSpy clicks(list, &TQXListBox::OnClickCheck);
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // An x of 7 falls in the check area and 100 on the text. The height comes from the row's own
    // rectangle, so it does not depend on the font.
    const QPoint clickAt(entireLine ? 100 : 7, second.center().y());
    const QStringList expected = afterEachToggle.split(u',');
    // Click, Space, click: each one moves the second item to its next state.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, clickAt);
    // The leading "0" is the first item, which must stay unchecked throughout.
    QCOMPARE(list->CheckedString(), "0" + expected[0]);
    QCOMPARE(list->FocusIndex(), 1);
    list->setFocus();
    // Space toggles the row that has the focus, which is why the focus is checked after the click.
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->CheckedString(), "0" + expected[1]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, clickAt);
    QCOMPARE(list->CheckedString(), "0" + expected[2]);
    QCOMPARE(clicks.count(), 3);
    // The signal's first argument is the index of the toggled row.
    QCOMPARE(clicks.last().at(0).toInt(), 1);
    // A click on the text outside the check area only selects.
    if (!entireLine) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, second.center().y()));
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(list->ItemIndex(), 1);
    }
    // Setting the states by program is not a click.
    list->setCheckedString(QStringLiteral("11"));
    QCOMPARE(clicks.count(), 3);
}

void TestQXListBox::hideSynonymsNeedsLongList() {
    TQXListBox *list = makeList({"1^Coumadin <Warfarin>", "2^Warfarin"});
    try {
        list->setHideSynonyms(true);
        QFAIL("synonyms were hidden in a short list");
    } catch (const std::logic_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Hide Synonyms only allowed on Long Lists"));
    }
    // The refused call must leave the property off, so that it never reads true on a short list.
    QVERIFY(!list->HideSynonyms());
    list->setLongList(true);
    // Hiding needs a pair of characters to recognise a synonym by. When none are set, switching it
    // on puts "<>" in their place, so "Coumadin <Warfarin>" is hidden and plain "Warfarin" stays.
    list->setSynonymChars(QString());
    list->setHideSynonyms(true);
    QCOMPARE(list->SynonymChars(), QStringLiteral("<>"));
    QVERIFY(list->isRowHidden(0));
    QVERIFY(!list->isRowHidden(1));
    list->setFocus();
    // Row 0 is hidden, so Home stops at row 1, the first visible one, and Up finds nothing above
    // it to move to.
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->FocusIndex(), 1);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->FocusIndex(), 1);
    // The application may overrule the verdict.
    connect(list, &TQXListBox::OnSynonymCheck, this,
            [](const QString &text, bool &isSynonym) { isSynonym = text.contains(QStringLiteral("2^")); });
    // The handler answers through the bool reference. This text contains no "2^", so it sets false
    // and the item stays visible despite its angle brackets.
    list->Items().Add(QStringLiteral("3^Jantoven <Warfarin>"));
    QVERIFY(!list->isRowHidden(list->Items().IndexOf(QStringLiteral("3^Jantoven <Warfarin>"))));
    list->setHideSynonyms(false);
    QVERIFY(!list->isRowHidden(0));
}

void TestQXListBox::keysMoveTheFocus() {
    QStringList items;
    // Thirty items are more than one page holds, so Page Down and End lead to different rows.
    for (int i = 0; i < 30; ++i)
        items.append(QStringLiteral("%1^Item %2").arg(i).arg(i, 2, 10, QChar(u'0')));
    TQXListBox *list = makeList(items);
    list->setFocus();
    list->setItemIndex(0);
    // Right and Left act like Down and Up.
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(list->FocusIndex(), 1);
    QTest::keyClick(list, Qt::Key_Left);
    QCOMPARE(list->FocusIndex(), 0);
    // From row 0 the focus moves by exactly PageRows. The check that this is above 1 rules out a
    // page key that merely steps one row.
    QTest::keyClick(list, Qt::Key_PageDown);
    QCOMPARE(list->FocusIndex(), list->PageRows());
    QVERIFY(list->PageRows() > 1);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->FocusIndex(), 29);
    QCOMPARE(list->ItemIndex(), 29);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->ItemIndex(), 0);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->ItemIndex(), 0);

    // With multiple selection, Down moves the focus without giving up row 0. Space then toggles
    // the focused row, so the first press adds row 1 and the second removes it.
    list->setMultiSelect(true);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->FocusIndex(), 1);
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(list->Selected(0));
    QVERIFY(list->Selected(1));
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!list->Selected(1));
}

void TestQXListBox::rightClickSelectsOnlyWhenAsked() {
    TQXListBox *list = makeList({"1^one", "2^two"});
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second);
    QCOMPARE(list->ItemIndex(), -1);
    list->setRightClickSelect(true);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second);
    QCOMPARE(list->ItemIndex(), 1);
}

void TestQXListBox::sortedListKeepsDisplayOrder() {
    TQXListBox *list = makeList({"3^charlie", "1^Bravo"});
    list->setPieces(QStringLiteral("2"));
    // The reference is tied to "charlie" while it is still row 0. After sorting it must be found
    // at row 1.
    list->SetReference(0, 3);
    list->setSorted(true);
    QCOMPARE(list->Items().PlainText(), (QStringList{"Bravo", "charlie"}));
    QCOMPARE(list->GetReference(1).toInt(), 3);
    // The order follows the displayed text and ignores case: "alpha" goes before "Bravo", although
    // capitals come first by character code and its identifier 2 lies between 1 and 3. Add returns
    // the row where the item ended up.
    QCOMPARE(list->Items().Add(QStringLiteral("2^alpha")), 0);
    QCOMPARE(list->Items().Add(QStringLiteral("4^Delta")), 3);
}

void TestQXListBox::itemTipShowsDisplayText() {
    TQXListBox *list = makeList({"1^Warfarin^5 mg", "2^" + QString(20, u'_')});
    list->setPieces(QStringLiteral("2,3"));
    const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseMove(list->viewport(), first);
    TQXItemTip *itemTip = nullptr;
    // The tip is a window of its own and not a child of the viewport, so it is looked up among the
    // application's top-level widgets.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *tip = qobject_cast<TQXItemTip *>(window))
            itemTip = tip;
    }
    QVERIFY(itemTip);
    // The QTRY macros keep checking for a while as events are processed, since the tip need not
    // appear at the moment the mouse moves.
    QTRY_VERIFY(itemTip->isVisible());
    QCOMPARE(itemTip->Text(), QStringLiteral("Warfarin 5 mg"));
    QVERIFY(itemTip->width() >= list->viewport()->width());
    QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(1, 0)).center());
    // An item made only of underscores gives an empty tip text.
    QTRY_COMPARE(itemTip->Text(), QString());
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first);
    // Pressing a button must hide the tip at once, so this check does not wait.
    QVERIFY(!itemTip->isVisible());
    // The release completes the press, so that no mouse button remains down when the test ends.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first);
}

void TestQXListBox::captionIsTheAccessibleName() {
    TQXListBox *list = makeList({});
    list->setCaption(QStringLiteral("Locked records"));
    // Setting the caption also sets QWidget's accessible name, which screen readers announce.
    QCOMPARE(list->accessibleName(), QStringLiteral("Locked records"));
    QCOMPARE(list->Caption(), QStringLiteral("Locked records"));
}

QTEST_MAIN(TestQXListBox)
#include "tst_qxctrls_listbox.moc"
