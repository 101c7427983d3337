/*
 * Turns the stored server list into one chosen connection. ChooseServer merges the machine's and
 * the user's entries, answers at once when there is just one, and otherwise runs the window and
 * reads the result from it. In the window, a change of selection fills the port and tunnel user
 * panels and then looks up the address, which may let other events in. A server added by the user
 * is stored, put in the list and selected through the same path.
 */
#include "Rpcconf1.h"

#include "AddServer.h"
#include "MFunStr.h"
#include "Rpcnet.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Has no "=" part, so it parses to server BROKERSERVER, port 9200 and an empty tunnel user.
const QString defaultEntry = QStringLiteral("BROKERSERVER,9200");

// A label framed to look like a field: the user can select and copy its text but not edit it.
QLabel *newPanel(const char *name) {
    auto *panel = new QLabel;
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return panel;
}

QPushButton *newButton(const QString &caption, const char *name) {
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

} // namespace

// Without a stored folder the bare file name is returned, leaving the location to whoever opens
// it.
QString BrokerHelpFile() {
    const QString folder = ReadStoredValue(Store::Machine, QStringLiteral("Software\\Tarsa\\Broker"),
                                           QStringLiteral("BrokerDr"));
    return folder.isEmpty()
               ? QStringLiteral("clagent.hlp")
               : QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("clagent.hlp"));
}

ServerEntry ParseServerEntry(const QString &entry) {
    // The server comes from the value's name alone: an entry without a port must not take its
    // tunnel user name into the server name.
    const QString valueName = entry.section(u'=', 0, 0);
    // "alpha,9200=jo" gives alpha, 9200 and jo; "alpha=jo" gives alpha, an empty port and jo.
    return {valueName.section(u',', 0, 0), valueName.section(u',', 1, 1), entry.section(u'=', 1, 1)};
}

// Machine entries come first. Duplicates are compared as whole lines, so the same server with
// another port or tunnel user stays a separate entry.
QStringList KnownServerEntries() {
    QStringList entries;
    for (const Store store : {Store::Machine, Store::User})
        for (const QString &line : ReadStoredValues(store, ServersKey))
            // A missing key reads as one empty line, which is no server.
            if (!line.isEmpty() && !entries.contains(line))
                entries.append(line);
    return entries;
}

ServerChoice ChooseServer() {
    QStringList entries = KnownServerEntries();
    if (entries.isEmpty()) {
        // The default is written to the user's store with an empty tunnel user, and the list then
        // holds one entry, so the branch below returns it without a window.
        WriteStoredValue(Store::User, ServersKey, defaultEntry, QString());
        entries.append(defaultEntry);
    }
    if (entries.size() == 1) {
        const ServerEntry only = ParseServerEntry(entries.first());
        return {ChoiceOk, only.server, only.port, only.tunnelUser};
    }
    TrpcConfig window(entries);
    // A default ServerChoice carries ChoiceCancel and empty strings.
    if (window.exec() != QDialog::Accepted)
        return {};
    // The port and tunnel user are taken from the panels' text, so the panels must always match
    // the selected entry.
    return {ChoiceOk, window.chosenServer(), window.pnlPort->text(), window.pnlSSHUsername->text()};
}

TrpcConfig::TrpcConfig(const QStringList &entries, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ServerPairs(entries) {
    setObjectName("rpcConfig");
    setWindowTitle(tr("Connect To"));

    cboServer = new QComboBox;
    cboServer->setObjectName("cboServer");
    cboServer->setToolTip(tr("Choose a Server Name"));
    cboServer->addItems(ServerPairs);
    pnlAddress = newPanel("pnlAddress");
    pnlPort = newPanel("pnlPort");
    pnlSSHUsername = newPanel("pnlSSHUsername");

    btnOk = newButton(tr("&OK"), "btnOk");
    btnOk->setDefault(true);
    btnCancel = newButton(tr("&Cancel"), "btnCancel");
    btnNew = newButton(tr("&New"), "btnNew");
    btnHelp = newButton(tr("&Help"), "btnHelp");

    auto *fields = new QGridLayout;
    const auto addRow = [fields](int row, const QString &caption, QLabel *panel) {
        auto *label = new QLabel(caption);
        label->setBuddy(panel);
        fields->addWidget(label, row, 0);
        fields->addWidget(panel, row, 1);
    };
    addRow(0, tr("Address:"), pnlAddress);
    addRow(1, tr("Port:"), pnlPort);
    addRow(2, tr("SSHUsername:"), pnlSSHUsername);
    fields->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(cboServer);
    left->addLayout(fields);
    left->addStretch();

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {btnOk, btnCancel, btnNew, btnHelp})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    setFixedSize(358, 139);

    // Connected only after addItems, which selects the first item and would otherwise run the
    // handler and its address lookup inside the constructor.
    connect(cboServer, &QComboBox::currentIndexChanged, this, &TrpcConfig::cboServerClick);
    connect(btnOk, &QPushButton::clicked, this, &TrpcConfig::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TrpcConfig::butCancelClick);
    connect(btnNew, &QPushButton::clicked, this, &TrpcConfig::btnNewClick);
    connect(btnHelp, &QPushButton::clicked, this, [] { HelpViewer::showTopic(4); });

    // Fills in the first entry by hand, because its selection happened before the signal was
    // connected. The address stays empty, which is what makes showEvent queue the first lookup.
    if (!ServerPairs.isEmpty()) {
        const ServerEntry first = ParseServerEntry(ServerPairs.first());
        pnlPort->setText(first.port);
        pnlSSHUsername->setText(first.tunnelUser);
        FServer = first.server;
    }
}

void TrpcConfig::showEvent(QShowEvent *event) {
    // The help file switch is held from show to hide; a further show event without a hide between
    // keeps the existing one.
    if (!brokerHelp)
        brokerHelp.emplace(BrokerHelpFile());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // The first lookup runs once the window is up, so a slow name does not hold back the window.
    if (pnlAddress->text().isEmpty() && cboServer->currentIndex() >= 0)
        QMetaObject::invokeMethod(this, &TrpcConfig::showAddress, Qt::QueuedConnection);
}

void TrpcConfig::hideEvent(QHideEvent *event) {
    brokerHelp.reset();
    QDialog::hideEvent(event);
}

// Runs on each change of selection, and directly from btnNewClick. Index -1 means nothing is
// selected.
void TrpcConfig::cboServerClick() {
    const int index = cboServer->currentIndex();
    if (index < 0)
        return;
    const ServerEntry entry = ParseServerEntry(cboServer->itemText(index));
    pnlPort->setText(entry.port);
    pnlSSHUsername->setText(entry.tunnelUser);
    // The port, tunnel user and server are set before the lookup, so pressing OK while it is still
    // running returns the new selection's values.
    FServer = entry.server;
    btnOk->setEnabled(true);
    showAddress();
}

// The lookup lets window messages through, so the user may pick another server meanwhile; an
// answer is shown only while its server is still the one selected.
void TrpcConfig::showAddress() {
    // If the user moves from item 0 to item 2 during the lookup, the index no longer matches, the
    // answer for item 0 is dropped and the loop looks up item 2. It ends once the selection has
    // held still through a lookup.
    for (;;) {
        const int index = cboServer->currentIndex();
        if (index < 0)
            return;
        const QString address = AddressDisplayText(ParseServerEntry(cboServer->itemText(index)).server);
        if (cboServer->currentIndex() == index) {
            pnlAddress->setText(address);
            return;
        }
    }
}

// Takes the server from the selected text again; ChooseServer reads it through chosenServer()
// after the window has closed.
void TrpcConfig::btnOkClick() {
    FServer = ParseServerEntry(cboServer->currentText()).server;
    accept();
}

void TrpcConfig::butCancelClick() {
    reject();
}

// Adds a server and selects it. Address "alpha", port "9200" and user "jo" are stored as value
// "alpha,9200" with data "jo", and listed as "alpha,9200=jo".
void TrpcConfig::btnNewClick() {
    TfrmAddServer addServer(this);
    if (addServer.exec() != QDialog::Accepted)
        return;
    const QString address = addServer.edtAddress->text().trimmed();
    if (address.isEmpty())
        return; // nothing to connect to
    const QString valueName = address + u',' + addServer.edtPortNumber->text().trimmed();
    const QString tunnelUser = addServer.edtSSHusername->text().trimmed();
    WriteStoredValue(Store::User, ServersKey, valueName, tunnelUser);
    // The same form as entries read from the store, so the tunnel user name shows and is used.
    const QString entry = valueName + u'=' + tunnelUser;
    // ServerPairs and the combo box hold the same entries in the same order, so an index found in
    // one is valid in the other; append to both or neither.
    int index = ServerPairs.indexOf(entry);
    if (index < 0) {
        ServerPairs.append(entry);
        cboServer->addItem(entry);
        index = cboServer->count() - 1;
    }
    // Setting the index that is already current emits no signal, so the handler is called directly
    // to refresh the panels and the address.
    if (cboServer->currentIndex() == index)
        cboServerClick();
    else
        cboServer->setCurrentIndex(index);
}
