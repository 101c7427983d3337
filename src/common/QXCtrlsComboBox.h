// The combo box over a TQXListBox: an edit that completes what the user types from the list, and
// the list either in a drop-down panel (with OK and Cancel when check boxes are on) or always
// visible below the edit.
#pragma once

#include "QXCtrlsListBox.h"

#include <QFrame>
#include <QLineEdit>
#include <QTimer>

class QPushButton;
class QToolButton;
class TQXComboBox;

enum class TQXComboStyle { qxcsDropDown, qxcsSimple };

// Keeps a pointer to its combo, whose private edit handlers it may call as a friend, so the combo
// can judge a key or a focus change before QLineEdit acts on it.
class TQXComboEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQXComboEdit(TQXComboBox *combo);
    // Qt deletes child widgets in the QWidget base destructor, when the derived part of the parent
    // is already gone. Clearing the pointer beforehand keeps a late focus or key event from
    // reaching a half-destroyed combo.
    void Detach() { FCombo = nullptr; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Null after Detach, so it has to be tested before each use.
    TQXComboBox *FCombo;
};

class TQXDropPanel : public QFrame {
    Q_OBJECT
public:
    explicit TQXDropPanel(TQXComboBox *combo);
    QPushButton *OkButton() const { return FOkButton; }
    QPushButton *CancelButton() const { return FCancelButton; }
    void setButtonsVisible(bool visible);

signals:
    void hidden();

protected:
    // The panel holds the keyboard while it is open; typing still belongs to the edit.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutChildren();

    TQXComboBox *FCombo;
    QPushButton *FOkButton;
    QPushButton *FCancelButton;
};

// State is split between the parts: rows, selection, check states and long-list data live in the
// list box, the typed text lives in the edit, and the combo keeps its own options. Most properties
// forward straight to the part that owns them and nothing is cached here, so text and selected
// index are separate values that have to be brought into step on purpose.
class TQXComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TQXComboBox(QWidget *parent = nullptr);
    ~TQXComboBox() override;

    TQXComboEdit *EditBox() const { return FEditBox; }
    TQXListBox *ListBox() const { return FListBox; }
    QToolButton *DropButton() const { return FDropBtn; }
    TQXDropPanel *DropPanel() const { return FDropPanel; }

    TQXComboStyle Style() const { return FStyle; }
    void setStyle(TQXComboStyle style);
    int DropDownCount() const { return FDropDownCount; }
    void setDropDownCount(int count);
    bool ListItemsOnly() const { return FListItemsOnly; }
    void setListItemsOnly(bool only);
    int CharsNeedMatch() const { return FCharsNeedMatch; }
    // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 20 becomes 15.
    void setCharsNeedMatch(int chars) { FCharsNeedMatch = std::clamp(chars, 1, 15); }
    bool UniqueAutoComplete() const { return FUniqueAutoComplete; }
    void setUniqueAutoComplete(bool unique) { FUniqueAutoComplete = unique; }
    bool AutoSelect() const { return FAutoSelect; }
    void setAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }
    int MaxLength() const { return FEditBox->maxLength(); }
    // Zero or a negative length means no limit of its own and restores QLineEdit's default, so
    // MaxLength() then reads 32767 and not the value passed in.
    void setMaxLength(int length) { FEditBox->setMaxLength(length > 0 ? length : 32767); }
    bool Sorted() const { return FListBox->Sorted(); }
    // The list sorts by display text, and it leaves the rows in their present order while LongList
    // is on.
    void setSorted(bool sorted) { FListBox->setSorted(sorted); }
    QColor CheckBoxEditColor() const { return FCheckBoxEditColor; }
    void setCheckBoxEditColor(const QColor &color);
    bool TemplateField() const { return FTemplateField; }
    void setTemplateField(bool templateField) { FTemplateField = templateField; }
    QString RpcCall() const { return FRpcCall; }
    void setRpcCall(const QString &rpc) { FRpcCall = rpc; }

    TQXStrings &Items() { return FListBox->Items(); }
    // Returns the same object as Items(), so a change made through one is seen through the other.
    TQXStrings &MItems() { return FListBox->Items(); }
    QChar Delimiter() const { return FListBox->Delimiter(); }
    // Rebuilds the display text of the rows and sorts a sorted list again, so saved row indexes
    // may no longer fit afterwards.
    void setDelimiter(QChar delimiter) { FListBox->setDelimiter(delimiter); }
    QString Pieces() const { return FListBox->Pieces(); }
    void setPieces(const QString &pieces) { FListBox->setPieces(pieces); }
    QString TabPositions() const { return FListBox->TabPositions(); }
    void setTabPositions(const QString &positions) { FListBox->setTabPositions(positions); }
    bool TabPosInPixels() const { return FListBox->TabPosInPixels(); }
    void setTabPosInPixels(bool inPixels) { FListBox->setTabPosInPixels(inPixels); }
    bool LongList() const { return FListBox->LongList(); }
    // Turning this on makes the rows already present the short list at the top; turning it off
    // also ends HideSynonyms.
    void setLongList(bool longList) { FListBox->setLongList(longList); }
    int LookupPiece() const { return FListBox->LookupPiece(); }
    void setLookupPiece(int piece) { FListBox->setLookupPiece(piece); }
    bool HideSynonyms() const { return FListBox->HideSynonyms(); }
    // Throws std::logic_error when asked to hide while LongList is off, so set LongList first.
    void setHideSynonyms(bool hide) { FListBox->setHideSynonyms(hide); }
    QString SynonymChars() const { return FListBox->SynonymChars(); }
    void setSynonymChars(const QString &chars) { FListBox->setSynonymChars(chars); }
    int ItemHeight() const { return FListBox->ItemHeight(); }
    // Zero or less goes back to a height worked out from the font.
    void setItemHeight(int height) { FListBox->setItemHeight(height); }
    bool ItemTipEnable() const { return FListBox->ItemTipEnable(); }
    void setItemTipEnable(bool enable) { FListBox->setItemTipEnable(enable); }
    QColor ItemTipColor() const { return FListBox->ItemTipColor(); }
    void setItemTipColor(const QColor &color) { FListBox->setItemTipColor(color); }
    bool CheckBoxes() const { return FListBox->CheckBoxes(); }
    void setCheckBoxes(bool on);
    bool FlatCheckBoxes() const { return FListBox->FlatCheckBoxes(); }
    void setFlatCheckBoxes(bool flat) { FListBox->setFlatCheckBoxes(flat); }
    bool CheckEntireLine() const { return FListBox->CheckEntireLine(); }
    void setCheckEntireLine(bool entireLine) { FListBox->setCheckEntireLine(entireLine); }
    bool AllowGrayed() const { return FListBox->AllowGrayed(); }
    void setAllowGrayed(bool allow) { FListBox->setAllowGrayed(allow); }
    QString CheckedString() const { return FListBox->CheckedString(); }
    void setCheckedString(const QString &states);
    QString Caption() const { return FListBox->Caption(); }
    void setCaption(const QString &caption);

    // Read from the edit and not from the selected row, so it may match no item at all.
    QString Text() const { return FEditBox->text(); }
    // Sets the edit's text as it stands, without completing it.
    void setText(const QString &text);
    // -1 when no row is selected.
    int ItemIndex() const { return FListBox->ItemIndex(); }
    void setItemIndex(int index);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return FEditBox->selectedText(); }
    void setSelText(const QString &text);
    bool DroppedDown() const { return FDroppedDown; }
    void setDroppedDown(bool dropped);
    QVariant ItemID() const { return FListBox->ItemID(); }
    // 0 stands for both no selection and a first piece that is not a number.
    qint64 ItemIEN() const { return FListBox->ItemIEN(); }
    int ShortCount() const { return FListBox->ShortCount(); }

    // Returns the row where the item landed, which in a sorted list need not be the last one.
    int AddReference(const QString &text, const QVariant &reference) {
        return FListBox->AddReference(text, reference);
    }
    void InsertReference(int index, const QString &text, const QVariant &reference) {
        FListBox->InsertReference(index, text, reference);
    }
    // Gives the first row whose reference compares equal, or -1.
    int IndexOfReference(const QVariant &reference) const { return FListBox->IndexOfReference(reference); }
    QVariant GetReference(int index) const { return FListBox->GetReference(index); }
    void SetReference(int index, const QVariant &reference) { FListBox->SetReference(index, reference); }
    qint64 GetIEN(int index) const { return FListBox->GetIEN(index); }
    int SelectByIEN(qint64 ien);
    int SelectByID(const QString &id);
    int SetExactByIEN(qint64 ien, const QString &item);
    void Clear();
    // Removes the short list above the water mark of a long list and leaves the loaded rows below
    // it.
    void ClearTop() { FListBox->ClearTop(); }
    // Does nothing when the long list has no rows above the water mark.
    void InsertSeparator() { FListBox->InsertSeparator(); }
    // Meant to be called from the slot that answers OnNeedData; on a list that is not long it
    // simply adds the lines.
    void ForDataUse(const QStringList &lines) { FListBox->ForDataUse(lines); }
    void InitLongList(const QString &start) { FListBox->InitLongList(start); }
    void SetTextAutoComplete(const QString &textToMatch);
    void SelectAll() { FEditBox->selectAll(); }

    QSize sizeHint() const override;

signals:
    void OnChange();
    void OnClick();
    void OnDblClick();
    void OnDropDown();
    void OnDropDownClose();
    void OnKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    void OnKeyPress(const QString &Key);
    void OnKeyUp(int Key, Qt::KeyboardModifiers Modifiers);
    void OnKeyPause();
    void OnMouseClick();
    // Has the same arguments as the list's signal of this name: a start text of at most 64
    // characters, 1 for rows further down or -1 for rows further up, and the row where the new
    // ones will go.
    void OnNeedData(const QString &StartFrom, int Direction, int InsertAt);
    // The slot answers by writing to IsSynonym, which needs a direct connection, since the emitter
    // reads the value as soon as the signal returns.
    void OnSynonymCheck(const QString &Text, bool &IsSynonym);
    // Text is passed by reference as well, so a directly connected slot can replace it.
    void OnCheckedText(int NumChecked, QString &Text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Opens the private handlers below to the edit. The drop panel is no friend and has to work
    // through the public members.
    friend class TQXComboEdit;
    // True when the key was the combo's own; false passes it on to the edit or the window.
    bool editKeyPress(QKeyEvent *event);
    void editKeyRelease(QKeyEvent *event);
    void editFocusOut();
    void editTextEdited();
    void runTyping(bool raiseChange);
    void typeAheadInCheckList(const QString &typed);
    void keyPaused();
    void listItemClicked(const QModelIndex &index);
    void closeDropDown(bool restoreChecks);
    void moveInList(int delta);
    void showItem(int index);
    void setEditText(const QString &text);
    void updateCheckedText();
    void updateEditLook();
    void placeChildren();
    bool wantsKeyPause() const;

    TQXComboEdit *FEditBox;
    // The inline forwards above use this without a null test, so it has to exist from the
    // constructor on, for as long as the combo is in use.
    TQXListBox *FListBox;
    QToolButton *FDropBtn;
    TQXDropPanel *FDropPanel;
    // Held by value, so it is destroyed with the combo's members, before QWidget's destructor
    // deletes the child widgets.
    QTimer FKeyTimer;

    TQXComboStyle FStyle = TQXComboStyle::qxcsDropDown;
    int FDropDownCount = 8;
    bool FListItemsOnly = false;
    int FCharsNeedMatch = 1;
    bool FUniqueAutoComplete = false;
    bool FAutoSelect = true;
    QColor FCheckBoxEditColor;
    bool FTemplateField = false;
    QString FRpcCall;

    bool FDroppedDown = false;
    QString FLastFound;
    QString FLastInput;
    bool FChangePending = false;
    QString FCheckedOnOpen;
    QString FTypeAhead;
};
