// The list box whose items are piece texts: shows chosen pieces in tab-aligned columns, finds
// items by the identifier in their first piece, draws its own check boxes and can be a long list
// fed page by page from the server.
#pragma once

#include "QXCtrlsItemTip.h"
#include "QXCtrlsStrings.h"

#include <QListView>
#include <QStyle>

class QScrollBar;

class TQXListBox : public QListView {
    Q_OBJECT
public:
    explicit TQXListBox(QWidget *parent = nullptr);
    ~TQXListBox() override;

    TQXStrings &Items() { return *FItems; }
    const TQXStrings &Items() const { return *FItems; }
    TQXStrings &MItems() { return *FItems; }

    QChar Delimiter() const { return FDelimiter; }
    void setDelimiter(QChar delimiter);
    QString Pieces() const { return NumberListText(FPieces); }
    void setPieces(const QString &pieces);
    QString TabPositions() const { return NumberListText(FTabPositions); }
    // Throws std::invalid_argument when the positions do not ascend; the old ones then stay.
    void setTabPositions(const QString &positions);
    bool TabPosInPixels() const { return FTabPosInPixels; }
    void setTabPosInPixels(bool inPixels);
    bool LongList() const { return FLongList; }
    void setLongList(bool longList);
    int LookupPiece() const { return FLookupPiece; }
    void setLookupPiece(int piece) { FLookupPiece = piece; }
    bool CaseChanged() const { return FCaseChanged; }
    void setCaseChanged(bool caseChanged) { FCaseChanged = caseChanged; }
    bool HideSynonyms() const { return FHideSynonyms; }
    // Throws std::logic_error unless the list is a long list.
    void setHideSynonyms(bool hide);
    QString SynonymChars() const { return FSynonymChars; }
    void setSynonymChars(const QString &chars);
    bool CheckBoxes() const { return FCheckBoxes; }
    void setCheckBoxes(bool on);
    bool FlatCheckBoxes() const { return FFlatCheckBoxes; }
    void setFlatCheckBoxes(bool flat);
    bool CheckEntireLine() const { return FCheckEntireLine; }
    void setCheckEntireLine(bool entireLine) { FCheckEntireLine = entireLine; }
    bool AllowGrayed() const { return FAllowGrayed; }
    void setAllowGrayed(bool allow) { FAllowGrayed = allow; }
    bool ItemTipEnable() const { return FItemTipEnable; }
    void setItemTipEnable(bool enable);
    QColor ItemTipColor() const { return FItemTipColor; }
    void setItemTipColor(const QColor &color) { FItemTipColor = color; }
    bool RightClickSelect() const { return FRightClickSelect; }
    void setRightClickSelect(bool select) { FRightClickSelect = select; }
    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption);
    bool HideSelection() const { return FHideSelection; }
    void setHideSelection(bool hide);
    bool Sorted() const { return FSorted; }
    void setSorted(bool sorted);
    bool MultiSelect() const { return FMultiSelect; }
    void setMultiSelect(bool multi);
    // Row height in pixels; 0 follows the font.
    int ItemHeight() const;
    void setItemHeight(int height);

    int ItemIndex() const;
    void setItemIndex(int index);
    QVariant ItemID() const;
    qint64 ItemIEN() const;
    int FocusIndex() const;
    void setFocusIndex(int index);
    // The focused item while nothing is selected; -1 otherwise.
    int NonSelectedIndex() const;
    int ShortCount() const { return FWaterMark; }
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int TopIndex() const;
    void setTopIndex(int index);
    // Rows moved by Page Up and Page Down: the visible rows less one.
    int PageRows() const;
    QString DisplayText(int index) const { return FItems->DisplayText(index); }

    QString CheckedString() const;
    void setCheckedString(const QString &states);
    TQXCheckedState CheckedState(int index) const;
    void setCheckedState(int index, TQXCheckedState state);
    bool Checked(int index) const { return CheckedState(index) == TQXCheckedState::Checked; }
    void setChecked(int index, bool checked);
    // What the user's Space or click does to an item's check box; raises OnClickCheck.
    void ToggleCheck(int index);

    QVariant GetReference(int index) const;
    void SetReference(int index, const QVariant &reference);
    int AddReference(const QString &text, const QVariant &reference);
    void InsertReference(int index, const QString &text, const QVariant &reference);
    int IndexOfReference(const QVariant &reference) const;
    qint64 GetIEN(int index) const;
    int SelectByIEN(qint64 ien);
    int SelectByID(const QString &id);
    int SetExactByIEN(qint64 ien, const QString &item);
    void Clear();
    void ClearTop();
    void InsertSeparator();
    void ForDataUse(const QStringList &lines);
    void InitLongList(const QString &start);
    int VerifyUnique(int selectIndex, const QString &text);

    // The first item whose display text begins with text, ignoring case, or -1. A long list may
    // fetch data to answer.
    int IndexOfPrefix(const QString &text);
    // Scrolls by rows, fetching the rows of a long list that come into view.
    void ScrollRows(int delta);
    // Moves the focused (and, in a single-selection list, the selected) item by delta rows.
    void MoveFocusBy(int delta);
    void MoveFocusHome();
    void MoveFocusEnd();

    // A list inside a combo box never selects on a right click and shows no tip of its own focus.
    void setInsideCombo(bool inside) { FInsideCombo = inside; }
    void HideItemTip();
    QScrollBar *LongListScrollBar() const { return FScrollBar; }

    // Tab stops of the display text in pixels, as the drawing uses them.
    QList<int> TabStopsInPixels() const;
    int AverageCharWidth() const;

signals:
    void OnChange();
    void OnNeedData(const QString &StartFrom, int Direction, int InsertAt);
    void OnClickCheck(int Index);
    void OnSynonymCheck(const QString &Text, bool &IsSynonym);
    void OnBeforeDraw(int Index, const QRect &Rect, QStyle::State State);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QString translate(const QString &fullText) const;
    int addPosition(const QString &displayText);
    void rowsInsertedAt(int first, int last);
    void rowsAboutToGo(int first, int last);
    void applySynonyms(int first, int last);
    bool inCheckArea(const QPoint &pos) const;
    void noteSelectionChange();
    void rebuildDisplayTexts();
    void updateLongListLayout();
    void longListScrollAction(int action);
    void longListThumbDropped();
    void updateThumb();
    int requestData(int direction, QString start = QString(), bool startMapped = false);
    QString mappedStart(const QString &start, int matchingRow) const;
    int firstMatch(const QString &text, int from, int to) const;
    void focusRow(int row, int direction);
    void showItemTip(int row);

    TQXStrings *FItems;
    QChar FDelimiter = u'^';
    QList<int> FPieces;
    QList<int> FTabPositions;
    bool FTabPosInPixels = false;
    bool FLongList = false;
    int FLookupPiece = 0;
    bool FCaseChanged = true;
    bool FHideSynonyms = false;
    QString FSynonymChars = QStringLiteral("<>");
    bool FCheckBoxes = false;
    bool FFlatCheckBoxes = true;
    bool FCheckEntireLine = false;
    bool FAllowGrayed = false;
    bool FItemTipEnable = true;
    QColor FItemTipColor;
    bool FRightClickSelect = false;
    QString FCaption;
    bool FHideSelection = false;
    bool FSorted = false;
    bool FMultiSelect = false;
    int FItemHeight = 0;
    bool FInsideCombo = false;
    int FLastItemIndex = -1;

    // Long-list state: the short list ends at the water mark; a request in progress says where
    // its lines go.
    int FWaterMark = 0;
    int FDirection = 1;
    int FInsertAt = 0;
    bool FFromNeedData = false;
    bool FStartReached = false;
    bool FEndReached = false;
    QScrollBar *FScrollBar;

    TQXItemTip::User FTipUser;
    friend class TQXListBoxDelegate;
};
