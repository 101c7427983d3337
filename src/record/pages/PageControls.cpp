/*
 * Creates the widgets that pages share, giving each its object name and common defaults, with the
 * parent passed in as owner. Two parts also act later: an event filter that steers typing in date
 * pickers, and an accessibility factory that reports marked widgets as charts. The remaining
 * functions name combo boxes and mark required fields.
 */
#include "PageControls.h"

#include "Clock.h"
#include "QXCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <utility>

QLabel *label(const QString &text, const char *name, QWidget *parent) {
    return named(new QLabel(text, parent), name);
}

namespace {

// The dynamic property that ties exposeAsChart, which sets it, to chartInterface, which looks for
// it.
const char *const ChartRole = "anticoagChart";

// Qt may ask this factory about any object. A null result means "not mine" and lets Qt go on to
// its other factories; a widget without the property reads as false and ends there.
QAccessibleInterface *chartInterface(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(ChartRole).toBool())
        return new QAccessibleWidget(widget, QAccessible::Chart);
    return nullptr;
}

} // namespace

void exposeAsChart(QWidget *view) {
    // The static initialiser runs on the first call alone, so the factory is installed once
    // however many charts there are.
    static const bool installed = [] {
        QAccessible::installFactory(chartInterface);
        return true;
    }();
    Q_UNUSED(installed);
    view->setProperty(ChartRole, true);
}

QGroupBox *box(const QString &title, const char *name, QWidget *parent) {
    return named(new QGroupBox(title, parent), name);
}

QLineEdit *edit(const char *name, QWidget *parent, bool readOnly) {
    auto *e = named(new QLineEdit(parent), name);
    e->setReadOnly(readOnly);
    return e;
}

namespace {

// A date typed over the whole selected text was read into the wrong parts ("12/30/2026" became
// 12/02/3020): typing starts in the first part, and a slash typed after digits that filled a part,
// and so moved on to the next already, does not move on once more.
class TTypeFromTheFirstPart : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *picker = static_cast<QDateEdit *>(watched);
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // Takes the part the last digit went into and resets it. After "12" the month is
            // remembered while the picker has moved to the day, so "/" is swallowed. After "1" the
            // picker is still in the month, and "/" moves it on.
            const QDateTimeEdit::Section typedIn = std::exchange(FDigitsTypedIn, QDateTimeEdit::NoSection);
            if (text.size() == 1 && text[0].isDigit())
                FDigitsTypedIn = picker->currentSection();
            else if (text == QLatin1String("/") && typedIn != QDateTimeEdit::NoSection &&
                     picker->currentSection() != typedIn)
                return true;
        }
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Deferred until the picker has done its own focus handling, which could otherwise
            // change the selection again. By then the focus may have moved on, hence the check.
            QTimer::singleShot(0, picker, [picker] {
                if (picker->hasFocus())
                    picker->setSelectedSection(picker->sectionAt(0));
            });
        }
        return false;
    }

private:
    QDateTimeEdit::Section FDigitsTypedIn = QDateTimeEdit::NoSection;
};

} // namespace

QDateEdit *datePicker(const char *name, QWidget *parent) {
    auto *d = named(new QDateEdit(parent), name);
    d->installEventFilter(new TTypeFromTheFirstPart(d));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setDate(Clock::today());
    return d;
}

QPlainTextEdit *memo(const char *name, QWidget *parent, bool readOnly) {
    auto *m = named(new QPlainTextEdit(parent), name);
    m->setReadOnly(readOnly);
    m->setTabChangesFocus(true);
    return m;
}

void nameCombo(TQXComboBox *combo, const QString &name) {
    combo->setAccessibleName(name);
    combo->EditBox()->setAccessibleName(name);
}

// Appends to the present style, which must therefore be empty or plain declarations ending in a
// semicolon.
void markRequired(QWidget *field) {
    field->setStyleSheet(field->styleSheet() + QStringLiteral("background-color: yellow;"));
}

// Can be applied twice without harm: "Goal" becomes "* Goal", and "* Goal" stays as it is.
QString requiredCaption(const QString &caption) {
    return caption.startsWith(QLatin1String("* ")) ? caption : QStringLiteral("* ") + caption;
}
