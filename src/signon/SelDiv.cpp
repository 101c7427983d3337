/*
 * Turns raw division lines into a sorted pick list, shows it in a modal dialog and hands back the
 * text of the chosen row. SelectDivision builds the form, whose constructor fills the list through
 * DivisionListItems and wires the buttons; OK or a double click records the row before closing.
 * The result is the display text, not the caret-separated line, so the station number has to be
 * read from between its parentheses.
 */
#include "SelDiv.h"

#include "ApplicationForward.h"
#include "SignonBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *newButton(const QString &caption, const char *name, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// A line "5^MAIN^500^1" becomes "(500) MAIN" and, because its fourth piece is "1", the preselected
// item.
DivisionItems DivisionListItems(const QStringList &divisionLines) {
    QStringList items;
    QString preselected;
    for (const QString &line : divisionLines) {
        const QString item =
            u'(' + line.section(u'^', 2, 2) + QStringLiteral(") ") + line.section(u'^', 1, 1);
        items.append(item);
        if (line.section(u'^', 3, 3) == QLatin1String("1"))
            preselected = item;
    }
    // Sorting moves the rows, so the preselection is kept as text and looked up afterwards. The
    // order is by text, which puts "(1000) B" ahead of "(500) A".
    std::sort(items.begin(), items.end());
    return {items, preselected.isNull() ? -1 : int(items.indexOf(preselected))};
}

TSelDivForm::TSelDivForm(const QStringList &divisionLines, QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Division"));
    lblMustSelect = new QLabel(QStringLiteral("Must Select Division To Continue Signon!"), this);
    lblMustSelect->setObjectName(QStringLiteral("lblMustSelect"));
    DivListBox = new QListWidget(this);
    DivListBox->setObjectName(QStringLiteral("DivListBox"));
    btnOK = newButton(QStringLiteral("&OK"), "btnOK", this);
    btnOK->setDefault(true);
    btnCancel = newButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnHelp = newButton(QStringLiteral("&Help"), "btnHelp", this);

    const DivisionItems divisions = DivisionListItems(divisionLines);
    DivListBox->addItems(divisions.items);
    if (divisions.preselected >= 0)
        DivListBox->setCurrentRow(divisions.preselected);

    connect(btnOK, &QPushButton::clicked, this, &TSelDivForm::btnOKClick);
    connect(DivListBox, &QListWidget::itemDoubleClicked, this, &TSelDivForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        ShowInformation(
            QStringLiteral("Select a division from the list and click OK.  A division must be selected in "
                           "order to continue with your signon.  To abort process click on Cancel but "
                           "signon will NOT be completed."),
            this);
    });

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {btnOK, btnCancel, btnHelp})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(DivListBox, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMustSelect);
    layout->addLayout(body);
    resize(420, 260);
    DivListBox->setFocus();
}

void TSelDivForm::btnOKClick() {
    // Asks for the selection rather than the current row, since a list can have a current row that
    // is not selected.
    const QList<QListWidgetItem *> picked = DivListBox->selectedItems();
    if (picked.isEmpty()) {
        ShowInformation(QStringLiteral("A Division was not selected!"), this);
        return;
    }
    SelectedDivision = picked.first()->text();
    accept();
}

QString SelectDivision(const QStringList &divisionLines) {
    TSelDivForm window(divisionLines);
    const ForegroundKeeper foreground;
    // The dialog's result can be ignored: SelectedDivision is filled only on the path that
    // accepts, so Cancel leaves it empty.
    window.exec();
    return window.SelectedDivision;
}
