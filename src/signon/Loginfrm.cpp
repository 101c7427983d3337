/*
 * Builds the sign-on dialog and turns what the user types into a sign-on attempt. OK passes the
 * two codes to CheckSignOnWindowCodes, whose outcome decides whether the dialog closes accepted,
 * closes rejected or clears its fields for another try. Both codes may also be typed into the
 * access code field alone, where SplitSignonCodes takes them apart. Cancel, closing the window and
 * an exception during the check share one exit, which leaves a cancel text in the broker's login
 * record.
 */
#include "Loginfrm.h"

#include "RpcSLogin.h"
#include "Trpcb.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QValidator>

#include <stdexcept>

namespace {

// Codes are typed in any case and sent in capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit takes over whatever validate leaves in input, so rewriting the text here is what
    // turns typed or pasted letters into capitals. Acceptable for every text means that no
    // character is refused.
    State validate(QString &input, int &) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Both code fields come from here, so they share the masking, the upper-casing and the width. The
// field belongs to the window and the validator to the field, so neither is deleted by hand.
QLineEdit *newCodeField(const char *name, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    field->setValidator(new UpperCaseValidator(field));
    field->setFixedWidth(220);
    return field;
}

QLabel *newValue(const char *name, QWidget *parent) {
    auto *value = new QLabel(parent);
    value->setObjectName(QLatin1String(name));
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    return value;
}

// One box of the status line: "Server:" and its value.
QFrame *statusBox(const QString &caption, QLabel *value, QWidget *parent) {
    auto *box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(value, 1);
    return box;
}

// The site picture: a key on a shield, drawn so that no image file has to travel with the program.
QPixmap sitePicture() {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(32, 4);
    shield.lineTo(58, 12);
    shield.cubicTo(58, 38, 48, 52, 32, 60);
    shield.cubicTo(16, 52, 6, 38, 6, 12);
    shield.closeSubpath();
    painter.setPen(QPen(QColor(0x1f, 0x3a, 0x68), 2));
    painter.setBrush(QColor(0x3d, 0x6f, 0xb6));
    painter.drawPath(shield);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(26, 26), 7, 7);
    painter.drawLine(QPointF(31, 31), QPointF(44, 44));
    painter.drawLine(QPointF(40, 40), QPointF(44, 36));
    return picture;
}

} // namespace

// Walks the text once with i: each round of the outer loop adds one part, then skips the blanks
// and at most one semicolon after it. ABC123;XYZ789 and ABC123 XYZ789 both give two parts, A;;B
// gives A, an empty part and B, and blank text gives no parts at all. Semicolons and blanks inside
// double quotes belong to the part.
QStringList SplitSignonCodes(const QString &fieldText) {
    // The field's text ends at a NUL character, as the toolkit's strings do.
    const QString text = fieldText.left(fieldText.indexOf(QChar(0)));
    const qsizetype n = text.size();
    const auto isBlank = [&](qsizetype i) { return i < n && text[i] > QChar(0) && text[i] <= u' '; };
    QStringList parts;
    qsizetype i = 0;
    while (isBlank(i))
        ++i;
    while (i < n) {
        QString part;
        if (text[i] == u'"') {
            // Up to the closing quote; a doubled quote stands for one.
            for (++i; i < n; ++i) {
                if (text[i] == u'"') {
                    // On a pair, i moves to the second quote and falls through to the append
                    // below, so one quote is kept. Otherwise i moves past the closing quote and
                    // the part ends.
                    if (i + 1 < n && text[i + 1] == u'"')
                        ++i;
                    else {
                        ++i;
                        break;
                    }
                }
                part += text[i];
            }
        } else {
            while (i < n && text[i] > u' ' && text[i] != u';')
                part += text[i++];
        }
        parts.append(part);
        while (isBlank(i))
            ++i;
        if (i < n && text[i] == u';') {
            // A semicolon as the last character still announces a part, so ABC; gives ABC and an
            // empty part.
            if (i + 1 == n)
                parts.append(QString());
            do
                ++i;
            while (isBlank(i));
        }
    }
    return parts;
}

// Only builds the dialog; the status line stays blank until SetServerDetails fills it. The windows
// object is kept by reference and must outlive the dialog.
TfrmSignon::TfrmSignon(TRPCBroker &broker, ISignOnWindows &windows, QWidget *parent)
    : TSignonWindowBase(broker, parent), windows(windows) {
    setWindowTitle(QStringLiteral("Tarsa Sign-on"));
    introText = newIntroArea("introText");

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(sitePicture());
    lblAccessCode = new QLabel(QStringLiteral("Access Code:"), this);
    lblAccessCode->setObjectName(QStringLiteral("lblAccessCode"));
    lblVerifyCode = new QLabel(QStringLiteral("Verify Code:"), this);
    lblVerifyCode->setObjectName(QStringLiteral("lblVerifyCode"));
    accessCode = newCodeField("accessCode", this);
    verifyCode = newCodeField("verifyCode", this);
    lblAccessCode->setBuddy(accessCode);
    lblVerifyCode->setBuddy(verifyCode);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    cbxChangeVerifyCode = new QCheckBox(QStringLiteral("Change Verify Code"), this);
    cbxChangeVerifyCode->setObjectName(QStringLiteral("cbxChangeVerifyCode"));
    lblServer = newValue("lblServer", this);
    lblVolume = newValue("lblVolume", this);
    lblUCI = newValue("lblUCI", this);
    lblPort = newValue("lblPort", this);

    auto *codes = new QGridLayout;
    codes->addWidget(lblAccessCode, 0, 0);
    codes->addWidget(accessCode, 0, 1);
    codes->addWidget(lblVerifyCode, 1, 0);
    codes->addWidget(verifyCode, 1, 1);
    codes->addWidget(cbxChangeVerifyCode, 2, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Image1, 0, Qt::AlignTop);
    bottom->addSpacing(12);
    bottom->addLayout(codes);
    bottom->addStretch(1);
    bottom->addLayout(buttons);
    auto *status = new QHBoxLayout;
    status->setSpacing(2);
    status->addWidget(statusBox(QStringLiteral("Server:"), lblServer, this), 3);
    status->addWidget(statusBox(QStringLiteral("Volume:"), lblVolume, this), 2);
    status->addWidget(statusBox(QStringLiteral("UCI:"), lblUCI, this), 2);
    status->addWidget(statusBox(QStringLiteral("Port:"), lblPort, this), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(introText, 1);
    layout->addLayout(bottom);
    layout->addLayout(status);

    connect(btnOk, &QPushButton::clicked, this, &TfrmSignon::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSignon::btnCancelClick);
    // Tabbing goes through the codes and the buttons first and reaches the introductory text last,
    // although it stands at the top.
    setTabOrder(accessCode, verifyCode);
    setTabOrder(verifyCode, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, cbxChangeVerifyCode);
    setTabOrder(cbxChangeVerifyCode, introText);
    accessCode->setFocus();

    applyStoredAppearance(introText, QSize(720, 560));
}

void TfrmSignon::SetServerDetails(const QString &server, const QString &volume, const QString &uci,
                                  const QString &port) {
    lblServer->setText(server);
    lblVolume->setText(volume);
    lblUCI->setText(uci);
    lblPort->setText(port);
}

void TfrmSignon::btnOkClick() {
    // Reset for each attempt, because the dialog stays open after refused codes and OK can be
    // pressed again.
    Tag = 0;
    TSignOnCodesOutcome outcome;
    try {
        // An empty verify field means that both codes may stand in the access field: ABC123;XYZ789
        // is written back as ABC123 and XYZ789 before the check. Parts after the second are
        // ignored.
        if (verifyCode->text().isEmpty()) {
            const QStringList parts = SplitSignonCodes(accessCode->text());
            if (parts.size() < 2)
                throw std::out_of_range("the access code field holds no verify code");
            accessCode->setText(parts[0]);
            verifyCode->setText(parts[1]);
        }
        outcome = CheckSignOnWindowCodes(broker, windows, accessCode->text(), verifyCode->text(),
                                         cbxChangeVerifyCode->isChecked());
    } catch (const std::exception &) {
        // Too few parts, or another std::exception from the check, ends the dialog like a cancel;
        // the exception itself goes no further.
        btnCancelClick();
        return;
    }
    switch (outcome) {
    case TSignOnCodesOutcome::SignedOn:
        Tag = 1;
        done(QDialog::Accepted);
        break;
    case TSignOnCodesOutcome::Closed:
        done(QDialog::Rejected);
        break;
    case TSignOnCodesOutcome::TryAgain:
        accessCode->clear();
        verifyCode->clear();
        accessCode->setFocus();
        break;
    }
}

// Also runs from reject(). It must end with done() and not with reject(), which is overridden to
// call this method and would recurse.
void TfrmSignon::btnCancelClick() {
    broker.LogIn().ErrorText = QStringLiteral("User Cancelled Login Process");
    done(QDialog::Rejected);
}
