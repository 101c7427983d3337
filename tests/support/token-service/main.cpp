// The test token service as a program, for trying the token route by hand: it points this
// workstation's token settings at itself (ANTICOAG_SETTINGS_DIR chooses whose), prints the issuer
// key to give the server, and answers until it is stopped.
#include "StopSignals.h"
#include "TestTokenService.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    TestTokenService service;
    if (!service.start()) {
        std::fprintf(stderr, "anticoag-token-service: %s\n", qPrintable(service.error()));
        return 1;
    }
    service.configureWorkstation();
    std::printf("anticoag-token-service: answering on %s for %s (%s)\n"
                "Give the server its issuer key:\n"
                "    anticoag-server site --db FILE --set token_issuer_keys=%s\n"
                "Sign on with codes once to bind the token to the user; later sign-ons need none.\n",
                qPrintable(service.address()), qPrintable(service.logonName), qPrintable(service.secId),
                qPrintable(service.issuerPublicKey()));
    std::fflush(stdout);
    onStopSignals(&app, [] { QCoreApplication::quit(); });
    return app.exec();
}
