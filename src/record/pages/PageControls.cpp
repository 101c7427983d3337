#include "PageControls.h"

#include "Clock.h"
#include "QXCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

QLabel *label(const QString &text, const char *name, QWidget *parent) {
    return named(new QLabel(text, parent), name);
}

namespace {

const char *const ChartRole = "anticoagChart";

QAccessibleInterface *chartInterface(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(ChartRole).toBool())
        return new QAccessibleWidget(widget, QAccessible::Chart);
    return nullptr;
}

} // namespace

void exposeAsChart(QWidget *view) {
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

QDateEdit *datePicker(const char *name, QWidget *parent) {
    auto *d = named(new QDateEdit(parent), name);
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

void markRequired(QWidget *field) {
    field->setStyleSheet(field->styleSheet() + QStringLiteral("background-color: yellow;"));
}

QString requiredCaption(const QString &caption) {
    return caption.startsWith(QLatin1String("* ")) ? caption : QStringLiteral("* ") + caption;
}
