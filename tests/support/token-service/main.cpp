// The test token service as a program, for trying the token route by hand: it points the token
// settings of the settings folder it is given at itself, prints the issuer key to give the server,
// answers until it is stopped, and then puts those settings back as it found them. It never
// touches the machine's own settings: without a folder named it refuses to start.
#include "RLQSSOi.h"
#include "SettingsStore.h"
#include "StopSignals.h"
#include "TestTokenService.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {

const char *const Usage =
    "Usage: anticoag-token-service --settings-dir DIR\n"
    "       ANTICOAG_SETTINGS_DIR=DIR anticoag-token-service\n"
    "\n"
    "Runs a token service on a loopback port for trying the token route, and points the token\n"
    "settings in the settings folder DIR at it; run the tool with ANTICOAG_SETTINGS_DIR=DIR to use\n"
    "it. The settings are put back as they were when the service stops (Ctrl+C).\n"
    "\n"
    "  --settings-dir DIR  the settings folder whose token settings it may change\n"
    "  --help              this text\n";

int usageError(const char *error) {
    std::fprintf(stderr, "anticoag-token-service: %s\nTry --help.\n", error);
    return 2;
}

// The token settings as they were before the service changed them, to be put back.
class SavedTokenSettings {
public:
    SavedTokenSettings()
        : FValues(SettingsStore::readValues(SettingsStore::Store::Machine, SSOiSettings::Key)) {}

    void restore() const {
        using SettingsStore::Store;
        const auto now = SettingsStore::readValues(Store::Machine, SSOiSettings::Key);
        for (const auto &[name, data] : now.value_or(QList<SettingsStore::NamedValue>{}))
            if (!had(name))
                SettingsStore::deleteValue(Store::Machine, SSOiSettings::Key, name);
        for (const auto &[name, data] : FValues.value_or(QList<SettingsStore::NamedValue>{}))
            SettingsStore::writeValue(Store::Machine, SSOiSettings::Key, name, data);
    }

private:
    bool had(const QString &name) const {
        for (const auto &value : FValues.value_or(QList<SettingsStore::NamedValue>{}))
            if (value.first == name)
                return true;
        return false;
    }

    std::optional<QList<SettingsStore::NamedValue>> FValues;
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argument == QLatin1String("--settings-dir")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return usageError("--settings-dir needs a folder");
            qputenv("ANTICOAG_SETTINGS_DIR", arguments[++i].toLocal8Bit());
            continue;
        }
        return usageError(qPrintable(QStringLiteral("unknown argument \"%1\"").arg(argument)));
    }
    // Every tool on the machine would be pointed at a service that is gone when this one stops.
    if (qEnvironmentVariable("ANTICOAG_SETTINGS_DIR").isEmpty())
        return usageError("it changes token settings: name the settings folder it may change with "
                          "--settings-dir DIR or ANTICOAG_SETTINGS_DIR");

    TestTokenService service;
    if (!service.start()) {
        std::fprintf(stderr, "anticoag-token-service: %s\n", qPrintable(service.error()));
        return 1;
    }
    const SavedTokenSettings saved;
    service.configureWorkstation();
    std::printf("anticoag-token-service: answering on %s for %s (%s)\n"
                "Token settings changed in %s until it stops.\n"
                "Give the server its issuer key:\n"
                "    anticoag-server site --db FILE --set token_issuer_keys=%s\n"
                "Sign on with codes once to bind the token to the user; later sign-ons need none.\n",
                qPrintable(service.address()), qPrintable(service.logonName), qPrintable(service.secId),
                qPrintable(SettingsStore::location(SettingsStore::Store::Machine)),
                qPrintable(service.issuerPublicKey()));
    std::fflush(stdout);
    onStopSignals(&app, [] { QCoreApplication::quit(); });
    const int code = app.exec();
    saved.restore();
    return code;
}
