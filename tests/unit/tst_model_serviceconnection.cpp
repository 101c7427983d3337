// The service-connection answers: their text form, the server's conditions and the check of the
// dialog's "&OK".
#include "ServiceConnection.h"
#include "tst_model_servicecodes.h"

#include <QTest>

#include <initializer_list>

namespace {

// "1" for each value that is true.
QString bitsOf(std::initializer_list<bool> values) {
    // The digits keep the order of the list, so a failed comparison shows by its position which
    // condition differs.
    QString text;
    for (bool value : values)
        text += value ? u'1' : u'0';
    return text;
}

} // namespace

// Checks the three steps of the service-connection questions: ParseSCConditions reads which
// questions apply, GetSCString writes the answers, and FirstUnansweredQuestion names the question
// still open. Answers are written as eight-character codes that answersOf turns into a TGVXData,
// and allowing builds a server line and sends it through the real parser. A parser error can
// therefore also fail the rows of unansweredQuestion.
class TestModelServiceConnection : public QObject {
    Q_OBJECT
private slots:
    void scString_data();
    void scString();
    void clearLeavesEveryQuestionUnanswered();
    void conditions_data();
    void conditions();
    void unansweredQuestion_data();
    void unansweredQuestion();
};

void TestModelServiceConnection::scString_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("scString");
    // An unanswered question keeps its label with nothing after the tilde, so all eight labels are
    // present whatever was answered.
    QTest::newRow("none answered") << "--------"
                                   << "^SC~^AO~^IR~^EC~^MST~^HNC~^CV~^SHAD~";
    QTest::newRow("SC Yes, CV No") << "1-----0-"
                                   << "^SC~1^AO~^IR~^EC~^MST~^HNC~^CV~0^SHAD~";
    // Yes, No and unanswered are mixed so that two swapped labels would show: "01-10-01" gives AO
    // 1, EC 1 and SHAD 1, with IR and HNC left empty.
    QTest::newRow("each answer under its own label") << "01-10-01"
                                                     << "^SC~0^AO~1^IR~^EC~1^MST~0^HNC~^CV~0^SHAD~1";
}

void TestModelServiceConnection::scString() {
    QFETCH(QString, answers);
    QFETCH(QString, scString);
    QCOMPARE(answersOf(answers).GetSCString(), scString);
}

void TestModelServiceConnection::clearLeavesEveryQuestionUnanswered() {
    // Starts from Yes and No in turn, so that both kinds of answer have to be reset.
    TGVXData data = answersOf(QStringLiteral("10101010"));
    data.Updated = true;
    data.Clear();
    QCOMPARE(data.GetSCString(), QStringLiteral("^SC~^AO~^IR~^EC~^MST~^HNC~^CV~^SHAD~"));
    // Clear empties the answers but leaves the Updated mark as it was.
    QVERIFY(data.Updated);
}

// A line has eight pieces parted by semicolons, each holding the allow value, a caret and the
// default. "1^1" in fifth place sets both for MST.
void TestModelServiceConnection::conditions_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("allow");
    QTest::addColumn<QString>("defaults");
    QTest::addColumn<bool>("askAny");
    QTest::newRow("SC, MST and CV apply") << "1^0;0^0;0^0;0^0;1^1;0^0;1^0;0^0"
                                          << "10001010"
                                          << "00001000" << true;
    QTest::newRow("only SHAD, the last piece") << "0^0;0^0;0^0;0^0;0^0;0^0;0^0;1^1"
                                               << "00000001"
                                               << "00000001" << true;
    // AskAny follows the allow values; the defaults of SC and AO are read but do not make it true.
    QTest::newRow("a default alone asks nothing") << "0^1;0^1;0^0;0^0;0^0;0^0;0^0;0^0"
                                                  << "00000000"
                                                  << "11000000" << false;
    // "Y", "11" and "1 " with a blank do not count as 1. The fourth piece is a bare "1" without a
    // caret and still allows EC, while "^1" sets a default with no allow. The empty pieces at the
    // end read as false.
    QTest::newRow("true only for exactly 1") << "Y^1;11^0;1 ^0;1;^1;;;"
                                             << "00010000"
                                             << "10001000" << true;
    QTest::newRow("no answer") << ""
                               << "00000000"
                               << "00000000" << false;
}

void TestModelServiceConnection::conditions() {
    QFETCH(QString, line);
    QFETCH(QString, allow);
    QFETCH(QString, defaults);
    QFETCH(bool, askAny);
    const TSCConditions conditions = ParseSCConditions(line);
    const TSCConditions &c = conditions;
    QCOMPARE(
        bitsOf({c.SCAllow, c.AOAllow, c.IRAllow, c.ECAllow, c.MSTAllow, c.HNCAllow, c.CVAllow, c.SHDAllow}),
        allow);
    QCOMPARE(bitsOf({c.SCDflt, c.AODflt, c.IRDflt, c.ECDflt, c.MSTDflt, c.HNCDflt, c.CVDflt, c.SHDDflt}),
             defaults);
    QCOMPARE(conditions.AskAny, askAny);
}

void TestModelServiceConnection::unansweredQuestion_data() {
    QTest::addColumn<QString>("allow");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("text"); // empty: every applicable question is answered
    QTest::addColumn<QString>("caption");
    const QString all = QStringLiteral("11111111");

    QTest::newRow("nothing answered: SC first")
        << all << "--------"
        << "Need to choose Yes or No for Service Connected Condition to receive GVX credit."
        << "Service Connection Required";
    // With SC answered No the search moves on to the next open question, Agent Orange.
    QTest::newRow("SC No: the exposures are asked")
        << all << "0-------"
        << "Need to choose Yes or No for Agent Orange Exposure to receive GVX credit."
        << "Agent Orange Exposure Required";
    // SC Yes excuses AO, IR, EC and SHAD from an answer. MST, HNC and CV must be answered all the
    // same, and MST comes first among them.
    QTest::newRow("SC Yes covers the exposures, not MST")
        << all << "1-------"
        << "Need to choose Yes or No for MST to receive GVX credit."
        << "MST Required";
    QTest::newRow("SC Yes covers SHAD too") << all << "1---000-" << QString() << QString();
    QTest::newRow("SC No, SHAD left")
        << all << "0000000-"
        << "Need to choose Yes or No for Shipboard Hazard and Defence to receive GVX credit."
        << "Shipboard Hazard and Defence Required";
    QTest::newRow("ionizing radiation")
        << all << "00-----0"
        << "Need to choose Yes or No for Ionizing Radiation to receive GVX credit."
        << "Ionizing Radiation Required";
    QTest::newRow("southwest asia")
        << all << "000-----"
        << "Need to choose Yes or No for Southwest Asia Condition to receive GVX credit."
        << "Southwest Asia Condition Required";
    // SHAD is open too, but SC Yes covers it, so the open head and neck question is the one
    // reported.
    QTest::newRow("head and neck")
        << all << "10000-0-"
        << "Need to choose Yes or No for Head and/or Neck Cancer to receive GVX credit."
        << "Head and/or Neck Cancer Required";
    // Text and caption do not go together here: the text names Combat Veteran while the caption is
    // the one of the SC question. Deriving one from the other would break this row.
    QTest::newRow("combat veteran takes the service connection caption")
        << all << "000000-0"
        << "Need to choose Yes or No for Combat Veteran to receive GVX credit."
        << "Service Connection Required";
    // Just MST and CV apply, and both are answered; the dashes of the other six are ignored.
    QTest::newRow("a question that does not apply never blocks") << "00001010"
                                                                 << "----1-0-" << QString() << QString();
    QTest::newRow("all answered") << all << "01010101" << QString() << QString();
}

void TestModelServiceConnection::unansweredQuestion() {
    QFETCH(QString, allow);
    QFETCH(QString, answers);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    const std::optional<TUnansweredQuestion> unanswered =
        FirstUnansweredQuestion(allowing(allow), answersOf(answers));
    // An empty text in the row means that nothing is left open, so an answer must come back
    // exactly when the row has a text.
    QCOMPARE(unanswered.has_value(), !text.isEmpty());
    if (unanswered) {
        QCOMPARE(unanswered->text, text);
        QCOMPARE(unanswered->caption, caption);
    }
}

QTEST_APPLESS_MAIN(TestModelServiceConnection)
#include "tst_model_serviceconnection.moc"
