// The hourglass guard over whatever cursor the program installed: the broker shows it without
// knowing any screen.
#include "Hourglass.h"

#include <QStringList>
#include <QTest>

class TestHourglass : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { THourglass::Install({}); }
    void shownOnlyWhenTheCursorSaysSo_data();
    void shownOnlyWhenTheCursorSaysSo();
    void theCursorThatShowedItTakesItBack();
};

void TestHourglass::shownOnlyWhenTheCursorSaysSo_data() {
    QTest::addColumn<bool>("onlyOverDefault");
    QTest::addColumn<bool>("shows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("shown over the default")
        << true << true << QStringList{"show only over default", "restore"};
    QTest::newRow("shown over anything") << false << true << QStringList{"show over anything", "restore"};
    QTest::newRow("another cursor shows") << true << false << QStringList{"show only over default"};
}

void TestHourglass::shownOnlyWhenTheCursorSaysSo() {
    QFETCH(bool, onlyOverDefault);
    QFETCH(bool, shows);
    QFETCH(QStringList, expected);
    QStringList calls;
    THourglass::Install({[&](bool overDefault) {
                             calls << (overDefault ? "show only over default" : "show over anything");
                             return shows;
                         },
                         [&] { calls << "restore"; }});
    { THourglass hourglass(onlyOverDefault); }
    QCOMPARE(calls, expected);
}

// A cursor installed while a call waits must not be asked to take back what it never put up.
void TestHourglass::theCursorThatShowedItTakesItBack() {
    QStringList calls;
    THourglass::Install({[&](bool) { return true; }, [&] { calls << "first restores"; }});
    {
        THourglass hourglass;
        THourglass::Install({[&](bool) { return true; }, [&] { calls << "second restores"; }});
    }
    QCOMPARE(calls, QStringList{"first restores"});
}

QTEST_GUILESS_MAIN(TestHourglass)
#include "tst_hourglass.moc"
