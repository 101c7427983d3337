/*
 * Shows rows made from chosen pieces of longer delimited texts, with optional check boxes, tab
 * stops and a long mode that loads rows in blocks. FItems holds the rows and calls back here for
 * display text and insert position, while its signals keep the water mark, the hidden synonyms and
 * the last reported index in step. In long mode the rows above FWaterMark are a fixed short list
 * and those below are a window on a larger one. Moving near an edge runs requestData, which emits
 * OnNeedData, and the slot answers through ForDataUse.
 */
#include "QXCtrlsListBox.h"

#include "QXCtrlsDrawing.h"
#include "QXFn.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <stdexcept>

// Draws each row from the list's own settings and leaves out the base class painting, so colours,
// check box, text and focus frame are all decided here.
class TQXListBoxDelegate : public QStyledItemDelegate {
public:
    explicit TQXListBoxDelegate(TQXListBox *list) : QStyledItemDelegate(list), FList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        emit FList->OnBeforeDraw(index.row(), option.rect, option.state);
        const QPalette &palette = option.palette;
        // FHideSelection takes the highlight away only while the list lacks focus. Inside a combo
        // the highlight stays, because the keyboard focus is usually elsewhere.
        const bool selected = option.state.testFlag(QStyle::State_Selected) &&
                              (!FList->FHideSelection || FList->hasFocus() || FList->FInsideCombo);
        const bool enabled = option.state.testFlag(QStyle::State_Enabled);
        painter->save();
        painter->fillRect(option.rect,
                          selected ? palette.brush(QPalette::Highlight) : palette.brush(QPalette::Base));
        QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        if (FList->FCheckBoxes) {
            const QRect area(option.rect.left(), option.rect.top(), QXCheckAreaWidth, option.rect.height());
            const auto state = static_cast<TQXCheckedState>(index.data(TQXStrings::CheckedStateRole).toInt());
            DrawCheckBox(*painter, area, state, FList->FFlatCheckBoxes, enabled, FList);
            // The area ends at left + 14, so the text starts at left + 17, clear of the box.
            textRect.setLeft(area.right() + 3);
        }
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        DrawTabbedText(*painter, textRect, index.data(Qt::DisplayRole).toString(), FList->TabStopsInPixels(),
                       FList->AverageCharWidth());
        if (option.state.testFlag(QStyle::State_HasFocus) && FList->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
            FList->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, FList);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override {
        // With uniform item sizes the view asks for one row and uses the answer for the rest, so
        // the height must not depend on the row.
        return QSize(option.rect.width(), FList->ItemHeight());
    }

private:
    TQXListBox *FList;
};

TQXListBox::TQXListBox(QWidget *parent)
    : QListView(parent), FItems(new TQXStrings(this)), FScrollBar(new QScrollBar(Qt::Vertical, this)) {
    // The model calls these two back when it builds a display text and when it adds a row without
    // a given index. They capture this, which is valid as the model is a child of the list.
    FItems->setTranslator([this](const QString &full) { return translate(full); });
    FItems->setAddPosition([this](const QString &display) { return addPosition(display); });
    setModel(FItems);
    setItemDelegate(new TQXListBoxDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    FItemTipColor = palette().color(QPalette::Window);

    FScrollBar->setObjectName(QStringLiteral("LongListScrollBar"));
    // The positions are steps through the alphabet and not row numbers, since the full length of a
    // long list is unknown.
    FScrollBar->setRange(0, 100);
    FScrollBar->setPageStep(10);
    FScrollBar->hide();
    connect(FScrollBar, &QScrollBar::actionTriggered, this, &TQXListBox::longListScrollAction);
    connect(FScrollBar, &QScrollBar::sliderReleased, this, &TQXListBox::longListThumbDropped);

    // These connections come after setModel, so the view and its selection model have dealt with a
    // change before the handlers read ItemIndex() or hide rows.
    connect(FItems, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { rowsInsertedAt(first, last); });
    connect(FItems, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { rowsAboutToGo(first, last); });
    // Removing rows above the selection shifts its index. Recording the new index here keeps
    // noteSelectionChange from taking the shift for a new choice.
    connect(FItems, &QAbstractItemModel::rowsRemoved, this, [this] { FLastItemIndex = ItemIndex(); });
    connect(FItems, &QAbstractItemModel::modelReset, this, [this] {
        FWaterMark = 0;
        FLastItemIndex = ItemIndex();
    });
    connect(FItems, &QAbstractItemModel::layoutChanged, this, [this] {
        FLastItemIndex = ItemIndex();
        applySynonyms(0, FItems->Count() - 1);
    });
    connect(FItems, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                // A check box that changed leaves the text, and so the synonym verdict, alone.
                if (roles != QList<int>{TQXStrings::CheckedStateRole})
                    applySynonyms(from.row(), to.row());
            });
    // setModel creates the selection model, so this has to follow it; a later setModel call would
    // bring a new one without this connection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TQXListBox::noteSelectionChange);
}

TQXListBox::~TQXListBox() {
    // Other lists may keep the shared tip alive, so it has to be hidden by hand. FTipUser is still
    // intact here, as members go after the destructor body.
    HideItemTip();
}

QString TQXListBox::translate(const QString &fullText) const {
    return ItemDisplayText(fullText, FDelimiter, FPieces, !FTabPositions.isEmpty());
}

// Picks the row for an added item. During a data request successive items go to FInsertAt and
// onwards in the order given; otherwise a long list adds to the end of its short list, and a plain
// one uses sorted order or the end.
int TQXListBox::addPosition(const QString &displayText) {
    if (FFromNeedData)
        return FInsertAt++;
    if (FLongList)
        return FWaterMark;
    if (FSorted)
        return FItems->SortedPosition(displayText);
    return FItems->Count();
}

void TQXListBox::rowsInsertedAt(int first, int last) {
    // Rows added at or above the mark outside a request belong to the short list: with the mark at
    // 3, a row added at 3 moves it to 4. Rows from a request at the same place must stay below the
    // mark, so they are left out.
    if (FLongList && !FFromNeedData && first <= FWaterMark)
        FWaterMark += last - first + 1;
    FLastItemIndex = ItemIndex();
    applySynonyms(first, last);
}

void TQXListBox::rowsAboutToGo(int first, int last) {
    // Only the removed rows above the mark count. With the mark at 5, removing rows 3 to 7 gives
    // min(8, 5) - 3 = 2 and a new mark of 3; a range wholly below gives a negative number, which
    // max turns into 0.
    FWaterMark -= std::max(0, std::min(last + 1, FWaterMark) - first);
}

// Works out again which rows in the range are hidden. The check on FSynonymChars is a first
// verdict that a slot on OnSynonymCheck can turn either way, and with FHideSynonyms off every row
// in the range becomes visible.
void TQXListBox::applySynonyms(int first, int last) {
    for (int row = std::max(0, first); row <= last && row < FItems->Count(); ++row) {
        bool synonym = false;
        if (FHideSynonyms) {
            const QString text = FItems->Strings(row);
            synonym = ContainsEveryChar(text, FSynonymChars);
            emit OnSynonymCheck(text, synonym);
        }
        // Changing a row's hidden state costs the view a new layout, so rows that are already
        // right are skipped.
        if (isRowHidden(row) != synonym)
            setRowHidden(row, synonym);
    }
}

void TQXListBox::rebuildDisplayTexts() {
    FItems->Retranslate();
    // Sorting goes by display text, which has just changed. A long list keeps the order of its
    // blocks, because the next request starts from the edge rows.
    if (FSorted && !FLongList)
        FItems->Sort();
    viewport()->update();
}

void TQXListBox::setDelimiter(QChar delimiter) {
    FDelimiter = delimiter;
    rebuildDisplayTexts();
}

void TQXListBox::setPieces(const QString &pieces) {
    FPieces = ParsePieceList(pieces);
    rebuildDisplayTexts();
}

void TQXListBox::setTabPositions(const QString &positions) {
    FTabPositions = ParseTabPositions(positions);
    // translate() asks whether there are any tab positions, so the texts have to be rebuilt and
    // not just painted again.
    rebuildDisplayTexts();
}

void TQXListBox::setTabPosInPixels(bool inPixels) {
    FTabPosInPixels = inPixels;
    viewport()->update();
}

// Positions given in characters are scaled by the average width: 10 and 25 at 6 pixels become 60
// and 150.
QList<int> TQXListBox::TabStopsInPixels() const {
    if (FTabPosInPixels)
        return FTabPositions;
    const int average = AverageCharWidth();
    QList<int> stops;
    for (int position : FTabPositions)
        stops.append(position * average);
    return stops;
}

int TQXListBox::AverageCharWidth() const {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    return ::AverageCharWidth(fontMetrics());
}

void TQXListBox::setLongList(bool longList) {
    if (FLongList == longList)
        return;
    FLongList = longList;
    // Rows present at the switch become the short list, so 4 rows put the mark at 4 and requested
    // rows go below them.
    FWaterMark = longList ? FItems->Count() : 0;
    FStartReached = FEndReached = false;
    // Hidden synonyms are allowed in long mode alone, so the rows are shown again before the mode
    // is left.
    if (!longList && FHideSynonyms)
        setHideSynonyms(false);
    updateLongListLayout();
}

void TQXListBox::updateLongListLayout() {
    setVerticalScrollBarPolicy(FLongList ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    const int width = FLongList ? FScrollBar->sizeHint().width() : 0;
    // The margin keeps the rows clear of FScrollBar, which takes the place of the view's own bar
    // because that one would count only the loaded rows.
    setViewportMargins(0, 0, width, 0);
    FScrollBar->setVisible(FLongList);
    const QRect inner = contentsRect();
    // QRect::right() is the last pixel inside, hence the + 1: an inner width of 100 from 0 and a
    // bar of 16 put it at 84 to 99.
    FScrollBar->setGeometry(inner.right() - width + 1, inner.top(), width, inner.height());
}

void TQXListBox::setHideSynonyms(bool hide) {
    // Order matters to callers: the long list has to be on before synonyms can be hidden.
    if (hide && !FLongList)
        throw std::logic_error("Hide Synonyms only allowed on Long Lists");
    FHideSynonyms = hide;
    if (hide && FSynonymChars.isEmpty())
        FSynonymChars = QStringLiteral("<>");
    applySynonyms(0, FItems->Count() - 1);
}

void TQXListBox::setSynonymChars(const QString &chars) {
    FSynonymChars = chars.isEmpty() && FHideSynonyms ? QStringLiteral("<>") : chars;
    applySynonyms(0, FItems->Count() - 1);
}

void TQXListBox::setCheckBoxes(bool on) {
    FCheckBoxes = on;
    viewport()->update();
}

void TQXListBox::setFlatCheckBoxes(bool flat) {
    FFlatCheckBoxes = flat;
    viewport()->update();
}

void TQXListBox::setItemTipEnable(bool enable) {
    FItemTipEnable = enable;
    if (!enable)
        HideItemTip();
}

void TQXListBox::setCaption(const QString &caption) {
    FCaption = caption;
    setAccessibleName(caption);
}

void TQXListBox::setHideSelection(bool hide) {
    FHideSelection = hide;
    viewport()->update();
}

void TQXListBox::setSorted(bool sorted) {
    FSorted = sorted;
    if (sorted && !FLongList)
        FItems->Sort();
}

void TQXListBox::setMultiSelect(bool multi) {
    FMultiSelect = multi;
    // Changing the mode here decides how ItemIndex, setSelected and focusRow behave from now on;
    // check boxes are dropped when several rows can be selected.
    setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    if (multi)
        setCheckBoxes(false);
}

int TQXListBox::ItemHeight() const {
    if (FItemHeight > 0)
        return FItemHeight;
    // Check boxes need 15 pixels, so a font 11 pixels high gives rows of 13 without them and 15
    // with them.
    return std::max(fontMetrics().height() + 2, FCheckBoxes ? 15 : 0);
}

void TQXListBox::setItemHeight(int height) {
    FItemHeight = std::max(0, height);
    scheduleDelayedItemsLayout();
}

// --- selection -------------------------------------------------------------------------------

int TQXListBox::ItemIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    if (FMultiSelect && selectionModel()->isSelected(currentIndex()))
        return currentIndex().row();
    int first = rows.first().row();
    for (const QModelIndex &row : rows)
        first = std::min(first, row.row());
    return first;
}

void TQXListBox::setItemIndex(int index) {
    // An index outside the list clears the selection but leaves the focus row where it is.
    if (index < 0 || index >= FItems->Count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex item = FItems->index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
    updateThumb();
}

// Every selection change arrives here, whether from user or code, but OnChange goes out only when
// ItemIndex() differs from the last one recorded.
void TQXListBox::noteSelectionChange() {
    const int index = ItemIndex();
    if (index == FLastItemIndex)
        return;
    FLastItemIndex = index;
    emit OnChange();
}

QVariant TQXListBox::ItemID() const {
    const int index = ItemIndex();
    return index < 0 ? QVariant() : QVariant(Piece(FItems->Strings(index), FDelimiter, 1));
}

qint64 TQXListBox::ItemIEN() const {
    return GetIEN(ItemIndex());
}

int TQXListBox::FocusIndex() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TQXListBox::setFocusIndex(int index) {
    if (index < 0 || index >= FItems->Count())
        return;
    // NoUpdate moves the focus and leaves the selection alone.
    selectionModel()->setCurrentIndex(FItems->index(index), QItemSelectionModel::NoUpdate);
    scrollTo(FItems->index(index));
}

int TQXListBox::NonSelectedIndex() const {
    // Gives the focus row only while nothing is selected, so a caller can tell a row that has
    // merely been moved to.
    return ItemIndex() < 0 ? FocusIndex() : -1;
}

bool TQXListBox::Selected(int index) const {
    return index >= 0 && index < FItems->Count() && selectionModel()->isSelected(FItems->index(index));
}

void TQXListBox::setSelected(int index, bool selected) {
    if (index < 0 || index >= FItems->Count())
        throw std::out_of_range("List Index Out of Bounds");
    // In single-select mode the old selection has to go first, which setItemIndex takes care of.
    if (!FMultiSelect && selected) {
        setItemIndex(index);
        return;
    }
    selectionModel()->select(FItems->index(index),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// Finds the row under a point just inside the top left corner. If no row lies there the answer is
// 0, or -1 for an empty list.
int TQXListBox::TopIndex() const {
    const QModelIndex top = indexAt(QPoint(2, 1));
    return top.isValid() ? top.row() : (FItems->Count() > 0 ? 0 : -1);
}

void TQXListBox::setTopIndex(int index) {
    if (FItems->Count() == 0)
        return;
    index = std::clamp(index, 0, FItems->Count() - 1);
    // Hidden synonyms cannot be the top row.
    while (index < FItems->Count() - 1 && isRowHidden(index))
        ++index;
    scrollTo(FItems->index(index), QAbstractItemView::PositionAtTop);
    updateThumb();
}

int TQXListBox::PageRows() const {
    // One row less than fits, so a page step keeps a row of context: 200 pixels at 16 a row is 12,
    // giving 11. Both max calls guard against a tiny viewport and a zero height.
    return std::max(1, viewport()->height() / std::max(1, ItemHeight()) - 1);
}

// --- check boxes -----------------------------------------------------------------------------

QString TQXListBox::CheckedString() const {
    QList<TQXCheckedState> states;
    for (int i = 0; i < FItems->Count(); ++i)
        states.append(FItems->Record(i).CheckedState);
    return CheckedStateText(states);
}

void TQXListBox::setCheckedString(const QString &text) {
    const QList<TQXCheckedState> states = CheckedStatesFromText(text, FItems->Count());
    // States are written straight into the records and announced once at the end, so a long list
    // of boxes costs a single change notice. OnClickCheck is not emitted.
    for (int i = 0; i < states.size(); ++i)
        FItems->Record(i).CheckedState = states[i];
    FItems->NotifyRecordsChanged(0, FItems->Count() - 1);
}

TQXCheckedState TQXListBox::CheckedState(int index) const {
    return FItems->Record(index).CheckedState;
}

void TQXListBox::setCheckedState(int index, TQXCheckedState state) {
    FItems->Record(index).CheckedState = state;
    FItems->NotifyRecordsChanged(index, index);
}

void TQXListBox::setChecked(int index, bool checked) {
    setCheckedState(index, checked ? TQXCheckedState::Checked : TQXCheckedState::Unchecked);
}

void TQXListBox::ToggleCheck(int index) {
    // The state is stored before the signal, so a slot that reads CheckedState sees the new one.
    setCheckedState(index, NextCheckedState(CheckedState(index), FAllowGrayed));
    emit OnClickCheck(index);
}

// --- references and identifiers ---------------------------------------------------------------

QVariant TQXListBox::GetReference(int index) const {
    return FItems->Record(index).Reference;
}

void TQXListBox::SetReference(int index, const QVariant &reference) {
    // No change notice is sent, as nothing the delegate draws depends on the reference.
    FItems->Record(index).Reference = reference;
}

int TQXListBox::AddReference(const QString &text, const QVariant &reference) {
    // The reference is attached after the row exists, at the index Add reports, because sorting or
    // the water mark may have placed it away from the end.
    const int index = FItems->Add(text);
    SetReference(index, reference);
    return index;
}

void TQXListBox::InsertReference(int index, const QString &text, const QVariant &reference) {
    FItems->Insert(index, text);
    SetReference(index, reference);
}

int TQXListBox::IndexOfReference(const QVariant &reference) const {
    for (int i = 0; i < FItems->Count(); ++i) {
        if (FItems->Record(i).Reference == reference)
            return i;
    }
    return -1;
}

// Reads the first piece as a number: with ^ as delimiter, 123^SMITH gives 123. An index outside
// the list, an empty piece or a piece with letters gives 0.
qint64 TQXListBox::GetIEN(int index) const {
    if (index < 0 || index >= FItems->Count())
        return 0;
    bool ok = false;
    const qint64 ien = Piece(FItems->Strings(index), FDelimiter, 1).trimmed().toLongLong(&ok);
    return ok ? ien : 0;
}

// Looks through the loaded rows and requests no others. Rows without a number count as 0 in
// GetIEN, so a search for 0 stops at the first of them.
int TQXListBox::SelectByIEN(qint64 ien) {
    for (int i = 0; i < FItems->Count(); ++i) {
        if (GetIEN(i) == ien) {
            setItemIndex(i);
            return i;
        }
    }
    return -1;
}

int TQXListBox::SelectByID(const QString &id) {
    for (int i = 0; i < FItems->Count(); ++i) {
        if (Piece(FItems->Strings(i), FDelimiter, 1) == id) {
            setItemIndex(i);
            return i;
        }
    }
    return -1;
}

int TQXListBox::SetExactByIEN(qint64 ien, const QString &item) {
    // In a long list only the short list is compared here; if it has no such row, the part below
    // the mark is loaded again from the item's text and searched by number.
    const int last = FLongList ? FWaterMark : FItems->Count();
    for (int i = 0; i < last; ++i) {
        if (GetIEN(i) == ien && FItems->DisplayText(i) == item) {
            setItemIndex(i);
            return i;
        }
    }
    if (!FLongList)
        return -1;
    InitLongList(item);
    return SelectByIEN(ien);
}

void TQXListBox::Clear() {
    HideItemTip();
    FItems->Clear();
    // An empty list has no known ends, so requests in both directions are open again.
    FStartReached = FEndReached = false;
    updateThumb();
}

void TQXListBox::ClearTop() {
    // The removal signal brings the mark down to 0 through rowsAboutToGo.
    if (FWaterMark > 0)
        FItems->DeleteRange(0, FWaterMark);
}

void TQXListBox::InsertSeparator() {
    if (FWaterMark <= 0)
        return;
    // Each insert at the mark moves the mark down by one, so the line of underscores comes first
    // and the blank row second: from a mark of 3 they land on 3 and 4 and the mark ends at 5.
    FItems->Insert(FWaterMark, QStringLiteral("^") + QString(76, u'_'));
    FItems->Insert(FWaterMark, QStringLiteral("^ "));
}

// Keeps the selection only if the text fits a single row, and otherwise clears it and returns -1.
// With SMILEY and SMITH in the list, SMI selects nothing while SMIT keeps SMITH.
int TQXListBox::VerifyUnique(int selectIndex, const QString &text) {
    int result = selectIndex;
    if (selectIndex >= 0 && selectIndex < FItems->Count()) {
        // Loaded rows lie in alphabetical order, so a second match would be the next row; a plain
        // list may be unsorted and has to be counted through.
        if (FLongList) {
            const int next = selectIndex + 1;
            if (next < FItems->Count() && FItems->DisplayText(next).startsWith(text, Qt::CaseInsensitive))
                result = -1;
        } else {
            int matches = 0;
            for (int i = 0; i < FItems->Count(); ++i) {
                if (FItems->DisplayText(i).startsWith(text, Qt::CaseInsensitive))
                    ++matches;
            }
            if (matches > 1)
                result = -1;
        }
    }
    setItemIndex(result);
    return result;
}

// --- long list -------------------------------------------------------------------------------

QString TQXListBox::mappedStart(const QString &start, int matchingRow) const {
    QString mapped = start;
    // With a lookup piece set, the data source expects that piece of the row and not its display
    // text.
    if (FLookupPiece > 0 && matchingRow >= 0 && matchingRow < FItems->Count())
        mapped = Piece(FItems->Strings(matchingRow), FDelimiter, FLookupPiece);
    if (FCaseChanged)
        mapped = mapped.toUpper();
    return LongListStartText(mapped);
}

// Asks for one block of rows: 1 for further down, -1 for further up, 0 to start afresh at start.
// Returns the number of rows added, which callers moving up need to correct their own row numbers.
int TQXListBox::requestData(int direction, QString start, bool startMapped) {
    // A known end stops further requests that way. A restart with 0 passes, since it clears both
    // flags below.
    if (!FLongList || (direction < 0 && FStartReached) || (direction > 0 && FEndReached))
        return 0;
    const int top = TopIndex();
    const TQXRowRange trim = LongListTrimRange(FItems->Count(), FWaterMark, top, PageRows(), direction);
    if (trim.count > 0) {
        FItems->DeleteRange(trim.first, trim.count);
        // Rows were taken away above the view, so the top index drops by as many to keep the same
        // rows in sight.
        if (direction > 0)
            setTopIndex(top - trim.count);
        // Rows cut from the far side can be asked for again, so that end no longer counts as
        // reached.
        if (direction < 0)
            FEndReached = false;
        if (direction > 0)
            FStartReached = false;
    }
    if (direction == 0) {
        if (FItems->Count() > FWaterMark)
            FItems->DeleteRange(FWaterMark, FItems->Count() - FWaterMark);
        FStartReached = FEndReached = false;
        // A restart at the end of the alphabet loads backwards with an empty start text and knows
        // at once that nothing follows. An empty start is the mirror case: it loads forwards with
        // the start already reached.
        if (start == LongListAlphabetEnd()) {
            direction = -1;
            start.clear();
            FEndReached = true;
        } else {
            direction = 1;
            FStartReached = start.isEmpty();
        }
    } else {
        // Continues from the edge row, the first below the mark going up or the last one going
        // down. If no row is loaded below the mark, the start text is empty.
        const int row = direction < 0 ? FWaterMark : FItems->Count() - 1;
        start = row >= FWaterMark && row < FItems->Count() ? FItems->DisplayText(row) : QString();
        start = mappedStart(start, row);
        startMapped = true;
    }
    if (!startMapped)
        start = mappedStart(start, -1);
    FDirection = direction;
    // Rows from above go in right at the mark, before those already loaded; rows from below go to
    // the end.
    FInsertAt = direction > 0 ? FItems->Count() : FWaterMark;
    const int before = FItems->Count();
    // addPosition and rowsInsertedAt read this flag, so it has to be set for exactly as long as
    // the slot runs; left on, later additions to the short list would be taken for loaded rows.
    FFromNeedData = true;
    emit OnNeedData(start.left(64), direction, FInsertAt);
    FFromNeedData = false;
    const int added = FItems->Count() - before;
    // An answer without rows is how the end in that direction is recognised.
    if (added == 0) {
        if (direction < 0)
            FStartReached = true;
        else
            FEndReached = true;
    }
    return added;
}

// Takes the rows for a long list and puts them below the mark as one block. Outside a request it
// treats them as a downward load and appends them.
void TQXListBox::ForDataUse(const QStringList &lines) {
    if (!FLongList) {
        for (const QString &line : lines)
            FItems->Add(line);
        return;
    }
    const bool inRequest = FFromNeedData;
    if (!inRequest) {
        FDirection = 1;
        FInsertAt = FItems->Count();
    }
    // An answer going up whose last line is already the first loaded row, letter case aside, is
    // dropped whole. requestData then counts no new rows and takes the start as reached.
    if (FDirection < 0 && !lines.isEmpty() && FItems->Count() > FWaterMark &&
        QString::compare(FItems->Strings(FWaterMark), lines.last(), Qt::CaseInsensitive) == 0)
        return;
    QStringList ordered = lines;
    // Ordered by what the user sees and not by the full text; the stable sort leaves rows with
    // equal display text in the order received.
    std::stable_sort(ordered.begin(), ordered.end(), [this](const QString &a, const QString &b) {
        return QString::compare(translate(a), translate(b), Qt::CaseInsensitive) < 0;
    });
    FFromNeedData = true;
    const int at = FDirection > 0 ? FItems->Count() : FInsertAt;
    FItems->InsertBlock(at, ordered);
    // A second block in the same upward request then lands after the first and not before it.
    if (FDirection < 0)
        FInsertAt += int(ordered.size());
    // Put back to what it was and not simply cleared, as requestData may still be waiting for its
    // slot to finish.
    FFromNeedData = inRequest;
}

void TQXListBox::InitLongList(const QString &start) {
    if (!FLongList)
        return;
    // If start is the text of a loaded row, its lookup piece can be used; otherwise IndexOf finds
    // nothing and the text itself is mapped.
    QString mapped = mappedStart(start, FItems->IndexOf(start));
    if (!mapped.isEmpty() && mapped != LongListAlphabetEnd())
        mapped = LongListRestartText(mapped);
    requestData(0, mapped, true);
    // An empty start shows the short list, and any other text shows the first loaded row. At the
    // end of the alphabet the last page is shown: 50 rows and a page of 10 give a top of 39, which
    // leaves rows 39 to 49 in view.
    if (start.isEmpty())
        setTopIndex(0);
    else if (mapped == LongListAlphabetEnd())
        setTopIndex(std::max(FWaterMark, FItems->Count() - PageRows() - 1));
    else
        setTopIndex(FWaterMark);
    updateThumb();
}

void TQXListBox::updateThumb() {
    if (!FLongList)
        return;
    const int top = TopIndex();
    int position = 0;
    // While the short list is at the top the thumb rests at 0, which IndexOfPrefix reads as a sign
    // that the short list is in view.
    if (top >= 0 && top >= FWaterMark)
        position = LongListThumbPosition(FItems->DisplayText(top));
    // The thumb is not moved while the user is dragging it.
    if (FScrollBar->isSliderDown())
        return;
    FScrollBar->setSliderPosition(position);
}

// Qt emits this before it settles the bar's value, so the position that updateThumb sets during
// the scroll replaces the step Qt had worked out.
void TQXListBox::longListScrollAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollRows(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        ScrollRows(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollRows(PageRows());
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollRows(-PageRows());
        break;
    // Dragging and updateThumb's own setSliderPosition both arrive as a slider move; ignoring it
    // avoids a loop and leaves loading until the thumb is released.
    default:
        break;
    }
}

void TQXListBox::longListThumbDropped() {
    const int position = FScrollBar->sliderPosition();
    InitLongList(position == 0 ? QString() : LongListAlphabet().at(position));
}

void TQXListBox::ScrollRows(int delta) {
    HideItemTip();
    int top = TopIndex();
    int newTop = top + delta;
    // Loading above pushes the rows on view down. With mark and top at 30 and a step of -5, 20 new
    // rows make the top 50 and the target 45, the same five rows up as intended.
    if (FLongList && delta < 0 && newTop < FWaterMark && top >= FWaterMark) {
        const int added = requestData(-1);
        top += added;
        newTop += added;
    }
    if (FLongList && delta > 0 && FItems->Count() - newTop < 2 * PageRows())
        requestData(1);
    setTopIndex(newTop);
}

void TQXListBox::focusRow(int row, int direction) {
    const int count = FItems->Count();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    // Hidden synonyms are passed over in the direction of travel, and back when none is beyond.
    int visible = row;
    while (visible >= 0 && visible < count && isRowHidden(visible))
        visible += direction >= 0 ? 1 : -1;
    if (visible < 0 || visible >= count) {
        visible = row;
        while (visible >= 0 && visible < count && isRowHidden(visible))
            visible += direction >= 0 ? -1 : 1;
        if (visible < 0 || visible >= count)
            return;
    }
    const QModelIndex item = FItems->index(visible);
    // In multi-select mode moving the focus must not touch the selection; in single mode the
    // selection follows the focus.
    selectionModel()->setCurrentIndex(item, FMultiSelect ? QItemSelectionModel::NoUpdate
                                                         : QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
    if (FLongList && FItems->Count() - TopIndex() < 2 * PageRows())
        requestData(1);
    updateThumb();
}

void TQXListBox::MoveFocusBy(int delta) {
    int focus = FocusIndex();
    // Without a focus row, a step down starts at the first row and a step up at the last.
    if (focus < 0) {
        focusRow(delta > 0 ? 0 : FItems->Count() - 1, delta);
        return;
    }
    // The rows added at the mark push the focus row down by their number, so it is corrected
    // before the step is taken.
    if (FLongList && delta < 0 && focus + delta < FWaterMark && focus >= FWaterMark)
        focus += requestData(-1);
    if (FLongList && delta > 0 && FItems->Count() - (focus + delta) < 2 * PageRows())
        requestData(1);
    focusRow(focus + delta, delta);
}

void TQXListBox::MoveFocusHome() {
    if (FLongList)
        InitLongList(QString());
    // After the reload row 0 is the top of the short list, or the first loaded row if there is
    // none.
    focusRow(0, 1);
}

void TQXListBox::MoveFocusEnd() {
    if (FLongList)
        InitLongList(LongListAlphabetEnd());
    focusRow(FItems->Count() - 1, -1);
}

// Searches from up to but not including to, passing over hidden synonyms, so a completion cannot
// land on a row the user does not see.
int TQXListBox::firstMatch(const QString &text, int from, int to) const {
    for (int i = std::max(0, from); i < to && i < FItems->Count(); ++i) {
        if (!isRowHidden(i) && FItems->DisplayText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Finds the first visible row that starts with text, and may load another part of a long list to
// do so, which can change the row numbers a caller holds.
int TQXListBox::IndexOfPrefix(const QString &text) {
    if (!FLongList)
        return firstMatch(text, 0, FItems->Count());
    if (FScrollBar->value() == 0) {
        const int inShortList = firstMatch(text, 0, FWaterMark);
        if (inShortList >= 0)
            return inShortList;
    }
    const int count = FItems->Count();
    if (count > FWaterMark) {
        const QString first = FItems->DisplayText(FWaterMark);
        const QString last = FItems->DisplayText(count - 1);
        // The loaded rows have no gaps, so a text that falls between the first and last is settled
        // here: with BAKER to DAVIS loaded, COX is searched for without a request, and no match
        // means -1.
        const bool inLoadedRange = QString::compare(text, first, Qt::CaseInsensitive) >= 0 &&
                                   (QString::compare(text, last, Qt::CaseInsensitive) <= 0 ||
                                    last.startsWith(text, Qt::CaseInsensitive));
        if (inLoadedRange)
            return firstMatch(text, FWaterMark, count);
    }
    InitLongList(text);
    return firstMatch(text, FWaterMark, FItems->Count());
}

// --- keyboard and mouse ----------------------------------------------------------------------

void TQXListBox::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        MoveFocusBy(-1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        MoveFocusBy(1);
        break;
    case Qt::Key_PageUp:
        MoveFocusBy(-PageRows());
        break;
    case Qt::Key_PageDown:
        MoveFocusBy(PageRows());
        break;
    case Qt::Key_Home:
        MoveFocusHome();
        break;
    case Qt::Key_End:
        MoveFocusEnd();
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int focus = FocusIndex();
        if (focus >= 0) {
            if (FCheckBoxes && event->key() == Qt::Key_Space)
                ToggleCheck(focus);
            else if (FMultiSelect)
                setSelected(focus, !Selected(focus));
            else
                setItemIndex(focus);
        }
        // Enter still reaches the window, so its default button works.
        if (event->key() == Qt::Key_Space)
            break;
        // Ignoring the event is what passes it on to the parent widgets.
        event->ignore();
        return;
    }
    default:
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool TQXListBox::inCheckArea(const QPoint &pos) const {
    // x is measured in the viewport, so the area covers 0 to 14, or the whole row with
    // FCheckEntireLine.
    return FCheckBoxes && (FCheckEntireLine || pos.x() < QXCheckAreaWidth);
}

void TQXListBox::mousePressEvent(QMouseEvent *event) {
    HideItemTip();
    const QModelIndex item = indexAt(event->position().toPoint());
    // The right button is swallowed unless it may select, and inside a combo it is swallowed
    // regardless.
    if (event->button() == Qt::RightButton && (!FRightClickSelect || FInsideCombo)) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && item.isValid() && inCheckArea(event->position().toPoint())) {
        // The click gives the row the focus without selecting it, and the base class is left out
        // because it would select.
        selectionModel()->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
        ToggleCheck(item.row());
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void TQXListBox::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton && (!FRightClickSelect || FInsideCombo)) {
        event->accept();
        return;
    }
    // The press was kept from the base class, so the matching release is kept from it as well.
    if (event->button() == Qt::LeftButton && inCheckArea(event->position().toPoint())) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void TQXListBox::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex item = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && item.isValid() && inCheckArea(event->position().toPoint())) {
        // Qt sends a double click in place of the second press, so without this a fast second
        // click on a box would be lost.
        ToggleCheck(item.row());
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void TQXListBox::mouseMoveEvent(QMouseEvent *event) {
    QListView::mouseMoveEvent(event);
    // Off the rows indexAt gives an invalid index, whose row of -1 makes showItemTip hide the tip.
    if (event->buttons() == Qt::NoButton)
        showItemTip(indexAt(event->position().toPoint()).row());
}

void TQXListBox::wheelEvent(QWheelEvent *event) {
    if (!FLongList) {
        HideItemTip();
        QListView::wheelEvent(event);
        return;
    }
    // A usual wheel notch is 120 and turns into three rows; a delta of -240 is two notches down
    // and scrolls by 6.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        ScrollRows(-steps * 3);
    event->accept();
}

void TQXListBox::leaveEvent(QEvent *event) {
    HideItemTip();
    QListView::leaveEvent(event);
}

void TQXListBox::focusOutEvent(QFocusEvent *event) {
    HideItemTip();
    QListView::focusOutEvent(event);
    // The delegate bases the highlight on the focus when FHideSelection is on, so the rows need
    // painting again.
    if (FHideSelection)
        viewport()->update();
}

void TQXListBox::focusInEvent(QFocusEvent *event) {
    QListView::focusInEvent(event);
    if (FHideSelection)
        viewport()->update();
}

void TQXListBox::resizeEvent(QResizeEvent *event) {
    QListView::resizeEvent(event);
    if (FLongList)
        updateLongListLayout();
}

void TQXListBox::scrollContentsBy(int dx, int dy) {
    // The row under the tip is about to move away from it.
    HideItemTip();
    QListView::scrollContentsBy(dx, dy);
}

void TQXListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QListView::currentChanged(current, previous);
    // Lets the tip follow keyboard movement; in a combo the list does not show it this way.
    if (hasFocus() && !FInsideCombo && current.isValid())
        showItemTip(current.row());
}

void TQXListBox::showItemTip(int row) {
    TQXItemTip *tip = FTipUser.tip();
    if (!FItemTipEnable || !tip || row < 0 || row >= FItems->Count() || !isVisible()) {
        HideItemTip();
        return;
    }
    QRect rect = visualRect(FItems->index(row));
    // The tip starts after the check area, so the box stays visible and can be clicked.
    if (FCheckBoxes)
        rect.setLeft(rect.left() + QXCheckAreaWidth);
    // visualRect is relative to the viewport, while ShowOver maps from the list itself, so the
    // frame's offset has to be added.
    rect.translate(viewport()->pos());
    tip->ShowOver(this, rect, rect.width(), FItems->DisplayText(row), Selected(row), FItemTipColor,
                  TabStopsInPixels(), AverageCharWidth());
}

void TQXListBox::HideItemTip() {
    // The tip is shared, and HideFor leaves it alone when another list has shown it last.
    if (TQXItemTip *tip = FTipUser.tip())
        tip->HideFor(this);
}
