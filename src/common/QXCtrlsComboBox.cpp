/*
 * Combines an edit, a list and a popup panel into a combo box that completes typed text from the
 * list. Keys reach the combo first, from the edit directly or forwarded by the open panel, and
 * only those it does not use go on to the line edit. Typing ends in runTyping, which searches the
 * list and selects the completed tail; for a long list this waits for a key pause or the loss of
 * focus. With check boxes the edit is read-only and shows the checked items instead. FLastFound
 * keeps the text to return to after a refused keystroke, and FDroppedDown guards the closing of
 * the panel.
 */
#include "QXCtrlsComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {
constexpr int keyPauseMilliseconds = 500;
constexpr int dropButtonHeight = 21;
} // namespace

// --- edit ------------------------------------------------------------------------------------

TQXComboEdit::TQXComboEdit(TQXComboBox *combo) : QLineEdit(combo), FCombo(combo) {
    setObjectName(QStringLiteral("EditBox"));
}

// The combo decides first; the line edit handles the key only when editKeyPress returns false.
void TQXComboEdit::keyPressEvent(QKeyEvent *event) {
    if (!FCombo || !FCombo->editKeyPress(event))
        QLineEdit::keyPressEvent(event);
}

void TQXComboEdit::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    if (FCombo)
        FCombo->editKeyRelease(event);
}

void TQXComboEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    if (FCombo && FCombo->AutoSelect())
        selectAll();
}

void TQXComboEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // The open drop-down takes the keyboard but typing goes on in the edit.
    if (FCombo && event->reason() != Qt::PopupFocusReason)
        FCombo->editFocusOut();
}

// --- drop panel ------------------------------------------------------------------------------

TQXDropPanel::TQXDropPanel(TQXComboBox *combo)
    : QFrame(combo, Qt::Popup), FCombo(combo), FOkButton(new QPushButton(QStringLiteral("OK"), this)),
      FCancelButton(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("DropPanel"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // The click that closes the panel must not reach the drop button and open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    FOkButton->setObjectName(QStringLiteral("btnOK"));
    FCancelButton->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *button : {FOkButton, FCancelButton}) {
        // Without focus of their own the buttons leave the keyboard with the panel, which forwards
        // it to the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->hide();
    }
}

void TQXDropPanel::setButtonsVisible(bool visible) {
    FOkButton->setVisible(visible);
    FCancelButton->setVisible(visible);
    layoutChildren();
}

void TQXDropPanel::keyPressEvent(QKeyEvent *event) {
    // Tab leaves the field, so the list closes before the key is passed on to the edit.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        FCombo->setDroppedDown(false);
    QCoreApplication::sendEvent(FCombo->EditBox(), event);
}

void TQXDropPanel::keyReleaseEvent(QKeyEvent *event) {
    QCoreApplication::sendEvent(FCombo->EditBox(), event);
}

void TQXDropPanel::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    emit hidden();
}

void TQXDropPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layoutChildren();
}

void TQXDropPanel::layoutChildren() {
    const QRect inner = contentsRect();
    // isVisibleTo also holds while the panel itself is still hidden, so the space for the buttons
    // is reserved before the panel is first shown.
    const int buttons = FOkButton->isVisibleTo(this) ? dropButtonHeight : 0;
    // In the simple style the list is a child of the combo, which places it itself.
    if (FCombo->ListBox()->parentWidget() == this)
        FCombo->ListBox()->setGeometry(inner.left(), inner.top(), inner.width(), inner.height() - buttons);
    const int half = inner.width() / 2;
    // QRect::bottom() is the last row inside, hence the + 1: with top 1, height 100 and buttons of
    // 21, the list takes rows 1 to 79 and the buttons 80 to 100.
    FOkButton->setGeometry(inner.left(), inner.bottom() - buttons + 1, half, buttons);
    // The second button takes the rest of an odd width: 101 splits into 50 and 51.
    FCancelButton->setGeometry(inner.left() + half, inner.bottom() - buttons + 1, inner.width() - half,
                               buttons);
}

// --- combo box -------------------------------------------------------------------------------

TQXComboBox::TQXComboBox(QWidget *parent)
    : QWidget(parent), FEditBox(new TQXComboEdit(this)), FListBox(new TQXListBox(this)),
      FDropBtn(new QToolButton(this)), FDropPanel(new TQXDropPanel(this)) {
    FCheckBoxEditColor = palette().color(QPalette::Button);
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the combo goes to the edit, where all typing is handled.
    setFocusProxy(FEditBox);
    FListBox->setObjectName(QStringLiteral("ListBox"));
    FListBox->setInsideCombo(true);
    FListBox->setFocusPolicy(Qt::NoFocus);
    // The list starts in the panel, matching the drop-down style; setStyle moves it between panel
    // and combo.
    FListBox->setParent(FDropPanel);
    FDropBtn->setObjectName(QStringLiteral("DropButton"));
    FDropBtn->setArrowType(Qt::DownArrow);
    FDropBtn->setFocusPolicy(Qt::NoFocus);
    FDropBtn->setAccessibleName(QStringLiteral("Open list"));
    FKeyTimer.setSingleShot(true);
    FKeyTimer.setInterval(keyPauseMilliseconds);

    connect(&FKeyTimer, &QTimer::timeout, this, &TQXComboBox::keyPaused);
    connect(FEditBox, &QLineEdit::textEdited, this, &TQXComboBox::editTextEdited);
    connect(FDropBtn, &QToolButton::clicked, this, [this] {
        setDroppedDown(!FDroppedDown);
        FEditBox->setFocus();
    });
    connect(FListBox, &QAbstractItemView::clicked, this, &TQXComboBox::listItemClicked);
    connect(FListBox, &QAbstractItemView::doubleClicked, this, &TQXComboBox::OnDblClick);
    connect(FListBox, &TQXListBox::OnClickCheck, this, &TQXComboBox::updateCheckedText);
    connect(FListBox, &TQXListBox::OnNeedData, this, &TQXComboBox::OnNeedData);
    connect(FListBox, &TQXListBox::OnSynonymCheck, this, &TQXComboBox::OnSynonymCheck);
    // A popup can also be hidden from outside, by a click elsewhere, and then counts as accepted
    // just like OK: check marks stay. When closeDropDown hides the panel itself, this call comes
    // back with FDroppedDown already false and does nothing.
    connect(FDropPanel, &TQXDropPanel::hidden, this, [this] { closeDropDown(false); });
    connect(FDropPanel->OkButton(), &QPushButton::clicked, this, [this] { closeDropDown(false); });
    connect(FDropPanel->CancelButton(), &QPushButton::clicked, this, [this] { closeDropDown(true); });
    placeChildren();
}

TQXComboBox::~TQXComboBox() {
    // The edit loses the focus while the children go, when this object is no longer whole.
    FEditBox->Detach();
    FKeyTimer.stop();
    FDroppedDown = false;
    // A panel that hides during destruction must not call back into this object.
    disconnect(FDropPanel, nullptr, this, nullptr);
    FListBox->HideItemTip();
}

QSize TQXComboBox::sizeHint() const {
    const int editHeight = FEditBox->sizeHint().height();
    // The simple style shows edit and list together, so its height includes FDropDownCount rows;
    // the drop-down style needs only the edit.
    if (FStyle == TQXComboStyle::qxcsSimple)
        return QSize(160, editHeight + FDropDownCount * FListBox->ItemHeight() + 6);
    return QSize(160, editHeight);
}

void TQXComboBox::placeChildren() {
    const int editHeight = FStyle == TQXComboStyle::qxcsSimple ? FEditBox->sizeHint().height() : height();
    if (FStyle == TQXComboStyle::qxcsSimple) {
        FEditBox->setGeometry(0, 0, width(), editHeight);
        FListBox->setGeometry(0, editHeight, width(), std::max(0, height() - editHeight));
        return;
    }
    // The button is as wide as the combo is high, up to 20: a combo of 160 by 24 leaves 140 for
    // the edit.
    const int button = std::min(height(), 20);
    FEditBox->setGeometry(0, 0, width() - button, height());
    FDropBtn->setGeometry(width() - button, 0, button, height());
}

void TQXComboBox::setStyle(TQXComboStyle style) {
    if (style == FStyle)
        return;
    // Closing comes first, while FStyle and the list's parent still belong to the open panel.
    closeDropDown(false);
    FStyle = style;
    const bool simple = style == TQXComboStyle::qxcsSimple;
    // QWidget::setParent hides the widget, so the visibility has to be set again afterwards. In
    // the drop-down style the list stays hidden until setDroppedDown shows it.
    FListBox->setParent(simple ? static_cast<QWidget *>(this) : FDropPanel);
    FListBox->setVisible(simple);
    FDropBtn->setVisible(!simple);
    placeChildren();
    updateGeometry();
}

void TQXComboBox::setDropDownCount(int count) {
    if (count >= 1)
        FDropDownCount = count;
}

// Allowing free text also switches the check boxes off, since their edit is read-only. Switching
// it on does not bring them back.
void TQXComboBox::setListItemsOnly(bool only) {
    FListItemsOnly = only;
    if (!only)
        setCheckBoxes(false);
}

// Panel buttons and edit look follow the list's mode. The edit text is rebuilt only when switching
// on; switching off leaves it as it stands.
void TQXComboBox::setCheckBoxes(bool on) {
    FListBox->setCheckBoxes(on);
    FDropPanel->setButtonsVisible(on);
    updateEditLook();
    if (on)
        updateCheckedText();
}

void TQXComboBox::setCheckBoxEditColor(const QColor &color) {
    FCheckBoxEditColor = color;
    updateEditLook();
}

void TQXComboBox::updateEditLook() {
    const bool checks = FListBox->CheckBoxes();
    FEditBox->setReadOnly(checks);
    QPalette palette = FEditBox->palette();
    palette.setColor(QPalette::Base, checks ? FCheckBoxEditColor : this->palette().color(QPalette::Base));
    FEditBox->setPalette(palette);
}

void TQXComboBox::setCheckedString(const QString &states) {
    FListBox->setCheckedString(states);
    if (CheckBoxes())
        updateCheckedText();
}

void TQXComboBox::setCaption(const QString &caption) {
    FListBox->setCaption(caption);
    setAccessibleName(caption);
    FEditBox->setAccessibleName(caption);
}

void TQXComboBox::setEditText(const QString &text) {
    FEditBox->setText(text);
}

// Sets the text without searching for it. A selected item that shows another text is deselected,
// so the selection never contradicts the edit.
void TQXComboBox::setText(const QString &text) {
    setEditText(text);
    const int index = FListBox->ItemIndex();
    if (index >= 0 && FListBox->DisplayText(index) != text)
        FListBox->setItemIndex(-1);
}

// With check boxes the edit belongs to updateCheckedText, so nothing is shown here. Otherwise the
// shown text also becomes FLastFound, the point runTyping goes back to when it refuses a
// keystroke.
void TQXComboBox::showItem(int index) {
    if (CheckBoxes())
        return;
    if (index < 0) {
        setEditText(QString());
        FLastFound.clear();
        return;
    }
    const QString display = FListBox->DisplayText(index);
    setEditText(display);
    FEditBox->selectAll();
    FLastFound = display;
}

void TQXComboBox::setItemIndex(int index) {
    FListBox->setItemIndex(index);
    // Shows the index the list reports afterwards, not the one asked for.
    showItem(FListBox->ItemIndex());
}

int TQXComboBox::SelStart() const {
    // Without a selection QLineEdit gives -1 as its start, so the caret position stands in.
    return FEditBox->hasSelectedText() ? FEditBox->selectionStart() : FEditBox->cursorPosition();
}

void TQXComboBox::setSelStart(int start) {
    FEditBox->setCursorPosition(start);
}

int TQXComboBox::SelLength() const {
    return FEditBox->hasSelectedText() ? int(FEditBox->selectedText().size()) : 0;
}

void TQXComboBox::setSelLength(int length) {
    FEditBox->setSelection(SelStart(), length);
}

void TQXComboBox::setSelText(const QString &text) {
    // QLineEdit::insert replaces the selected text, or inserts at the caret when nothing is
    // selected.
    FEditBox->insert(text);
}

// A miss leaves the edit text as it was, unlike SelectByID, which clears both the selection and
// the text.
int TQXComboBox::SelectByIEN(qint64 ien) {
    const int index = FListBox->SelectByIEN(ien);
    if (index >= 0)
        showItem(index);
    return index;
}

int TQXComboBox::SelectByID(const QString &id) {
    const int index = FListBox->SelectByID(id);
    if (index < 0)
        FListBox->setItemIndex(-1);
    showItem(index);
    return index;
}

int TQXComboBox::SetExactByIEN(qint64 ien, const QString &item) {
    const int index = FListBox->SetExactByIEN(ien, item);
    if (index >= 0)
        showItem(index);
    return index;
}

void TQXComboBox::Clear() {
    closeDropDown(false);
    FListBox->Clear();
    setEditText(QString());
    FLastFound.clear();
    FLastInput.clear();
}

void TQXComboBox::SetTextAutoComplete(const QString &textToMatch) {
    setEditText(textToMatch);
    // runTyping searches only the text left of the caret, so the caret must stand at the end.
    // Passing false keeps OnChange silent for a change made by code.
    FEditBox->setCursorPosition(int(textToMatch.size()));
    runTyping(false);
}

// --- typing ----------------------------------------------------------------------------------

bool TQXComboBox::wantsKeyPause() const {
    // The timer is worth starting only when a long list has a search to catch up on or somebody
    // listens to OnKeyPause.
    return FListBox->LongList() || isSignalConnected(QMetaMethod::fromSignal(&TQXComboBox::OnKeyPause));
}

void TQXComboBox::editTextEdited() {
    // For a long list the flag stays set until keyPaused or editFocusOut runs the search;
    // otherwise runTyping clears it at once.
    FChangePending = true;
    // A long list may have to ask the server, so it waits for the typing to pause.
    if (!FListBox->LongList())
        runTyping(true);
}

// Searches for the text before the caret and completes it. With "Smith" in the list, typing "Sm"
// shows "Smith" with "ith" selected and the caret after "Sm", so the next character replaces the
// tail. raiseChange is false when code, not the user, set the text.
void TQXComboBox::runTyping(bool raiseChange) {
    FChangePending = false;
    const QString text = FEditBox->text();
    const int caret = FEditBox->cursorPosition();
    // In free text with the caret at the very start there is nothing to search for, and the
    // selected item stays.
    if (!FListItemsOnly && !text.isEmpty() && caret == 0)
        return;
    const QString typed = text.left(caret);
    FLastInput = typed;

    int match = -1;
    // The minimum length counts only while no item is selected. With a minimum of 3, "Sm" starts
    // no search from nothing, but shortening the text of a selected item to "Sm" still does.
    const bool search = !typed.isEmpty() && (typed.size() >= FCharsNeedMatch || FListBox->ItemIndex() >= 0);
    if (search) {
        match = FListBox->IndexOfPrefix(typed);
        // The else belongs to the whole condition, so a miss also gets there and clears the
        // selection with -1.
        if (match >= 0 && FUniqueAutoComplete)
            match = FListBox->VerifyUnique(match, typed);
        else
            FListBox->setItemIndex(match);
        if (match >= 0)
            FListBox->setTopIndex(match);
    } else {
        FListBox->setItemIndex(-1);
    }

    if (FListItemsOnly && search && match < 0) {
        // The keystroke is refused: back to the item that the text before it matched.
        const int previous = FLastFound.isEmpty() ? -1 : FListBox->IndexOfPrefix(FLastFound);
        // If "Sm" matched and "Smx" does not, the search for "Sm" brings "Smith" back. Returning
        // from this block skips OnChange.
        FListBox->setItemIndex(previous);
        if (previous < 0) {
            setEditText(CheckBoxes() ? FEditBox->text() : QString());
            FLastFound.clear();
            return;
        }
        FListBox->setTopIndex(previous);
        if (CheckBoxes()) {
            updateCheckedText();
            return;
        }
        const QString display = FListBox->DisplayText(previous);
        setEditText(display);
        // Selects backwards from the end so that the caret lands after the last matched text:
        // start 5 and length -3 select "ith" and leave the caret at 2.
        FEditBox->setSelection(int(display.size()), -int(display.size() - FLastFound.size()));
        return;
    }

    if (CheckBoxes()) {
        updateCheckedText();
        return;
    }
    if (match >= 0) {
        const QString display = FListBox->DisplayText(match);
        setEditText(display);
        // The negative length puts the caret at the end of the typed part. With a positive one it
        // would stand at the end of the item, and the next search would take the whole text as
        // typed.
        FEditBox->setSelection(int(display.size()), -int(display.size() - typed.size()));
        FLastFound = typed;
    }
    if (raiseChange)
        emit OnChange();
}

void TQXComboBox::keyPaused() {
    // The timer starts after any key release, so the flag tells a real edit from an arrow key. The
    // search runs before OnKeyPause, so listeners find the selection up to date.
    if (FChangePending && FListBox->LongList())
        runTyping(true);
    emit OnKeyPause();
}

void TQXComboBox::editFocusOut() {
    // Leaving the field does the waiting work at once. The timer is stopped first, or keyPaused
    // would run a second time.
    if (FKeyTimer.isActive() || FChangePending) {
        FKeyTimer.stop();
        keyPaused();
    }
}

// --- keys ------------------------------------------------------------------------------------

bool TQXComboBox::editKeyPress(QKeyEvent *event) {
    // Returning true keeps the key from the line edit, even where the event is ignored; false lets
    // the line edit handle it.
    emit OnKeyDown(event->key(), event->modifiers());
    const bool dropDown = FStyle == TQXComboStyle::qxcsDropDown;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // The key that opens the list also moves in it, so one Down on a closed list opens it and
        // goes to the next item.
        if (dropDown && !FDroppedDown)
            setDroppedDown(true);
        const int page = FListBox->PageRows();
        const int delta = event->key() == Qt::Key_Up       ? -1
                          : event->key() == Qt::Key_Down   ? 1
                          : event->key() == Qt::Key_PageUp ? -page
                                                           : page;
        moveInList(delta);
        event->accept();
        return true;
    }
    case Qt::Key_F4:
        if (dropDown)
            setDroppedDown(!FDroppedDown);
        event->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter accepts an open list. On a closed one the ignored event travels to the parent,
        // where a dialog can press its default button; Escape works the same way.
        if (FDroppedDown) {
            closeDropDown(false);
            event->accept();
        } else {
            event->ignore();
        }
        return true;
    case Qt::Key_Escape:
        if (FDroppedDown) {
            // Escape acts like Cancel: the check marks return to their state at opening.
            closeDropDown(true);
            event->accept();
        } else {
            event->ignore();
        }
        return true;
    case Qt::Key_Space:
        if (CheckBoxes()) {
            if (FListBox->FocusIndex() >= 0)
                FListBox->ToggleCheck(FListBox->FocusIndex());
            event->accept();
            return true;
        }
        break;
    // In a check-box list this only shortens the search text, without a new search. Otherwise
    // "Smith" with "ith" selected becomes "Sm" here, and the line edit then deletes the "m".
    case Qt::Key_Backspace:
        if (CheckBoxes()) {
            FTypeAhead.chop(1);
            event->accept();
            return true;
        }
        // Removes the completed tail first, so that Backspace takes away a typed character.
        if (FEditBox->hasSelectedText() && !FEditBox->isReadOnly() &&
            FEditBox->selectionEnd() == FEditBox->text().size())
            setEditText(FEditBox->text().left(FEditBox->selectionStart()));
        break;
    default:
        break;
    }
    // Control characters, such as the one Backspace carries, are not printable and count neither
    // as OnKeyPress nor as search text.
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (printable)
        emit OnKeyPress(event->text());
    if (printable && CheckBoxes()) {
        typeAheadInCheckList(event->text());
        event->accept();
        return true;
    }
    return false;
}

// The edit of a check-box list shows the checked items, so what is typed only finds an item to
// check; letters typed without a pause add up to one search.
void TQXComboBox::typeAheadInCheckList(const QString &typed) {
    // The running timer marks letters of one search: "s" then "m" within the pause looks for "sm",
    // later for "m" alone. A miss leaves the current item but keeps the letters until the pause
    // ends.
    FTypeAhead = FKeyTimer.isActive() ? FTypeAhead + typed : typed;
    const int match = FListBox->IndexOfPrefix(FTypeAhead);
    if (match < 0)
        return;
    FListBox->setItemIndex(match);
    FListBox->setTopIndex(match);
}

void TQXComboBox::editKeyRelease(QKeyEvent *event) {
    emit OnKeyUp(event->key(), event->modifiers());
    // Check-box lists need the timer even without a listener, because typeAheadInCheckList uses it
    // to tell one search from the next.
    if (wantsKeyPause() || CheckBoxes())
        FKeyTimer.start();
}

void TQXComboBox::moveInList(int delta) {
    const int before = FListBox->ItemIndex();
    FListBox->MoveFocusBy(delta);
    const int after = FListBox->ItemIndex();
    // No OnChange at the end of the list, where the index stays the same, nor with check boxes,
    // where moving changes no check mark.
    if (after == before || CheckBoxes())
        return;
    showItem(after);
    emit OnChange();
}

void TQXComboBox::listItemClicked(const QModelIndex &index) {
    // With check boxes a click does not choose an item as the value; the text then follows
    // OnClickCheck.
    if (!index.isValid() || CheckBoxes())
        return;
    const QString display = FListBox->DisplayText(index.row());
    setEditText(display);
    FEditBox->selectAll();
    FLastFound = display;
    emit OnMouseClick();
    emit OnClick();
    emit OnChange();
    if (FDroppedDown)
        closeDropDown(false);
}

// Rebuilds the text from the list each time: with "A" and "C" checked out of three items it gives
// a count of 2 and "A, C". Nothing checked gives an empty edit.
void TQXComboBox::updateCheckedText() {
    QStringList texts;
    int checked = 0;
    for (int i = 0; i < FListBox->Items().Count(); ++i) {
        if (FListBox->Checked(i)) {
            texts.append(FListBox->DisplayText(i));
            ++checked;
        }
    }
    QString text = texts.join(QStringLiteral(", "));
    emit OnCheckedText(checked, text);
    setEditText(text);
}

// --- drop-down -------------------------------------------------------------------------------

void TQXComboBox::setDroppedDown(bool dropped) {
    if (!dropped) {
        closeDropDown(false);
        return;
    }
    if (FDroppedDown || FStyle != TQXComboStyle::qxcsDropDown || !isEnabled())
        return;
    // Raised before the items are counted, so a listener can still fill the list and have the
    // panel sized for it.
    emit OnDropDown();
    const int count = FListBox->Items().Count();
    // A short list shrinks the panel to its items: 3 items with a limit of 8 give 3 rows. A long
    // list may hold only part of its data, so it gets the full limit and at least 3 rows.
    const int rows = FListBox->LongList() ? std::max(FDropDownCount, 3) : std::min(FDropDownCount, count);
    int height = rows * FListBox->ItemHeight() + 5;
    if (CheckBoxes())
        height += dropButtonHeight;
    // Needed twice on closing: to restore the marks on cancel and to see whether they changed.
    FCheckedOnOpen = FListBox->CheckedString();
    QRect geometry(mapToGlobal(QPoint(0, this->height())), QSize(width(), height));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // A panel that would run below the screen's free area goes above the combo instead, its
        // last row just over the combo's top.
        if (geometry.bottom() > area.bottom())
            geometry.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        // QRect::right() is inclusive: in an area from 0 to 1919 a panel 300 wide starts at 1620
        // at most. If the panel is wider than the area, the left edge wins.
        geometry.moveLeft(
            std::max(area.left(), std::min(geometry.left(), area.right() - geometry.width() + 1)));
    }
    FDropPanel->setGeometry(geometry);
    FListBox->show();
    FDroppedDown = true;
    FDropPanel->show();
    if (FListBox->ItemIndex() >= 0)
        FListBox->scrollTo(FListBox->model()->index(FListBox->ItemIndex(), 0));
}

void TQXComboBox::closeDropDown(bool restoreChecks) {
    if (!FDroppedDown)
        return;
    // Cleared before the panel is hidden, because hide() leads back here through the hidden signal
    // and must find nothing left to close.
    FDroppedDown = false;
    // Restoring comes before the comparison below, so a cancelled drop-down finds the marks equal
    // and raises no OnChange.
    if (restoreChecks && CheckBoxes())
        FListBox->setCheckedString(FCheckedOnOpen);
    FListBox->HideItemTip();
    FDropPanel->hide();
    emit OnDropDownClose();
    if (CheckBoxes()) {
        updateCheckedText();
        if (FListBox->CheckedString() != FCheckedOnOpen)
            emit OnChange();
    }
}

void TQXComboBox::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The panel stands at screen coordinates worked out on opening and does not follow the combo,
    // so resizing or moving closes it.
    closeDropDown(false);
    placeChildren();
}

void TQXComboBox::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    closeDropDown(false);
}

void TQXComboBox::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // setDroppedDown refuses to open a disabled combo, and this closes one that is disabled while
    // open.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        closeDropDown(false);
}
