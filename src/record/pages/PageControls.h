// Making the controls of the main window's pages: each carries its member's name, so that tests
// and the accessibility layer find it, and the marks of a field a new patient must fill.
#pragma once

#include <QString>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TQXComboBox;

template <typename W> W *named(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(const QString &text, const char *name, QWidget *parent);
QGroupBox *box(const QString &title, const char *name, QWidget *parent);
QLineEdit *edit(const char *name, QWidget *parent, bool readOnly = false);
QDateEdit *datePicker(const char *name, QWidget *parent);
// Tab leaves a memo for the next control, as it does every other box; a tab character is no part
// of a note line anyway.
QPlainTextEdit *memo(const char *name, QWidget *parent, bool readOnly = false);

// The combo box's edit box is what takes the focus, so it carries the name too.
void nameCombo(TQXComboBox *combo, const QString &name);

// A chart view is a plain graphics view to the accessibility layer; this one says it is a chart.
void exposeAsChart(QWidget *view);

// Marks a field the user must fill for a new patient.
void markRequired(QWidget *field);
QString requiredCaption(const QString &caption);
