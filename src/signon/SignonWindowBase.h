// What the sign-on window and the system-use notification have in common: the large-display rule,
// the stored appearance, place and size, the server's introductory text, the broker's help while
// open, and the "Properties..." and "About RPCBroker" menu items.
#pragma once

#include "HelpViewer.h"
#include "SgnonCnf.h"

#include <QDialog>

#include <optional>

class QAction;
class QTextBrowser;
class TRPCBroker;

class TSignonWindowBase : public QDialog {
    Q_OBJECT
public:
    // Window menus are not available on every desktop, so the two items live in the window's
    // context menu (also in the text area's).
    QAction *mnuProperties;
    QAction *mnuAbout;

    QString OrigHelp;
    TSignonValues DefaultSignonConfiguration;

    // Closing remembers the place and size when the user asked for that.
    void done(int result) override;

protected:
    TSignonWindowBase(TRPCBroker &broker, QWidget *parent);

    // A read-only text area for the introductory text, opening clicked links with the desktop.
    QTextBrowser *newIntroArea(const char *name);
    // Run by the window's constructor once its controls are laid out, at the designed size.
    void applyStoredAppearance(QTextBrowser *area, const QSize &designed);

    void showEvent(QShowEvent *event) override;

    TRPCBroker &broker;

private:
    void loadIntroText();
    void openProperties();
    void showAbout();
    void rememberPlace();

    QTextBrowser *area = nullptr;
    bool introLoaded = false;
    std::optional<HelpViewer::HelpFileSwitch> brokerHelp;
};
