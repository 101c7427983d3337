/*
 * Drives TQXListBox and TQXComboBox against a LongListSource, which hands out pages of known lines
 * and records each request. A test puts a control on the window, calls InitLongList to load the
 * first page and then may scroll, type or drop the thumb. It compares the recorded requests
 * (start, direction, insert position) and the loaded items with the source's own lines. An item
 * holds a number and a name separated by ^, and piece 2 is the part shown. Feed has to come before
 * InitLongList, since that call already asks for a page.
 */
#include "LongListSource.h"
#include "QXCtrlsComboBox.h"
#include "QXFn.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// A long list fed page by page by a stand-in server, scrolled and searched as a user would.
class TestQXLongList : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init before and cleanup after each test function, so requests counted in one test
    // never include those of another.
    void init();
    void cleanup();
    void restartAtTheTop();
    void scrollingDownFetchesTheNextPage();
    void restartInTheMiddleAndScrollUp();
    void lookupPieceAndCaseOfTheStart();
    void shortListAndSeparator();
    void longScrollsKeepAboutAThousandItems();
    void thumbDropRestartsAtTheAlphabet();
    void exactSelectionRestartsTheList();
    void typingInAComboRestartsAtTheTypedText();

private:
    TQXListBox *makeList();
    // The long part of the list must be one unbroken run of the server's lines, in order.
    void verifyContiguous(TQXListBox *list) const;

    QWidget *FWindow = nullptr;
    LongListSource *FSource = nullptr;
};

void TestQXLongList::init() {
    FWindow = new QWidget;
    FWindow->resize(400, 300);
    FSource = new LongListSource(3000, 40);
}

void TestQXLongList::cleanup() {
    delete FWindow;
    FWindow = nullptr;
    delete FSource;
    FSource = nullptr;
}

TQXListBox *TestQXLongList::makeList() {
    auto *list = new TQXListBox(FWindow);
    list->setGeometry(10, 10, 300, 200);
    list->setPieces(QStringLiteral("2"));
    list->setLongList(true);
    FSource->Feed(list);
    FWindow->show();
    // A window that is not exposed gives only a warning here, because QVERIFY returns without a
    // value and this helper has to return the list.
    if (!QTest::qWaitForWindowExposed(FWindow))
        qWarning("window not exposed");
    return list;
}

void TestQXLongList::verifyContiguous(TQXListBox *list) const {
    const int waterMark = list->ShortCount();
    if (list->Items().Count() == waterMark)
        return;
    const int start = int(FSource->Lines().indexOf(list->Items()[waterMark]));
    QVERIFY2(start >= 0, qPrintable(list->Items()[waterMark]));
    for (int i = waterMark; i < list->Items().Count(); ++i)
        QCOMPARE(list->Items()[i], FSource->Lines().at(start + i - waterMark));
}

void TestQXLongList::restartAtTheTop() {
    TQXListBox *list = makeList();
    list->InitLongList(QString());
    QCOMPARE(FSource->Requests().size(), 1);
    QCOMPARE(FSource->Requests()[0].startFrom, QString());
    QCOMPARE(FSource->Requests()[0].direction, 1);
    QCOMPARE(FSource->Requests()[0].insertAt, 0);
    QCOMPARE(list->Items().Count(), 40);
    QCOMPARE(list->Items()[0], FSource->Lines().first());
    QCOMPARE(list->TopIndex(), 0);
    QVERIFY(list->LongListScrollBar()->isVisible());
    QCOMPARE(list->LongListScrollBar()->maximum(), 100);
    // Even with the first line on top the thumb stands a little above 0, on a bar that runs to 100
    // and not to the 40 loaded items.
    QVERIFY(list->LongListScrollBar()->value() > 0);
    QVERIFY(list->LongListScrollBar()->value() < 5);
}

void TestQXLongList::scrollingDownFetchesTheNextPage() {
    TQXListBox *list = makeList();
    list->InitLongList(QString());
    const int page = list->PageRows();
    QVERIFY(page > 2);
    while (FSource->Requests().size() == 1)
        list->ScrollRows(page);
    const LongListSource::Request request = FSource->Requests().last();
    QCOMPARE(request.direction, 1);
    QCOMPARE(request.insertAt, 40);
    // The next page is asked for from the text of the last loaded item, index 39, in upper case,
    // and goes in behind it at index 40.
    QCOMPARE(request.startFrom, Piece(FSource->Lines()[39], u'^', 2).toUpper());
    QCOMPARE(list->Items().Count(), 80);
    verifyContiguous(list);
    // The keyboard walks on into the next pages as well.
    list->setFocus();
    list->setItemIndex(list->TopIndex());
    // A hundred steps down from any starting row end at index 100 or later, beyond the 80 loaded
    // items, so another page must have come in.
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(list->Items().Count() > 100);
    QCOMPARE(list->Items()[list->ItemIndex()], FSource->Lines()[list->ItemIndex()]);
    verifyContiguous(list);
}

void TestQXLongList::restartInTheMiddleAndScrollUp() {
    TQXListBox *list = makeList();
    list->InitLongList(QStringLiteral("smith"));
    // The search starts just before the wanted text: SMITH gets its last letter lowered to G and a
    // ~ added. SMITG~ sorts after names beginning with SMITG and before SMITH, so SMITH itself is
    // part of the answer.
    QCOMPARE(FSource->Requests().last().startFrom, QStringLiteral("SMITG~"));
    QCOMPARE(FSource->Requests().last().direction, 1);
    QVERIFY(list->DisplayText(0).startsWith(QStringLiteral("SMITH")));
    QCOMPARE(list->TopIndex(), 0);
    const QString firstShown = list->Items()[0];
    // The list stands at its top row, so one row up needs the 40 earlier lines, inserted at 0. The
    // row shown first moves from index 0 to 40 and the top row becomes 39, so the view moves by
    // just one row.
    list->ScrollRows(-1);
    const LongListSource::Request up = FSource->Requests().last();
    QCOMPARE(up.direction, -1);
    QCOMPARE(up.insertAt, 0);
    QCOMPARE(up.startFrom, Piece(firstShown, u'^', 2).toUpper());
    QCOMPARE(list->Items().Count(), 80);
    verifyContiguous(list);
    QCOMPARE(list->Items()[list->TopIndex() + 1], firstShown);
    QVERIFY(list->DisplayText(list->TopIndex()) < QStringLiteral("SMITH"));
}

void TestQXLongList::lookupPieceAndCaseOfTheStart() {
    TQXListBox *list = makeList();
    list->setCaseChanged(false);
    list->InitLongList(QStringLiteral("smith"));
    QCOMPARE(FSource->Requests().last().startFrom, QStringLiteral("smitg~"));
    // With a lookup piece the server is asked from the matching item's piece instead of its text.
    list->setLookupPiece(1);
    const QString last = list->Items()[list->Items().Count() - 1];
    while (FSource->Requests().size() == 1)
        list->ScrollRows(list->PageRows());
    QCOMPARE(FSource->Requests().last().startFrom, Piece(last, u'^', 1));
}

void TestQXLongList::shortListAndSeparator() {
    TQXListBox *list = makeList();
    list->InitLongList(QString());
    // Though added after the long list was loaded, these items go to the top in the order given.
    // ShortCount then marks where the long part begins.
    list->Items().Add(QStringLiteral("5^RECENT,ONE"));
    list->Items().Add(QStringLiteral("6^RECENT,TWO"));
    QCOMPARE(list->ShortCount(), 2);
    QCOMPARE(list->Items()[0], QStringLiteral("5^RECENT,ONE"));
    QCOMPARE(list->Items()[1], QStringLiteral("6^RECENT,TWO"));
    // The separator takes two items, a line of 76 underscores and a blank one, both with an empty
    // first piece, so the short part grows from 2 to 4.
    list->InsertSeparator();
    QCOMPARE(list->ShortCount(), 4);
    QCOMPARE(list->Items()[2], QStringLiteral("^") + QString(76, u'_'));
    QCOMPARE(list->Items()[3], QStringLiteral("^ "));
    QCOMPARE(list->Items()[4], FSource->Lines().first());
    verifyContiguous(list);
    // A restart keeps the short list and replaces the rest.
    list->InitLongList(QStringLiteral("TAYLOR"));
    QCOMPARE(list->ShortCount(), 4);
    QCOMPARE(FSource->Requests().last().insertAt, 4);
    QVERIFY(list->DisplayText(4).startsWith(QStringLiteral("TAYLOR")));
    verifyContiguous(list);
    list->ClearTop();
    QCOMPARE(list->ShortCount(), 0);
    QVERIFY(list->DisplayText(0).startsWith(QStringLiteral("TAYLOR")));
    QCOMPARE(list->Items().Count(), 40);
}

void TestQXLongList::longScrollsKeepAboutAThousandItems() {
    TQXListBox *list = makeList();
    list->InitLongList(QString());
    int largest = 0;
    // The bound of 400 steps ends the loop if the last line never gets loaded.
    for (int i = 0; i < 400 && list->Items()[list->Items().Count() - 1] != FSource->Lines().last(); ++i) {
        list->ScrollRows(list->PageRows());
        largest = std::max(largest, list->Items().Count());
    }
    QCOMPARE(list->Items()[list->Items().Count() - 1], FSource->Lines().last());
    QVERIFY2(largest <= 1000 + 40, qPrintable(QString::number(largest)));
    QVERIFY(list->Items()[0] != FSource->Lines().first());
    verifyContiguous(list);
    // Scrolling back up fetches what was dropped.
    for (int i = 0; i < 400 && list->TopIndex() > 0; ++i)
        list->ScrollRows(-list->PageRows());
    // The first loaded row is now on top, so the next step up has no rows left and must ask the
    // server for earlier ones.
    const int requests = int(FSource->Requests().size());
    list->ScrollRows(-list->PageRows());
    QVERIFY(FSource->Requests().size() > requests);
    QCOMPARE(FSource->Requests().last().direction, -1);
    verifyContiguous(list);
    QVERIFY(list->Items().Count() <= 1000 + 40);
}

void TestQXLongList::thumbDropRestartsAtTheAlphabet() {
    TQXListBox *list = makeList();
    list->InitLongList(QString());
    QScrollBar *bar = list->LongListScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(55);
    bar->setSliderDown(false);
    // Position 55 of 100 stands for the letters MAG, which become MAF~ in the same way as a typed
    // start.
    QCOMPARE(FSource->Requests().last().startFrom, QStringLiteral("MAF~"));
    QVERIFY(list->DisplayText(list->TopIndex()) >= QStringLiteral("MAG"));
    QVERIFY(bar->value() >= 55);
    bar->setSliderDown(true);
    bar->setSliderPosition(100);
    bar->setSliderDown(false);
    // At the end of the bar the list is filled backwards: an empty start with direction -1 means
    // from the last line.
    QCOMPARE(FSource->Requests().last().direction, -1);
    QCOMPARE(FSource->Requests().last().startFrom, QString());
    QCOMPARE(list->Items()[list->Items().Count() - 1], FSource->Lines().last());
    verifyContiguous(list);
    bar->setSliderDown(true);
    bar->setSliderPosition(0);
    bar->setSliderDown(false);
    QCOMPARE(list->Items()[0], FSource->Lines().first());
    QCOMPARE(list->TopIndex(), 0);
}

void TestQXLongList::exactSelectionRestartsTheList() {
    TQXListBox *list = makeList();
    list->InitLongList(QString());
    const QString wanted = FSource->Lines()[2500];
    const qint64 ien = Piece(wanted, u'^', 1).toLongLong();
    QCOMPARE(list->SelectByIEN(ien), -1);
    const int index = list->SetExactByIEN(ien, Piece(wanted, u'^', 2));
    QVERIFY(index >= 0);
    QCOMPARE(list->Items()[index], wanted);
    QCOMPARE(list->ItemIEN(), ien);
}

void TestQXLongList::typingInAComboRestartsAtTheTypedText() {
    auto *combo = new TQXComboBox(FWindow);
    combo->setGeometry(10, 10, 250, combo->sizeHint().height());
    combo->setPieces(QStringLiteral("2"));
    combo->setLongList(true);
    combo->setListItemsOnly(true);
    FSource->Feed(combo->ListBox());
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    combo->InitLongList(QString());
    combo->setFocus();
    QSignalSpy changes(combo, &TQXComboBox::OnChange);

    QTest::keyClicks(combo->EditBox(), QStringLiteral("tay"));
    // The search waits for the typing pause, since it may ask the server.
    QCOMPARE(combo->Text(), QStringLiteral("tay"));
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(FSource->Requests().last().startFrom, QStringLiteral("TAX~"));
    QVERIFY(combo->Text().startsWith(QStringLiteral("TAYLOR,")));
    // The three typed letters stay and the completed rest is selected, so the next key replaces
    // it: tay followed by lor,b searches for taylor,b.
    QCOMPARE(combo->SelStart(), 3);
    QCOMPARE(combo->SelText(), combo->Text().mid(3));
    QVERIFY(combo->ItemIEN() > 0);

    // More letters inside the loaded range need no new request.
    const qsizetype requests = FSource->Requests().size();
    QTest::keyClicks(combo->EditBox(), QStringLiteral("lor,b"));
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(FSource->Requests().size(), requests);
    QVERIFY(combo->Text().startsWith(QStringLiteral("TAYLOR,BRIAN")));

    // Leaving the control does not wait for the pause.
    auto *next = new QLineEdit(FWindow);
    next->setGeometry(10, 100, 100, 20);
    next->show();
    QApplication::setActiveWindow(FWindow);
    QVERIFY(QTest::qWaitForWindowActive(FWindow));
    combo->setFocus();
    combo->setText(QString());
    QTest::keyClicks(combo->EditBox(), QStringLiteral("you"));
    next->setFocus();
    // Checked without waiting, since losing the focus must run the pending search at once. A total
    // of 3 also requires that setText above raises no change of its own.
    QCOMPARE(changes.count(), 3);
    QVERIFY(combo->Text().startsWith(QStringLiteral("YOUNG,")));
}

QTEST_MAIN(TestQXLongList)
#include "tst_qxctrls_longlist.moc"
