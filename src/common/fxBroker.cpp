/*
 * Shows the logged broker calls one at a time and lets the user set how many are retained.
 * ShowBrokerCallLog builds the window, scales it, loads the newest call and runs it modally.
 * FRetained holds the index of the newest call at loading time and FCurrent the one on display;
 * the Prev and Next buttons move FCurrent and redraw through showCurrent. The capacity is read
 * from the log on creation and written back when the window closes.
 */
#include "fxBroker.h"

#include "Clock.h"
#include "MessageBox.h"
#include "QXNet.h"
#include "QZUtils.h"
#include "ScreenReader.h"
#include "fxBrokerUpDown.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmBroker::TfrmBroker(QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmBroker");
    setWindowTitle("Broker Calls");
    // This font and the size below belong together: ScaleFormToMainFont takes the window's font as
    // the one the size was meant for.
    setFont(QFont("Tahoma", 8));
    resize(427, 273);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlTop");
    pnlTop->setFixedHeight(53);

    lblMaxCalls = new QLabel("Max Calls Retained", pnlTop);
    lblMaxCalls->setObjectName("lblMaxCalls");
    txtMaxCalls = new QLineEdit(pnlTop);
    txtMaxCalls->setObjectName("txtMaxCalls");
    txtMaxCalls->setAccessibleName("Max Calls Retained");
    txtMaxCalls->setToolTip(
        "Enter the number of calls to be retained, or use up or down cursor keys to adjust.");
    txtMaxCalls->setMaximumWidth(60);
    lblMaxCalls->setBuddy(txtMaxCalls);
    udMax = new TUpDown(pnlTop);
    udMax->setObjectName("udMax");
    udMax->setToolTip(
        "Use up- or down-cursor keys to increase or decrease the number of calls to be retained.");
    udMax->SetMin(1);
    udMax->SetAssociate(txtMaxCalls);

    lblCallID = new QLabel(pnlTop);
    lblCallID->setObjectName("lblCallID");
    lblCallID->setAlignment(Qt::AlignCenter);
    lblCallID->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A screen reader user reaches the position only by tabbing to it.
    if (ScreenReader::isRunning())
        lblCallID->setFocusPolicy(Qt::TabFocus);

    btnRLT = new QPushButton("RLT", pnlTop);
    btnRLT->setObjectName("btnRLT");
    btnRLT->setToolTip("Click to measure Relative Lapsed Time for a Standard RPC");
    cmdPrev = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), "Prev", pnlTop);
    cmdPrev->setObjectName("cmdPrev");
    cmdPrev->setToolTip("Click to see results of previous RPC in call stack.");
    cmdNext = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), "Next", pnlTop);
    cmdNext->setObjectName("cmdNext");
    cmdNext->setToolTip("Click to see results of next RPC in call stack.");
    // In a dialog, buttons are auto-default, so Enter in the number field would otherwise press
    // one of them.
    for (QPushButton *button : {btnRLT, cmdPrev, cmdNext})
        button->setAutoDefault(false);
    connect(btnRLT, &QPushButton::clicked, this, &TfrmBroker::btnRLTClick);
    connect(cmdPrev, &QPushButton::clicked, this, &TfrmBroker::cmdPrevClick);
    connect(cmdNext, &QPushButton::clicked, this, &TfrmBroker::cmdNextClick);

    auto *top = new QHBoxLayout(pnlTop);
    top->addWidget(lblMaxCalls);
    top->addWidget(txtMaxCalls);
    top->addWidget(udMax);
    top->addWidget(lblCallID, 1);
    top->addWidget(btnRLT);
    top->addWidget(cmdPrev);
    top->addWidget(cmdNext);

    memData = new QTextEdit(this);
    memData->setObjectName("memData");
    memData->setReadOnly(true);
    memData->setLineWrapMode(QTextEdit::NoWrap);
    memData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(memData, 1);

    FormCreate();
}

void TfrmBroker::FormCreate() {
    udMax->SetPosition(LogCapacity());
}

void TfrmBroker::LoadNewest() {
    // Indexes count from 0 for the oldest call. FRetained is not updated afterwards, so calls
    // logged while the window is open do not become reachable with Next.
    FRetained = FCurrent = LoggedCallCount() - 1;
    showCurrent();
}

void TfrmBroker::showCurrent() {
    QStringList lines;
    LoadLoggedCall(FCurrent, lines);
    memData->setPlainText(lines.join(u'\n'));
    memData->moveCursor(QTextCursor::Start);
    // The distance from the newest call: with FRetained 9 and FCurrent 7 the label ends in 2, and
    // on the newest call in 0.
    lblCallID->setText(QStringLiteral("Last Call Minus: ") + QString::number(FRetained - FCurrent));
}

void TfrmBroker::cmdPrevClick() {
    // Stops at the oldest call, as cmdNextClick stops at FRetained; neither wraps around.
    FCurrent = qMax(FCurrent - 1, 0);
    showCurrent();
}

void TfrmBroker::cmdNextClick() {
    FCurrent = qMin(FCurrent + 1, FRetained);
    showCurrent();
}

void TfrmBroker::btnRLTClick() {
    const qint64 started = Clock::steadyMilliseconds();
    const bool holdsKey = UserHasKey("KNPROGMODE");
    // Taken before any message box opens, so the time the user spends reading is not measured. The
    // key check serves as the sample call, and its time is shown whatever the answer was.
    const qint64 elapsed = Clock::steadyMilliseconds() - started;
    if (!holdsKey)
        ShowMessageBox("How'd you get in here, anyway?!", "It's a Miracle!", MessageFlags::Ok);
    ShowMessageBox(QStringLiteral("Lapsed time (milliseconds) = ") + QString::number(elapsed) + u'.',
                   "NOTE: Strictly relative indicator:", MessageFlags::Ok);
}

void TfrmBroker::done(int result) {
    // Closing by Escape or by the title bar ends up here through the base class's reject, so the
    // capacity is stored on these ways out. A text that is not a whole number stores 5.
    bool ok = false;
    const int retained = txtMaxCalls->text().trimmed().toInt(&ok);
    SetLogCapacity(ok ? retained : 5);
    QDialog::done(result);
}

void TfrmBroker::keyPressEvent(QKeyEvent *event) {
    // The window closes when Escape is let go, not when it is pressed.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmBroker::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Closing on release means that this window still receives the release; closed on the
        // press, it would leave that to the window beneath.
        close();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TfrmBroker::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    update();
}

void ShowBrokerCallLog(QWidget *owner) {
    TfrmBroker window(owner);
    // Scaling comes first, while the window still has its design size; LoadNewest must run before
    // exec, since it sets the indexes the buttons work with.
    ScaleFormToMainFont(&window);
    window.LoadNewest();
    window.exec();
}

bool UserHasKey(const QString &key) {
    // Only an answer of exactly "1" counts as holding the key; an empty or any other answer means
    // no.
    return CallRpcValue("QXWU HASKEY", {key}) == u"1";
}
