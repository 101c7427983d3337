/*
 * Scales a window from the font it was designed in to the application font, and wraps text to a
 * pixel width. The two scaling functions read both fonts first, resize the window, pull it onto
 * the screen's work area and change the fonts last. ScaleFormToMainFont also walks the tree of
 * children in between, where scaleChildren and scaleControl call each other and use the anchors
 * that SetAnchors stored on the controls. WrapTextToWidth stands apart from the scaling.
 */
#include "QZUtils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace {

// Key of the dynamic property through which SetAnchors and AnchorsOf share a control's anchors;
// both must use the same name.
const char *const anchorsProperty = "anticoagAnchors";

int averageCharacterWidth(const QFont &font) {
    // The mean width of the 52 letters in whole pixels, rounded down: an advance of 338 gives 6,
    // not 6.5.
    return QFontMetrics(font).horizontalAdvance(
               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
           52;
}

int fontHeight(const QFont &font) {
    return QFontMetrics(font).height();
}

bool sameSize(const QFont &a, const QFont &b) {
    return qFuzzyCompare(a.pointSizeF(), b.pointSizeF());
}

QFont withSizeOf(QFont font, const QFont &sized) {
    // Only the size is taken over, so family, weight and slant of the control's own font survive.
    font.setPointSizeF(sized.pointSizeF());
    return font;
}

// Widgets whose children are the window's own controls, as opposed to widgets built from parts
// (spin boxes, combo boxes, scroll areas) that place their parts themselves.
bool isPlainContainer(const QWidget *widget) {
    // Comparing meta-objects, not casting, keeps derived classes out: a QLabel or a QTextEdit is a
    // QFrame by inheritance but must not be entered. Group boxes are accepted with their
    // subclasses.
    const QMetaObject *kind = widget->metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox *>(widget);
}

// Pages of tab and stack widgets are sized by their owner; only what is on them is scaled.
QList<QWidget *> pagesOf(QWidget *widget) {
    QList<QWidget *> pages;
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            pages.append(tabs->widget(i));
    } else if (auto *stack = qobject_cast<QStackedWidget *>(widget)) {
        for (int i = 0; i < stack->count(); ++i)
            pages.append(stack->widget(i));
    } else if (auto *scroll = qobject_cast<QScrollArea *>(widget); scroll && scroll->widget()) {
        pages.append(scroll->widget());
    }
    return pages;
}

void scaleKindSpecific(QWidget *control, const FontScale &scale, const QFont &to) {
    if (auto *grid = qobject_cast<QTableView *>(control)) {
        // One and a half times the font height: a font 16 pixels high gives rows of 24.
        grid->verticalHeader()->setDefaultSectionSize(fontHeight(to) * 3 / 2);
    } else if (auto *list = qobject_cast<QTreeView *>(control)) {
        QHeaderView *header = list->header();
        // Only columns with a width of their own are scaled; stretched columns and those fitted to
        // their contents get their width from the header.
        for (int i = 0; i < header->count(); ++i)
            if (header->sectionResizeMode(i) == QHeaderView::Interactive ||
                header->sectionResizeMode(i) == QHeaderView::Fixed)
                header->resizeSection(i, scale.horizontal(header->sectionSize(i)));
    }
    // Item heights of lists and combo boxes follow their font by themselves.
}

// Declared ahead because scaleControl and scaleChildren call each other.
void scaleChildren(QWidget *container, QSize before, const FontScale &scale, const QFont &to);

// Scales one control within a parent that went from `before` to `after`. The toolkit does not
// move anchored controls when their parent grows, so distances to the right and bottom edges are
// measured on the parent's size before scaling.
void scaleControl(QWidget *control, QSize before, QSize after, const FontScale &scale, const QFont &to) {
    const QRect old = control->geometry();
    const Anchors anchors = AnchorsOf(control);
    // Works on one axis. Take a parent going from 200 to 300 at a scale of 1.5. A control at 150,
    // 40 long and anchored to the far side only, starts at 300 - 75 = 225 and is 60 long. One at
    // 10, 180 long and anchored to both sides, starts at 15 and is 300 - 30 = 270 long, which
    // leaves 15 at the far end. Without the near anchor the far side counts, even if that is not
    // set either.
    const auto place = [](bool nearSide, bool farSide, int start, int length, int parentBefore,
                          int parentAfter, auto scaled) {
        const int newLength =
            nearSide && farSide ? parentAfter - scaled(parentBefore - length) : scaled(length);
        const int newStart = nearSide ? scaled(start) : parentAfter - scaled(parentBefore - start);
        return std::pair{newStart, newLength};
    };
    const auto across = [&scale](int x) { return scale.horizontal(x); };
    const auto down = [&scale](int y) { return scale.vertical(y); };
    const auto [left, width] = place(anchors & Anchor::Left, anchors & Anchor::Right, old.x(), old.width(),
                                     before.width(), after.width(), across);
    const auto [top, height] = place(anchors & Anchor::Top, anchors & Anchor::Bottom, old.y(), old.height(),
                                     before.height(), after.height(), down);
    control->setGeometry(left, top, width, height);
    // The control already has its new size here, so its children need the old one passed along to
    // measure their far distances.
    if (isPlainContainer(control))
        scaleChildren(control, old.size(), scale, to);
}

// The container's own controls are scaled where they were placed by hand; a layout places them anew.
void scaleChildren(QWidget *container, QSize before, const FontScale &scale, const QFont &to) {
    const bool placedByHand = !container->layout();
    for (QWidget *child : container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Dialogs and popups owned by the container are children too, but they have a geometry of
        // their own on the screen.
        if (child->isWindow())
            continue;
        if (placedByHand) {
            scaleControl(child, before, container->size(), scale, to);
        } else if (isPlainContainer(child)) {
            // The layout decides this child's size, so its present size serves as the size before
            // and after; only the hand-placed controls inside it are scaled.
            scaleChildren(child, child->size(), scale, to);
        }
        // Tab, stack and scroll widgets are not plain containers, so the recursion above stops at
        // them and their pages are entered from here.
        for (QWidget *page : pagesOf(child))
            scaleChildren(page, page->size(), scale, to);
        scaleKindSpecific(child, scale, to);
    }
}

void scaleWindowSize(QWidget *window, const FontScale &scale) {
    const QSize size(scale.horizontal(window->width()), scale.vertical(window->height()));
    // Equal limits mean a window of fixed size, which a plain resize could not change; both limits
    // have to move with it.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

void keepOnWorkArea(QWidget *window) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    QRect box = window->geometry();
    // Moving comes before shrinking, and the top edge is tested after the bottom so that the title
    // bar wins. On a work area 1040 high starting at 0, a window at 100 with height 1200 is first
    // moved up to -160, then down to 0, and then cut to 1040. The horizontal steps follow the same
    // pattern with the left edge winning.
    if (box.bottom() > work.bottom())
        box.moveBottom(work.bottom());
    if (box.top() < work.top())
        box.moveTop(work.top());
    if (box.height() > work.height())
        box.setHeight(work.height());
    if (box.right() > work.right())
        box.moveRight(work.right());
    if (box.left() < work.left())
        box.moveLeft(work.left());
    if (box.width() > work.width())
        box.setWidth(work.width());
    if (box != window->geometry()) {
        // setGeometry stays within the window's limits, so these are widened first; otherwise the
        // minimum of a fixed-size window would undo the cut.
        window->setMaximumSize(window->maximumSize().expandedTo(box.size()));
        window->setMinimumSize(window->minimumSize().boundedTo(box.size()));
        window->setGeometry(box);
    }
}

// Every control of the old size that has a font of its own gets the new size; the others take
// it from the window.
void scaleFonts(QWidget *window, const QFont &from, const QFont &to) {
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // WA_SetFont marks a control that was given a font itself. Setting one on the others would
        // detach their size from the window's. A control of another size was made so on purpose
        // and keeps it.
        if (!control->testAttribute(Qt::WA_SetFont) || !sameSize(control->font(), from))
            continue;
        control->setFont(withSizeOf(control->font(), to));
        // Characters in a rich text can carry a size of their own, which the widget's font does
        // not override. Merging a format that holds nothing but the size leaves bold, colour and
        // the like as they were.
        if (auto *rich = qobject_cast<QTextEdit *>(control)) {
            const QTextCursor kept = rich->textCursor();
            QTextCursor all(rich->document());
            all.select(QTextCursor::Document);
            QTextCharFormat size;
            size.setFontPointSize(to.pointSizeF());
            all.mergeCharFormat(size);
            rich->setTextCursor(kept);
        }
    }
    window->setFont(withSizeOf(window->font(), to));
}

} // namespace

QFont ApplicationFont() {
    // The first main window found among the top-level widgets decides, whether or not it is
    // visible.
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow *>(window))
            return window->font();
    static const QFont beforeMainWindow(QStringLiteral("MS Sans Serif"), 8);
    return beforeMainWindow;
}

void SetAnchors(QWidget *control, Anchors anchors) {
    control->setProperty(anchorsProperty, int(anchors));
}

Anchors AnchorsOf(const QWidget *control) {
    const QVariant stored = control->property(anchorsProperty);
    // An invalid value means that SetAnchors was never called. Stored empty anchors are valid and
    // are returned as such, not replaced by the default.
    return stored.isValid() ? Anchors(stored.toInt()) : (Anchor::Left | Anchor::Top);
}

FontScale::FontScale(const QFont &from, const QFont &to) {
    const int fromWidth = averageCharacterWidth(from);
    const int fromHeight = fontHeight(from);
    // Without a usable measure the factor keeps its initial 1 and that direction stays unscaled.
    // Otherwise an average width going from 5 to 7, say, gives 1.4.
    if (fromWidth > 0)
        across = double(averageCharacterWidth(to)) / fromWidth;
    if (fromHeight > 0)
        down = double(fontHeight(to)) / fromHeight;
}

int FontScale::horizontal(int x) const {
    // Adding a half before cutting off rounds lengths from zero up to the nearest pixel: 10 at
    // 1.25 is 12.5 and becomes 13.
    return int(x * across + 0.5);
}

int FontScale::vertical(int y) const {
    return int(y * down + 0.5);
}

// Resize events need no special care: the toolkit delivers one after the window's new size is set.
void ScaleFormToMainFont(QWidget *window) {
    const QFont from = window->font();
    const QFont to = ApplicationFont();
    const FontScale scale(from, to);
    // Taken before the resize, because far anchors are measured on the old size. The children
    // follow only after keepOnWorkArea, so that they are fitted to the size the window really ends
    // up with.
    const QSize before = window->size();
    scaleWindowSize(window, scale);
    keepOnWorkArea(window);
    scaleChildren(window, before, scale, to);
    scaleFonts(window, from, to);
}

void ScaleAnchoredFormToMainFont(QWidget *window) {
    const QFont from = window->font();
    const QFont to = ApplicationFont();
    scaleWindowSize(window, FontScale(from, to));
    keepOnWorkArea(window);
    scaleFonts(window, from, to);
}

QStringList WrapTextToWidth(const QString &text, int width, const QFontMetrics &metrics) {
    static const QString breakAfter = QStringLiteral("\"'),-./:;=?]}");
    static const QString breakBefore = QStringLiteral("\"'([{");
    QStringList words;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            words.append(word);
        word.clear();
    };
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\r' || c == u' ') {
            // Runs of blanks leave no empty words, as endWord skips an empty one.
            endWord();
        } else if (!word.isEmpty() && breakAfter.contains(c)) {
            word += c;
            endWord();
        } else if (breakBefore.contains(c)) {
            endWord();
            word = c;
        } else {
            word += c;
        }
    }
    endWord();

    QStringList lines;
    for (const QString &next : std::as_const(words)) {
        const QString joined = lines.isEmpty() ? next : lines.last() + u' ' + next;
        // The first word always opens a line, whatever its width. After that a word joins the last
        // line only if the joined text still fits; an empty text gives no lines.
        if (lines.isEmpty() || metrics.horizontalAdvance(joined) > width)
            lines.append(next);
        else
            lines.last() = joined;
    }
    return lines;
}
