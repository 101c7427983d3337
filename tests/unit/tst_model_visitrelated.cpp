// The "Visit Related To" boxes of the service-connection dialog: how they start from the stored
// answers, what each click does to the others, and the answers read back.
#include "VisitRelatedBoxes.h"
#include "tst_model_servicecodes.h"

#include <QTest>

// The data table of click() has a column of this type, and QTest needs its metatype to store the
// values.
Q_DECLARE_METATYPE(TServiceQuestion)

namespace {

using Q = TServiceQuestion;

// Boxes: "." a disabled pair, "-" a usable pair with neither box checked, "Y" and "N" its checked
// box; "y" and "n" a checked box in a disabled pair.
QString shown(const TVisitRelatedBoxes &boxes) {
    QString text;
    for (const TAnswerPair &pair : boxes.pairs) {
        // Both boxes checked is tested first and gets its own mark. No row expects a '!', so a
        // click that leaves Yes and No checked together fails with the position of the pair in
        // view.
        const QChar mark = pair.yes && pair.no ? u'!'
                           : pair.yes          ? u'Y'
                           : pair.no           ? u'N'
                           : pair.enabled      ? u'-'
                                               : u'.';
        text += pair.enabled ? mark : mark.toLower();
    }
    return text;
}

// The reverse of shown() for its marks other than '!'. The text needs one character for each pair,
// since at() does not accept an index past the end. A "y" gives a disabled pair, yet its upper
// case still sets the Yes box.
TVisitRelatedBoxes boxesOf(const QString &text) {
    TVisitRelatedBoxes boxes;
    for (std::size_t i = 0; i < boxes.pairs.size(); ++i) {
        const QChar c = text.at(qsizetype(i));
        const bool enabled = c == u'-' || c.isUpper();
        boxes.pairs[i] = TAnswerPair{enabled, c.toUpper() == u'Y', c.toUpper() == u'N'};
    }
    return boxes;
}

} // namespace

// The strings in the rows list the questions in the order SC, AO, IR, EC, MST, HNC, CV, SHAD, as
// GetSCString() does, so the same position means the same question in each column. In stored and
// answers 1 is Yes, 0 is No and a dash is no answer.
class TestModelVisitRelated : public QObject {
    Q_OBJECT
private slots:
    void initRelated_data();
    void initRelated();
    void click_data();
    void click();
    void getRelated_data();
    void getRelated();
    void anEarlierVisitsAnswerToAQuestionThatNoLongerAppliesIsNotSent();
};

void TestModelVisitRelated::initRelated_data() {
    QTest::addColumn<QString>("allow");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("boxes");
    const QString all = QStringLiteral("11111111");

    QTest::newRow("nothing stored: combat defaults to Yes") << all << "--------"
                                                            << "------Y-";
    QTest::newRow("a stored combat No stays") << all << "0-----0-"
                                              << "N-----N-";
    QTest::newRow("combat not asked: no default") << "11111101"
                                                  << "--------"
                                                  << "------.-";
    // SC Yes turns off AO, IR, EC and SHAD. MST, HNC and CV stay usable: the stored MST No is
    // shown and CV still gets its default.
    QTest::newRow("service connected: the exposures are out") << all << "1---0---"
                                                              << "Y...N-Y.";
    QTest::newRow("a stored exposure Yes makes SC a No") << all << "-1------"
                                                         << "NY----Y-";
    // Only SC is allowed here, so the seven stored Yes answers check no box. CV gets no default
    // either, since its pair is disabled.
    QTest::newRow("a question that does not apply shows nothing") << "10000000"
                                                                  << "01111111"
                                                                  << "N.......";
}

void TestModelVisitRelated::initRelated() {
    QFETCH(QString, allow);
    QFETCH(QString, stored);
    QFETCH(QString, boxes);
    const TSCConditions conditions = allowing(allow);
    TVisitRelatedBoxes initialized = InitAllow(conditions);
    // InitRelated() checks boxes in the pairs that InitAllow() has enabled, so the two calls go in
    // this order.
    InitRelated(initialized, conditions, answersOf(stored));
    QCOMPARE(shown(initialized), boxes);
}

void TestModelVisitRelated::click_data() {
    QTest::addColumn<QString>("allow");
    QTest::addColumn<QString>("before");
    QTest::addColumn<TServiceQuestion>("question");
    QTest::addColumn<bool>("yesBox");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("after");
    const QString all = QStringLiteral("11111111");

    QTest::newRow("SC Yes disables the exposures")
        << all << "N-Y-N-Y-" << Q::SC << true << true << "Y...N-Y.";
    QTest::newRow("SC Yes unchecked: the exposures come back empty")
        << all << "Y...N-Y." << Q::SC << true << false << "----N-Y-";
    QTest::newRow("an exposure Yes forces SC No") << all << "------Y-" << Q::AO << true << true << "NY----Y-";
    QTest::newRow("SC No gives the exposures back")
        << all << "Y...--Y." << Q::SC << false << true << "N-----Y-";
    QTest::newRow("SHAD Yes") << all << "------Y-" << Q::SHAD << true << true << "N-----YY";
    QTest::newRow("no SC question: nothing forced") << "01111111"
                                                    << ".-----Y-" << Q::AO << true << true << ".Y----Y-";
    // The later click wins. AO Yes had forced SC to No; SC Yes now replaces that No and disables
    // AO, taking its Yes away.
    QTest::newRow("SC Yes after an exposure Yes clears it")
        << all << "NY----Y-" << Q::SC << true << true << "Y...--Y.";
    QTest::newRow("No unchecks Yes") << all << "------Y-" << Q::CV << false << true << "------N-";
    QTest::newRow("Yes unchecks No") << all << "--N-----" << Q::IR << true << true << "N-Y-----";
    QTest::newRow("unchecking leaves the partner alone")
        << all << "------Y-" << Q::CV << true << false << "--------";
    // The SC No was forced by AO Yes, but it is not undone when AO changes to No.
    QTest::newRow("an exposure No leaves SC as it is")
        << all << "NY----Y-" << Q::AO << false << true << "NN----Y-";
}

void TestModelVisitRelated::click() {
    QFETCH(QString, allow);
    QFETCH(QString, before);
    QFETCH(TServiceQuestion, question);
    QFETCH(bool, yesBox);
    QFETCH(bool, checked);
    QFETCH(QString, after);
    TVisitRelatedBoxes boxes = boxesOf(before);
    QCOMPARE(shown(boxes), before);
    ClickBox(boxes, allowing(allow), question, yesBox, checked);
    QCOMPARE(shown(boxes), after);
}

void TestModelVisitRelated::getRelated_data() {
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QString>("answers");
    QTest::newRow("service connected") << "Y...N-Y."
                                       << "1---0-1-";
    QTest::newRow("each pair to its answer") << "NYN-YNNY"
                                             << "010-1001";
    QTest::newRow("a checked box of a disabled pair is no answer") << "yN.n----"
                                                                   << "-0------";
}

void TestModelVisitRelated::getRelated() {
    QFETCH(QString, boxes);
    QFETCH(QString, answers);
    // All eight answers start as Yes, so a dash in the result shows that GetRelated() cleared an
    // old answer and did not just skip the pair.
    TGVXData read = answersOf(QStringLiteral("11111111"));
    GetRelated(boxesOf(boxes), read);
    QCOMPARE(codeOf(read), answers);
}

void TestModelVisitRelated::anEarlierVisitsAnswerToAQuestionThatNoLongerAppliesIsNotSent() {
    TGVXData session = answersOf(QStringLiteral("01000000"));
    const TSCConditions conditions = allowing(QStringLiteral("10000010"));
    TVisitRelatedBoxes boxes = InitAllow(conditions);
    // The session is the source here and the target in the next call. AO does not apply, so its
    // old Yes checks no box and GetRelated() blanks it, while SC and CV come back as No. The blank
    // AO does not count as unanswered, because the conditions do not ask for it.
    InitRelated(boxes, conditions, session);
    GetRelated(boxes, session);
    QVERIFY(!FirstUnansweredQuestion(conditions, session));
    QCOMPARE(session.GetSCString(), QStringLiteral("^SC~0^AO~^IR~^EC~^MST~^HNC~^CV~0^SHAD~"));
}

QTEST_APPLESS_MAIN(TestModelVisitRelated)
#include "tst_model_visitrelated.moc"
