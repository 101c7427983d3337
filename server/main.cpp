/*
 * Sets up the Qt application and output streams, then returns runServerCli's result as the exit
 * status.
 */
#include "ServerCli.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runServerCli(app.arguments(), out, err);
}
