// The answers of the calls that file a visit: refused or filed, and the team list's complaint.
#include "FilingAnswers.h"

#include <QTest>

// Runs two parsers of caret-separated server answers through tables of sample answers. Each _data
// slot fills a table, and Qt Test then calls the slot of the same name without the suffix once per
// row, where QFETCH reads the columns by name, so names and types must agree in both places. Both
// parsers return an optional: no value means there is nothing to tell the user.
class TestModelFilingAnswers : public QObject {
    Q_OBJECT
private slots:
    void refusal_data();
    void refusal();
    void teamList_data();
    void teamList();
};

void TestModelFilingAnswers::refusal_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("reason");
    QTest::newRow("filed") << "1" << false << QString();
    QTest::newRow("a server that says nothing") << "" << false << QString();
    QTest::newRow("refused") << "0^Record locked by another user" << true << "Record locked by another user";
    QTest::newRow("a reason with carets") << "0^Entry 23^not found" << true << "Entry 23^not found";
    // A bare 0 refuses with an empty reason. The reason alone could not tell this from a filed
    // visit, since value_or() gives an empty string for both, so refusal() compares has_value()
    // first.
    QTest::newRow("refused without a reason") << "0" << true << "";
}

void TestModelFilingAnswers::refusal() {
    QFETCH(QString, answer);
    QFETCH(bool, refused);
    QFETCH(QString, reason);
    const std::optional<QString> refusal = FilingRefusal(answer);
    QCOMPARE(refusal.has_value(), refused);
    QCOMPARE(refusal.value_or(QString()), reason);
}

void TestModelFilingAnswers::teamList_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: nothing to tell
    QTest::newRow("done") << "1^" << QString();
    QTest::newRow("parameter missing")
        << "0^No team list defined for ANTICOAG CLINIC"
        << "No team list defined for ANTICOAG CLINIC\r\nPlease notify your CAC.";
}

void TestModelFilingAnswers::teamList() {
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QCOMPARE(TeamListProblem(answer).value_or(QString()), message);
}

QTEST_APPLESS_MAIN(TestModelFilingAnswers)
#include "tst_model_filinganswers.moc"
