// Choosing the server to connect to from the stored server list: silently when only one is
// known, otherwise in the "Connect To" window, where the user may also add a server.
#pragma once

#include "HelpViewer.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The server list: one value per server in both stores.
inline const QString ServersKey = QStringLiteral("Software\\Tarsa\\Broker\\Servers");

// An entry of the server list as read from the store: "name,port=tunnel user".
struct ServerEntry {
    QString server;
    QString port;
    QString tunnelUser;
};
ServerEntry ParseServerEntry(const QString &entry);

// The machine-wide entries, then the user's that are not among them.
QStringList KnownServerEntries();

constexpr int ChoiceOk = 1;
constexpr int ChoiceCancel = 2;

struct ServerChoice {
    int outcome = ChoiceCancel;
    QString server; // server, port and tunnel user name only with ChoiceOk
    QString port;
    QString tunnelUser;
};

// The broker's help file, "clagent.hlp" in the machine-wide "BrokerDr" folder; windows of the
// broker and the sign-on show it while they are open.
QString BrokerHelpFile();

// With no server stored at all, "BROKERSERVER,9200" is stored in the user's list and used.
ServerChoice ChooseServer();

class TrpcConfig : public QDialog {
    Q_OBJECT
public:
    explicit TrpcConfig(const QStringList &entries, QWidget *parent = nullptr);

    // Server of the selection, up to the first ","; set when a server is picked.
    QString chosenServer() const { return FServer; }

    QComboBox *cboServer;
    QLabel *pnlAddress;
    QLabel *pnlPort;
    QLabel *pnlSSHUsername;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnHelp;
    QPushButton *btnNew;

    QStringList ServerPairs;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void cboServerClick();
    void btnOkClick();
    void butCancelClick();
    void btnNewClick();
    void showAddress();

    QString FServer;
    std::optional<HelpViewer::HelpFileSwitch> brokerHelp;
};
