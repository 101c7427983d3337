// The encounter data of a completed visit: the visit type code, the encounter location and the
// parameters of "QXAMX GVXSET".
#include "EncounterFiling.h"

#include <QTest>

// Checks how a visit's type and the clinic's settings become codes and locations, and how a filled
// encounter becomes an ordered parameter list. Both tests take their settings from one helper,
// whose values differ from each other, so a mixed-up field shows in the result. The visit type and
// the encounter location are worked out by two functions that return the same structure but may
// give different encounter types. The parameter test starts from a ready encounter and doesn't go
// through those two. The declaration lets the visit type be a test column.
Q_DECLARE_METATYPE(TVisitType)

namespace {

// The three locations 210, 211 and 212 stand for office, phone and no data, which is how the rows
// below tell the chosen branch.
TClinicParameters clinic() {
    TClinicParameters parameters;
    parameters.VisitTypePhoneSimple = QStringLiteral("99441");
    parameters.VisitTypePhoneComplex = QStringLiteral("99443");
    parameters.VisitTypeInitialOffice = QStringLiteral("99203");
    parameters.VisitTypeSubsequentOffice = QStringLiteral("99212");
    parameters.VisitTypeOrientationClass = QStringLiteral("99078");
    parameters.VisitTypeLetter = QStringLiteral("99499");
    parameters.OfficeLocation = QStringLiteral("210");
    parameters.PhoneLocation = QStringLiteral("211");
    parameters.NoDataLocation = QStringLiteral("212");
    parameters.EncounterCodeParam = QStringLiteral("ACM");
    parameters.AutoPrimaryCode = QStringLiteral("Z79.01");
    parameters.AutoPrimaryText = QStringLiteral("Long term use of anticoagulants");
    return parameters;
}

// The base encounter leaves CosignerIEN unset, which is the case of a provider alone. Its visit
// type code and location are written out here and must match the strings expected in the parameter
// rows.
TEncounterFiling officeVisit() {
    TEncounterFiling encounter;
    encounter.PatientIEN = QStringLiteral("1017");
    encounter.ProviderIEN = QStringLiteral("42");
    encounter.VisitTypeCode = QStringLiteral("99212");
    // The blanks around the code are deliberate: they must be gone in the parameters, where it
    // stands between two | separators.
    encounter.IndicationCode = QStringLiteral(" I48.91 ");
    encounter.SCString = QStringLiteral("^SC~1^AO~^IR~^EC~^MST~^HNC~^CV~0^SHAD~");
    encounter.EncounterLocation = QStringLiteral("210");
    encounter.EncounterDateTime = QStringLiteral("3270115.103");
    encounter.EncounterType = QStringLiteral("A");
    encounter.EncounterIndication = QStringLiteral("A Fib");
    return encounter;
}

} // namespace

class TestModelEncounterFiling : public QObject {
    Q_OBJECT
private slots:
    void visitType_data();
    void visitType();
    void parameters_data();
    void parameters();
};

void TestModelEncounterFiling::visitType_data() {
    QTest::addColumn<TVisitType>("type");
    QTest::addColumn<bool>("doNotFile");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("codeType"); // the encounter type the visit type sets
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("locationType");

    // For phone visits both functions give the type T. For the office visits and the class below,
    // only the location sets a type, A, and the visit type leaves it empty.
    QTest::newRow("simple phone") << TVisitType::PhoneSimple << false << "99441"
                                  << "T"
                                  << "211"
                                  << "T";
    QTest::newRow("complex phone") << TVisitType::PhoneComplex << false << "99443"
                                   << "T"
                                   << "211"
                                   << "T";
    QTest::newRow("initial office") << TVisitType::InitialOffice << false << "99203"
                                    << ""
                                    << "210"
                                    << "A";
    QTest::newRow("subsequent office") << TVisitType::SubsequentOffice << false << "99212"
                                       << ""
                                       << "210"
                                       << "A";
    QTest::newRow("orientation class") << TVisitType::OrientationClass << false << "99078"
                                       << ""
                                       << "210"
                                       << "A";
    // A letter is handled as a phone contact for its location and the type T, but its visit type
    // sets no encounter type, unlike the two phone visits.
    QTest::newRow("letter: its own code, the phone location") << TVisitType::LetterSent << false << "99499"
                                                              << ""
                                                              << "211"
                                                              << "T";
    // Without a choice the code is empty, yet the location still falls back to the office with
    // type A.
    QTest::newRow("none chosen") << TVisitType::None << false << ""
                                 << ""
                                 << "210"
                                 << "A";
    // The flag overrides the phone visit: the code is "0" and not empty, the no-data location is
    // used, and neither function sets an encounter type.
    QTest::newRow("not filed, whatever the choice") << TVisitType::PhoneSimple << true << "0"
                                                    << ""
                                                    << "212"
                                                    << "";
}

void TestModelEncounterFiling::visitType() {
    QFETCH(TVisitType, type);
    QFETCH(bool, doNotFile);
    QFETCH(QString, code);
    QFETCH(QString, codeType);
    QFETCH(QString, location);
    QFETCH(QString, locationType);
    const TEncounterChoice visitType = VisitTypeCodeOf(type, doNotFile, clinic());
    QCOMPARE(visitType.code, code);
    QCOMPARE(visitType.EncounterType, codeType);
    const TEncounterChoice place = EncounterLocationOf(type, doNotFile, clinic());
    QCOMPARE(place.code, location);
    QCOMPARE(place.EncounterType, locationType);
}

void TestModelEncounterFiling::parameters_data() {
    QTest::addColumn<TEncounterFiling>("encounter");
    QTest::addColumn<QStringList>("parameters");
    // The part shared by both rows, in filing order: location, date and time, type, indication,
    // then the automatic primary code and its text joined by ^, and a lone ^ at the end.
    const QStringList rest{"210", "3270115.103", "A", "A Fib", "Z79.01^Long term use of anticoagulants", "^"};

    // The second parameter joins five parts with |: provider, the clinic's code parameter, visit
    // type, trimmed indication code and the SC string, which goes in unchanged with its own ^ and
    // ~ marks.
    QTest::newRow("provider alone")
        << officeVisit()
        << QStringList{"1017", "42|ACM|99212|I48.91|^SC~1^AO~^IR~^EC~^MST~^HNC~^CV~0^SHAD~"} + rest;

    TEncounterFiling cosigned = officeVisit();
    cosigned.CosignerIEN = QStringLiteral("57");
    // The cosigner is put before the provider, joined by ~, so 57 and 42 give 57~42. Nothing else
    // in the list changes, and without a cosigner there is no ~ in front.
    QTest::newRow("with a cosigner")
        << cosigned
        << QStringList{"1017", "57~42|ACM|99212|I48.91|^SC~1^AO~^IR~^EC~^MST~^HNC~^CV~0^SHAD~"} + rest;
}

void TestModelEncounterFiling::parameters() {
    QFETCH(TEncounterFiling, encounter);
    QFETCH(QStringList, parameters);
    // The lists are compared entry by entry and in length, so a parameter that is moved, added or
    // left out fails the row.
    QCOMPARE(EncounterFilingParameters(encounter, clinic()), parameters);
}

QTEST_APPLESS_MAIN(TestModelEncounterFiling)
#include "tst_model_encounterfiling.moc"
