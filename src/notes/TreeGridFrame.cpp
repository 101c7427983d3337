/*
 * Turns nested lexicon entries into tree items and keeps the detail rows below the tree in step
 * with the selection. Items are cast to TLexTreeNode without a check, so the tree must hold no
 * other kind of item. A selection change first refills the rows and then emits nodeSelected. The
 * rows are placed by hand in LayoutRows, which has to run again whenever their text, visibility or
 * spacing, the frame's width or its font changes.
 */
#include "TreeGridFrame.h"

#include "QZUtils.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds the nodes depth first, in the order of the entries. A null parent means the top level.
// Adding a node hands it over to its parent or to the tree, which then deletes it.
void addEntries(QTreeWidgetItem *parent, QTreeWidget *tree, const QList<LexTreeEntry> &entries) {
    for (const LexTreeEntry &entry : entries) {
        auto *node = new TLexTreeNode(entry.term);
        if (parent)
            parent->addChild(node);
        else
            tree->addTopLevelItem(node);
        addEntries(node, tree, entry.children);
    }
}

// Compares the node itself before its children, so a parent wins over a matching sub-term. The
// shown text is compared, after LexTermMatchText, and not CodeDescription.
TLexTreeNode *findIn(QTreeWidgetItem *item, const QString &text) {
    auto *node = static_cast<TLexTreeNode *>(item);
    if (LexTermMatchText(node->text(0)).compare(text, Qt::CaseInsensitive) == 0)
        return node;
    for (int i = 0; i < item->childCount(); ++i)
        if (TLexTreeNode *found = findIn(item->child(i), text))
            return found;
    return nullptr;
}

// Where the widest text ends: each level is indented once more, the top level once for its buttons.
int widestIn(const QTreeWidgetItem *item, const QFontMetrics &metrics, int indent, int level) {
    // With an indentation of 19, a node two levels down whose text is 100 pixels wide ends at 3 *
    // 19 + 100 = 157.
    int widest = (level + 1) * indent + metrics.horizontalAdvance(item->text(0));
    for (int i = 0; i < item->childCount(); ++i)
        widest = std::max(widest, widestIn(item->child(i), metrics, indent, level + 1));
    return widest;
}

QLabel *hintLabel(QWidget *parent, const char *name, Qt::Alignment alignment) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Aligned to the top, a title stays beside the first line when its text wraps to several.
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// The hint's text: read-only, wrapped, and reachable by Tab so a screen reader can read it.
QLabel *hintText(QWidget *parent, const char *name, const QString &accessibleName) {
    QLabel *text = hintLabel(parent, name, Qt::AlignLeft);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setFocusPolicy(Qt::TabFocus);
    text->setAccessibleName(accessibleName);
    return text;
}

} // namespace

// The term's plain text is kept in CodeDescription, while column 0 gets the form made for display.
// The other Target fields besides TargetCode are not filled from the fields and stay empty.
TLexTreeNode::TLexTreeNode(const LexTermFields &fields)
    : KUID(fields.KUID), Code(fields.Code), CodeSys(fields.CodeSys), CodeIEN(fields.CodeIEN),
      CodeDescription(fields.Text), TargetCode(fields.TargetCode), ParentIndex(fields.ParentIndex),
      ResultLine(fields.ResultLine) {
    setText(0, LexTermShownText(fields));
}

// The reverse of the constructor. Text comes from CodeDescription and not from column 0, so the
// marks added for display do not get into the fields.
LexTermFields TLexTreeNode::fields() const {
    LexTermFields out;
    out.KUID = KUID;
    out.Text = CodeDescription;
    out.CodeSys = CodeSys;
    out.Code = Code;
    out.CodeIEN = CodeIEN;
    out.TargetCode = TargetCode;
    out.ParentIndex = ParentIndex;
    out.ResultLine = ResultLine;
    return out;
}

TTreeGridFrame::TTreeGridFrame(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("tgfLex"));
    Title = new QLabel(QStringLiteral("&Term"), this);
    Title->setObjectName(QStringLiteral("Title"));
    tv = new QTreeWidget(this);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setAccessibleName(QStringLiteral("Terms found"));
    tv->setHeaderHidden(true);
    tv->setColumnCount(1);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);
    tv->setAllColumnsShowFocus(true);
    tv->setMouseTracking(true); // hot tracking
    tv->setIndentation(19);
    // Tooltip events of an item view arrive at its viewport, so the filter has to sit there and
    // not on the tree.
    tv->viewport()->installEventFilter(this);
    Title->setBuddy(tv);

    separator = new QWidget(this);
    separator->setObjectName(QStringLiteral("pnlSeparator"));
    // This panel gets no layout: LayoutRows sets the geometry of its labels and its fixed height.
    hints = new QWidget(this);
    hints->setObjectName(QStringLiteral("pnlHints"));
    DescTitle = hintLabel(hints, "DescTitle", Qt::AlignRight);
    DescTitle->setText(QStringLiteral("Description:  "));
    CodeTitle = hintLabel(hints, "CodeTitle", Qt::AlignRight);
    // TargetTitle is given no text here; while it is empty it adds nothing to the width of the
    // title column.
    TargetTitle = hintLabel(hints, "TargetTitle", Qt::AlignRight);
    DescText = hintText(hints, "DescText", QStringLiteral("Description of the selected term"));
    CodeText = hintText(hints, "CodeText", QStringLiteral("Code of the selected term"));
    TargetText = hintText(hints, "TargetText", QStringLiteral("Target code of the selected term"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Title);
    // The tree alone has a stretch factor, so it takes the height that the rows leave free.
    layout->addWidget(tv, 1);
    layout->addWidget(separator);
    layout->addWidget(hints);

    // The current item changes before the selection does, so the selection is what counts.
    connect(tv, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The rows are filled before the signal goes out, so a receiver finds them up to date. The
        // node it receives is null when the selection was cleared.
        ShowSelectedHints();
        emit nodeSelected(SelectedNode());
    });
    LayoutRows();
}

// Hiding a row leaves its text filled in, so showing it again takes only a new layout.
void TTreeGridFrame::SetShowDescription(bool value) {
    FShowDescription = value;
    LayoutRows();
}

void TTreeGridFrame::SetShowCode(bool value) {
    FShowCode = value;
    LayoutRows();
}

void TTreeGridFrame::SetShowTargetCode(bool value) {
    FShowTargetCode = value;
    LayoutRows();
}

void TTreeGridFrame::SetHorizPanelSpace(int value) {
    FHorizPanelSpace = value;
    LayoutRows();
}

void TTreeGridFrame::SetVertPanelSpace(int value) {
    FVertPanelSpace = value;
    LayoutRows();
}

void TTreeGridFrame::SetSeparatorSpace(int value) {
    FSeparatorSpace = value;
    LayoutRows();
}

// Single selection mode allows at most one item here; null means that none is selected.
TLexTreeNode *TTreeGridFrame::SelectedNode() const {
    const QList<QTreeWidgetItem *> selected = tv->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<TLexTreeNode *>(selected.first());
}

// Selecting another node this way also emits nodeSelected, through the tree's selection signal.
// Null clears the selection.
void TTreeGridFrame::SetSelectedNode(TLexTreeNode *node) {
    tv->setCurrentItem(node);
    if (node)
        tv->scrollToItem(node);
    else
        tv->clearSelection();
    // The tree signals only a real change of selection; this call refreshes the rows even when the
    // same node is set again.
    ShowSelectedHints();
}

// Finds only what is already in the tree: sub-terms that have not been loaded yet cannot match.
TLexTreeNode *TTreeGridFrame::FindNode(const QString &text) const {
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        if (TLexTreeNode *found = findIn(tv->topLevelItem(i), text))
            return found;
    return nullptr;
}

// The old nodes are deleted, so pointers to them must not be used after this call.
void TTreeGridFrame::SetTerms(const QList<LexTreeEntry> &entries) {
    Clear();
    addEntries(nullptr, tv, entries);
}

void TTreeGridFrame::SetSubTerms(TLexTreeNode *node, const QList<LexTreeEntry> &entries) {
    // takeChildren only detaches the children and passes their ownership on, so they must be
    // deleted here.
    qDeleteAll(node->takeChildren());
    addEntries(node, tv, entries);
    // Set even when there are no entries, so an empty answer also counts as loaded.
    node->SubTermsLoaded = true;
}

void TTreeGridFrame::Clear() {
    // No selection survives the clearing, so the hints must not keep the old term.
    const QSignalBlocker quiet(tv);
    // With the tree's signals blocked, nodeSelected is not emitted for the lost selection, and the
    // rows have to be emptied by the direct call that follows.
    tv->clear();
    ShowSelectedHints();
}

void TTreeGridFrame::ShowSelectedHints() {
    const TLexTreeNode *node = SelectedNode();
    DescText->setText(node ? node->CodeDescription : QString());
    // A CodeSys of "ABC" gives the title "ABC:  "; without a code system the title is empty and
    // not a lone colon.
    CodeTitle->setText(node && !node->CodeSys.isEmpty() ? node->CodeSys + QStringLiteral(":  ") : QString());
    CodeText->setText(node ? node->Code : QString());
    TargetText->setText(node ? node->TargetCode : QString());
    // Their names say what they are; what they show is said after it.
    for (QLabel *hint : {DescText, CodeText, TargetText})
        hint->setAccessibleDescription(hint->text());
    // New texts can change the number of wrapped lines, and a new code title the width of the
    // title column.
    LayoutRows();
}

// Collapsed nodes count too, so expanding one later does not exceed the result. An empty tree
// gives 0.
int TTreeGridFrame::WidestTermText() const {
    const QFontMetrics metrics(tv->font());
    int widest = 0;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        widest = std::max(widest, widestIn(tv->topLevelItem(i), metrics, tv->indentation(), 0));
    return widest;
}

// An empty text still takes one line. Three lines in a font 16 pixels high with a FVertPanelSpace
// of 4 take 3 * 16 + 2 * 4 = 56 pixels.
int TTreeGridFrame::RowHeight(const QString &text, int width) const {
    const QFontMetrics metrics(font());
    const int lines = std::max<int>(1, int(WrapTextToWidth(text, std::max(1, width), metrics).size()));
    return lines * metrics.height() + (lines - 1) * FVertPanelSpace;
}

// The title column must be known first, as it decides how much width is left for wrapping. In a
// frame 300 wide, a widest shown title of 70 plus a space of 8 leaves 222 for the texts.
void TTreeGridFrame::LayoutRows() {
    struct Row {
        bool shown;
        QLabel *title, *text;
    };
    const Row rows[] = {{FShowDescription, DescTitle, DescText},
                        {FShowCode, CodeTitle, CodeText},
                        {FShowTargetCode, TargetTitle, TargetText}};
    int labelWidth = 0;
    for (const Row &row : rows)
        if (row.shown)
            labelWidth = std::max(labelWidth, row.title->fontMetrics().horizontalAdvance(row.title->text()));
    labelWidth += FHorizPanelSpace;
    const int textWidth = std::max(1, width() - labelWidth);
    int top = 0;
    for (const Row &row : rows) {
        // A hidden row keeps one pixel, so the rows below never jump over its place.
        const int height = row.shown ? RowHeight(row.text->text(), textWidth) : 1;
        row.title->setVisible(row.shown);
        row.text->setVisible(row.shown);
        row.title->setGeometry(0, top, labelWidth, height);
        row.text->setGeometry(labelWidth, top, textWidth, height);
        // With a gap of 4, two shown rows of 16 around a hidden one start at 0 and 21, the hidden
        // one at 20, and the total is 41, the gap after the last row included.
        top += height + (row.shown ? FVertPanelSpace : 0);
    }
    // The row heights depend on the width and not on the frame's height, so a resize caused by
    // this line computes the same values and settles.
    hints->setFixedHeight(top);
    separator->setFixedHeight(FSeparatorSpace);
}

void TTreeGridFrame::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    LayoutRows();
}

void TTreeGridFrame::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayoutRows();
}

bool TTreeGridFrame::eventFilter(QObject *watched, QEvent *event) {
    // A node's hint is its text, shown only when the tree is too narrow for it.
    if (watched == tv->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The event's position is relative to the viewport, which is what itemAt expects.
        const QTreeWidgetItem *item = tv->itemAt(help->pos());
        // The rectangle starts after the indentation: a text 200 wide starting at 38 ends at 238
        // and gets a tooltip in a viewport 220 wide.
        const QRect place = item ? tv->visualItemRect(item) : QRect();
        if (item &&
            place.left() + tv->fontMetrics().horizontalAdvance(item->text(0)) > tv->viewport()->width())
            QToolTip::showText(help->globalPos(), item->text(0), tv);
        else
            QToolTip::hideText();
        // The event is consumed even when nothing is shown, so the tree does not handle the
        // tooltip itself.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
