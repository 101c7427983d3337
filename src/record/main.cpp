// anticoag: the anticoagulation clinic's flowsheet tool.
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    return RunAnticoag(application.arguments().mid(1));
}
