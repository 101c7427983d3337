/*
 * Holds what the sign-on windows share: the context menu, the introductory text area, the stored
 * appearance and the remembering of place and size. A derived window creates its text area with
 * newIntroArea and passes it to applyStoredAppearance, which must happen before the window is
 * first shown, because the show event loads the text into that area. Closing in any way ends in
 * done, which records the place if the user asked for that.
 */
#include "SignonWindowBase.h"

#include "ErrorDisplay.h"
#include "MFunStr.h"
#include "Rpcconf1.h"
#include "SignonAppearance.h"
#include "SignonBoxes.h"
#include "Trpcb.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>

TSignonWindowBase::TSignonWindowBase(TRPCBroker &broker, QWidget *parent) : QDialog(parent), broker(broker) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    mnuProperties = new QAction(QStringLiteral("&Properties..."), this);
    mnuProperties->setObjectName(QStringLiteral("mnuProperties"));
    mnuAbout = new QAction(QStringLiteral("&About ") + QStringLiteral("RPCBroker"), this);
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    addAction(mnuProperties);
    addAction(mnuAbout);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(mnuProperties, &QAction::triggered, this, &TSignonWindowBase::openProperties);
    connect(mnuAbout, &QAction::triggered, this, &TSignonWindowBase::showAbout);
}

QTextBrowser *TSignonWindowBase::newIntroArea(const char *name) {
    auto *intro = new QTextBrowser(this);
    intro->setObjectName(QLatin1String(name));
    intro->setReadOnly(true);
    intro->setOpenExternalLinks(true);
    intro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text area would otherwise show only its own menu. The handler builds that standard menu
    // and adds the window's two actions to it.
    intro->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(intro, &QWidget::customContextMenuRequested, this, [this, intro](const QPoint &at) {
        QMenu *menu = intro->createStandardContextMenu(at);
        menu->addSeparator();
        menu->addAction(mnuProperties);
        menu->addAction(mnuAbout);
        // The caller owns the menu createStandardContextMenu returns, and popup comes back at
        // once, so the menu has to delete itself on closing. The two actions belong to the window
        // and survive it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(intro->viewport()->mapToGlobal(at));
    });
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    intro->setFont(font);
    return intro;
}

// The order matters: designed size and font first, then the defaults taken from them, then the
// stored values laid over the defaults, and last the window itself.
void TSignonWindowBase::applyStoredAppearance(QTextBrowser *intro, const QSize &designed) {
    area = intro;
    resize(designed);
    const int screenWidth = screen() ? screen()->geometry().width() : 1024;
    const QString scheme =
        ReadStoredValue(Store::User, QStringLiteral("Control Panel\\Appearance"), QStringLiteral("Current"));
    const bool large = UsesLargeDisplay(scheme, screenWidth);
    // The larger font is set before the defaults are recorded, so it becomes part of the designed
    // appearance that stored values are laid over.
    if (large) {
        QFont font = area->font();
        font.setPointSize(LargeDisplayFontSize(screenWidth));
        area->setFont(font);
    }

    DefaultSignonConfiguration.BackColor = clWindow;
    DefaultSignonConfiguration.Height = designed.height();
    DefaultSignonConfiguration.Width = designed.width();
    DefaultSignonConfiguration.SetPosition(QStringLiteral("0"));
    DefaultSignonConfiguration.SetSize(QStringLiteral("0"));
    DefaultSignonConfiguration.Left = 0;
    DefaultSignonConfiguration.Top = 0;
    DefaultSignonConfiguration.Font = area->font();
    DefaultSignonConfiguration.SetTextColor(clWindowText);
    // ReadRegistrySettings starts from SignonDefaults, so these must be in place before it runs.
    SignonDefaults().SetEqual(DefaultSignonConfiguration);

    TSignonConfiguration(this, area).ReadRegistrySettings();
    const TSignonValues &current = SignonCurrent();
    // Unreadable pieces fall back to the designed size and the centre.
    const auto piece = [](const QString &value, int n) {
        // Piece 0 is the mode, so the numbers start at piece 1: "2^100^200" gives 100 for 1 and
        // 200 for 2. A missing or non-numeric piece gives no value.
        bool ok = false;
        const int number = value.section(u'^', n, n).trimmed().toInt(&ok);
        return ok ? std::optional<int>(number) : std::nullopt;
    };
    if (current.Size() != QLatin1String("0")) {
        const auto width = piece(current.Size(), 1);
        const auto height = piece(current.Size(), 2);
        if (width && height && *width > 0 && *height > 0)
            resize(*width, *height);
    }
    const auto top = piece(current.Position(), 1);
    const auto left = piece(current.Position(), 2);
    // The stored order is top, then left, while move takes x first: "1^100^200" becomes move(200,
    // 100). This follows the resize because centring depends on the final size.
    if (current.Position() != QLatin1String("0") && top && left)
        move(*left, *top);
    else
        CentreOnScreen(this);
    ApplyIntroAppearance(area, current);
    if (large)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// A window can be shown more than once. The help is set up again after done has released it, but
// the text is loaded only once. introLoaded is set before the call, so a show event arriving
// during the load cannot start a second one.
void TSignonWindowBase::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!brokerHelp) {
        OrigHelp = HelpViewer::helpFile();
        brokerHelp.emplace(BrokerHelpFile());
    }
    if (!introLoaded) {
        introLoaded = true;
        loadIntroText();
    }
}

void TSignonWindowBase::loadIntroText() {
    try {
        broker.SetRemoteProcedure(QStringLiteral("KNS INTRO MSG"));
        broker.Call();
        area->setHtml(IntroTextHtml(broker.Results()));
    } catch (const EBrokerError &error) {
        // The window can still be used without the text; the error goes where errors go now (the
        // sign-on error box while signing on).
        ErrorDisplay::show(error.Message);
    }
}

// The place is recorded before QDialog::done hides the window. Overriding done covers accept,
// reject and the close button alike, since they all lead here.
void TSignonWindowBase::done(int result) {
    rememberPlace();
    brokerHelp.reset();
    QDialog::done(result);
}

void TSignonWindowBase::rememberPlace() {
    // A maximised window records the geometry it would return to, not the full screen. Otherwise
    // the corner comes from pos, which includes the frame as move expects, and the size from
    // geometry, which excludes it as resize expects.
    const QRect place = isMaximized() ? normalGeometry() : geometry();
    const QPoint corner = isMaximized() ? place.topLeft() : pos();
    // Only mode 2 writes at closing; a centred or once-recorded position is left as it is. A
    // window at x 200, y 100 is stored as "2^100^200", top first, the order applyStoredAppearance
    // reads.
    if (SignonCurrent().Position().section(u'^', 0, 0) == QLatin1String("2"))
        WriteStoredValue(Store::User, SignonKey, QStringLiteral("SignonPos"),
                         QStringLiteral("2^%1^%2").arg(corner.y()).arg(corner.x()));
    if (SignonCurrent().Size().section(u'^', 0, 0) == QLatin1String("2"))
        WriteStoredValue(Store::User, SignonKey, QStringLiteral("SignonSiz"),
                         QStringLiteral("2^%1^%2").arg(place.width()).arg(place.height()));
}

void TSignonWindowBase::openProperties() {
    TSignonConfiguration(this, area).ShowModal();
    // Runs whatever the dialog's answer was, so a maximised window returns to its normal size even
    // after Cancel.
    showNormal();
}

void TSignonWindowBase::showAbout() {
    TfrmErrMsg about(this);
    about.setWindowTitle(QStringLiteral("About RPCBroker"));
    about.SetText(QStringLiteral("RPCBroker Version is ") + broker.BrokerVersion());
    about.exec();
}
