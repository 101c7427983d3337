#include "NoteEditorGroup.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString submitCaption = QStringLiteral("&Submit Note");
const QString cancelCaption = QStringLiteral("&Cancel");

// Measured, since font files do not always say whether they are fixed-pitch.
bool fixedPitch(const QFont &font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W');
}

// Courier New where the workstation has it; otherwise whatever fixed-pitch face it offers, since
// the columns of the dosing table only line up in one.
QFont noteFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    if (!fixedPitch(font)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}

} // namespace

TNoteEditorGroup::TNoteEditorGroup(QWidget *parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("gbxDC"));
    lblNBox = new QLabel(this);
    lblNBox->setObjectName(QStringLiteral("lblNBox"));
    lblEditHere = new QLabel(QStringLiteral("Edit Progress Note here"), this);
    lblEditHere->setObjectName(QStringLiteral("lblEditHere"));
    memDCnote = new QPlainTextEdit(this);
    memDCnote->setObjectName(QStringLiteral("memDCnote"));
    memDCnote->setAccessibleName(QStringLiteral("Progress note text"));
    memDCnote->setFont(noteFont());
    memDCnote->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDCnote->setTabChangesFocus(true);
    memDCnote->setFixedHeight(290);
    lblEditHere->setBuddy(memDCnote);

    lblSigDC = new QLabel(QStringLiteral("Sign:"), this);
    lblSigDC->setObjectName(QStringLiteral("lblSigDC"));
    edtSigDC = new QLineEdit(this);
    edtSigDC->setObjectName(QStringLiteral("edtSigDC"));
    edtSigDC->setEchoMode(QLineEdit::Password);
    edtSigDC->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // asterisks
    edtSigDC->setAccessibleName(QStringLiteral("Electronic signature code"));
    lblSigDC->setBuddy(edtSigDC);
    btnDC = new QPushButton(this);
    btnDC->setObjectName(QStringLiteral("btnDC"));
    btnDCsign = new QPushButton(this);
    btnDCsign->setObjectName(QStringLiteral("btnDCsign"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblNBox, 0, 0);
    grid->addWidget(lblEditHere, 0, 1, Qt::AlignRight);
    grid->addWidget(memDCnote, 1, 0, 1, 2);
    // The signature row stands 17 pixels below the editor.
    grid->setRowMinimumHeight(2, 17);
    auto *signature = new QHBoxLayout;
    signature->addWidget(lblSigDC);
    signature->addWidget(edtSigDC);
    signature->addStretch();
    signature->addWidget(btnDC);
    signature->addWidget(btnDCsign);
    grid->addLayout(signature, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);

    connect(btnDCsign, &QPushButton::clicked, this, &TNoteEditorGroup::btnDCsignClick);
    connect(btnDC, &QPushButton::clicked, this, &TNoteEditorGroup::btnDCClick);
    connect(edtSigDC, &QLineEdit::returnPressed, this, [this] {
        SetSubmitCaption();
        SetViewEditCaption();
        emit submitRequested();
    });
    Reset();
}

void TNoteEditorGroup::ShowForSubmitting(const QString &caption, const QString &heading) {
    setTitle(caption);
    lblNBox->setText(heading);
    btnDC->setText(cancelCaption);
    btnDC->setAccessibleDescription(QStringLiteral("Click to discard changes to Progress Note."));
    btnDCsign->setEnabled(true);
    SetSubmitCaption();
    lblSigDC->show();
    edtSigDC->show();
    show();
}

void TNoteEditorGroup::Reset() {
    memDCnote->clear();
    edtSigDC->clear();
    SetViewEditCaption();
    btnDCsign->setText(QStringLiteral("&Sign Note"));
    btnDCsign->setAccessibleDescription(
        QStringLiteral("Click to apply your electronic signature to the Progress Note."));
    lblSigDC->hide();
    edtSigDC->hide();
    hide();
}

bool TNoteEditorGroup::Submitting() const {
    return btnDCsign->text() == submitCaption;
}

QString TNoteEditorGroup::SignatureCode() const {
    return edtSigDC->text();
}

void TNoteEditorGroup::btnDCsignClick() {
    if (btnDCsign->text() == QLatin1String("&Sign Note")) {
        lblSigDC->show();
        edtSigDC->show();
        SetSubmitCaption();
    } else if (Submitting()) {
        emit submitRequested();
    } else {
        emit completeRequested();
    }
}

void TNoteEditorGroup::btnDCClick() {
    if (btnDC->text() == cancelCaption)
        emit cancelRequested();
}

void TNoteEditorGroup::SetSubmitCaption() {
    btnDCsign->setText(submitCaption);
    btnDCsign->setAccessibleDescription(QStringLiteral("Click to submit the changes to the Progress Note."));
}

void TNoteEditorGroup::SetViewEditCaption() {
    btnDC->setText(QStringLiteral("&View/Edit"));
    btnDC->setAccessibleDescription(QStringLiteral("Click to view and edit Progress Note."));
}
