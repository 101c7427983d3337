// anticoag: the anticoagulation clinic's flowsheet tool.
#include "AnswerMemory.h"
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv) {
    KeepMemoryForLargeAnswers();
    QApplication application(argc, argv);
    return RunAnticoag(application.arguments().mid(1));
}
